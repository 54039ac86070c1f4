#pragma once

#include <QString>

#include <cstdint>

// What the device layer asks of the main window, split by who handles it: the user's notices and the
// window's presence on the desktop. What changed in the model (the mouse's status included) is
// announced on the change hub (device/roles/change_hub.h), which the views follow; saving goes to the
// deferred save (device/roles/saving.h). A device class takes the roles it uses; the window, the
// command-line tool and the tests implement them. Every call comes on the owner (user-interface)
// thread.

// Notices and questions for the user.
class UserNotices {
public:
    virtual ~UserNotices() = default;
    // The modeless, topmost attention notice with a language text.
    virtual void ShowAttention(int textNumber) = 0;
    // The progress display with the given language text. batch is the id of the batch whose
    // transaction outcomes carry the real progress, or 0 when there is none to follow.
    virtual void ShowProgress(int textNumber, uint64_t batch) = 0;
    // A node of the mouse exists but this user may not open it; message says which node and which rule.
    virtual void ShowAccessProblem(const QString& message) = 0;
    // The modal factory reset confirmation; true when the user confirmed.
    virtual bool ConfirmFactoryReset() = 0;
};

// The window on the desktop, and the end of the program.
class WindowPresence {
public:
    virtual ~WindowPresence() = default;
    // Brings the window to the foreground and shows it normally.
    virtual void ShowWindowNormal() = 0;
    virtual void MinimiseWindow() = 0;
    virtual void HideWindow() = 0;
    virtual void CloseSubDialogs() = 0;
    virtual void QuitProgram() = 0;
};
