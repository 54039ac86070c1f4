#pragma once

#include "app/window_options.h"

#include <QString>

#include <functional>
#include <memory>

class ChangeHub;
class CKorvexDlg;
class NoticesHost;
class OnScreenDisplay;
class ProfilePanel;
class SimHidBackend;
class TrayIcon;
struct AppState;
class DeviceStack;

// The window program assembled: the model, our own settings, the window with its sections, the
// device stack over the real or the simulated mouse, the timers and the deferred save. Start runs the
// start-up order; Shutdown the exit order (save, let queued packets reach the mouse, close).
class KorvexApp {
public:
    explicit KorvexApp(WindowOptions options);
    ~KorvexApp();
    KorvexApp(const KorvexApp&) = delete;
    KorvexApp& operator=(const KorvexApp&) = delete;

    // Takes the data folder's writer lock, then runs the start-up sequence. Returns an error text when
    // the program cannot run.
    QString Start();
    // The exit steps; also run by the destructor when not yet run.
    void Shutdown();
    // Ends the program as the tray's exit does (SIGTERM, SIGINT, SIGHUP): the event loop ends, and
    // Shutdown then runs the exit steps.
    void Quit();
    // The display connection is gone and the process is about to end: the exit steps that need no
    // display, at once on this (the window's) thread: the pending save written, the mouse's handles
    // closed. Safe to run while Shutdown is under way (it then finishes what Shutdown has not done).
    void EndWithoutDisplay();

    // A second start asked for the window (message 2999).
    void RestoreRequest();
    // What ending the program does (the close button, the tray's exit, the loss of the last mouse);
    // by default it ends the event loop.
    void SetQuitHandler(std::function<void()> handler) { m_quitHandler = std::move(handler); }

    CKorvexDlg& Window();
    AppState& State();
    DeviceStack& Device();
    // The on-screen display once it was first shown; the tray icon once start-up added it.
    OnScreenDisplay* Osd();
    TrayIcon* Tray();
    NoticesHost& Notices();
    // Where changes of the model are announced to the views.
    ChangeHub& Changes();
    // Writes the settings files now when a save is due (as the deferred save does when its wait ends).
    void FlushSave();
    // Profile management (the selection a user makes in the profile list).
    ProfilePanel& Profiles();
    // A look at the running programs now, as when the window opens (nothing while the automatic
    // profile switch is off).
    void LookAtPrograms();
    // The simulated mouse, when the program runs with one.
    SimHidBackend* Simulator();

    // Runs the event loop until the mouse answered its first status request or the time is up (for
    // screenshots and tests), then installs the macro library, waiting for its reading; returns
    // whether the mouse answered.
    bool WaitForLink(int milliseconds);

private:
    struct Parts;
    WindowOptions m_options;
    std::unique_ptr<Parts> m_parts;
    bool m_shutDown = false;
    std::function<void()> m_quitHandler;
};
