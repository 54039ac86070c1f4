#include "shell/exit_signals.h"

#include "shell/korvex_app.h"
#include "shell/toolkit_messages.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>

#include <unistd.h>

namespace {

// Set once the display connection is gone.
std::atomic<bool> g_displayLost{false};

// What the program does when the display server goes away. Qt ends the process right after saying so;
// the exit steps that need no display run first. On the window's thread they run here; another thread
// (Wayland's event reader) hands the end to the window's thread as a SIGTERM would, and waits there
// for the process to end.
void EndAfterDisplayLoss(KorvexApp& app) {
    const bool first = !g_displayLost.exchange(true);
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        app.EndWithoutDisplay();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(0);
    }
    if (first)
        ::raise(SIGTERM);
    for (;;)
        ::pause();
}

} // namespace

ExitSignals::ExitSignals([[maybe_unused]] QGuiApplication& application, KorvexApp& app)
    : m_notifier(m_guard.WakeDescriptor(), QSocketNotifier::Read) {
    QObject::connect(&m_notifier, &QSocketNotifier::activated, [&app, this] {
        m_notifier.setEnabled(false);
        app.Quit();
    });
#ifndef QT_NO_SESSIONMANAGER
    QObject::connect(&application, &QGuiApplication::commitDataRequest,
                     [&app](QSessionManager&) { app.FlushSave(); });
#endif
    ToolkitMessageFilter::OnDisplayLost([&app] { EndAfterDisplayLoss(app); });
}

bool ExitSignals::DisplayLost() {
    return g_displayLost;
}
