#pragma once

#include "platform/interrupt_guard.h"

#include <QSocketNotifier>

#include <csignal>

class KorvexApp;
class QGuiApplication;

// How the program's end comes from outside it, while this lives: SIGTERM (a logout, a shutdown, kill,
// systemd), SIGINT and SIGHUP end it in order, as the tray's exit does; the end of the desktop session
// writes the pending save (the session manager then ends the program); the loss of the display
// connection runs the exit steps that need no display and ends the process.
class ExitSignals {
public:
    ExitSignals(QGuiApplication& application, KorvexApp& app);
    ExitSignals(const ExitSignals&) = delete;
    ExitSignals& operator=(const ExitSignals&) = delete;

    // Whether the display connection is gone: the toolkit cannot be ended in order any more.
    static bool DisplayLost();

private:
    const InterruptGuard m_guard{SIGTERM, SIGINT, SIGHUP};
    QSocketNotifier m_notifier;
};
