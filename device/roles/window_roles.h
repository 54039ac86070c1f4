#pragma once

#include "device/discovery/connection_kind.h"

#include <QString>

#include <cstdint>
#include <optional>

// What the device layer asks of the main window, split by who handles it: the status display, the
// user's notices and the window's presence on the desktop. What changed in the model is announced on
// the change hub (device/roles/change_hub.h); saving goes to the deferred save (device/saving.h). A device
// class takes the roles it uses; the window, the command-line tool and the tests implement them. Every call
// comes on the owner (user-interface) thread.

// The status area and the mouse pictures.
class StatusDisplay {
public:
    virtual ~StatusDisplay() = default;
    // Shows exactly the icon of kind (none: hides all three) and repaints the icon area.
    virtual void SetStatusIcon(std::optional<ConnectionKind> kind) = 0;
    // The link text (control 3024, language text #284): shown while the receiver has no mouse.
    virtual void SetLinkTextVisible(bool visible) = 0;
    // The battery icon (control 3406) and its percentage text (control 3405).
    virtual void ShowBattery(int level, int chargeState, int phase, const QString& text) = 0;
    // The body pictures: control 3390 ("skins/mouse/mouse_wt.png") and 3391 ("skins/mouse/mouse_nr.png").
    virtual void ShowBodyPictures(bool white, bool black) = 0;
};

// Notices and questions for the user.
class UserNotices {
public:
    virtual ~UserNotices() = default;
    // The modeless, topmost attention notice with a language text.
    virtual void ShowAttention(int textNumber) = 0;
    // The progress display with the given language text. batch is the id of the batch whose
    // transaction outcomes carry the real progress, or 0 when there is none to follow.
    virtual void ShowProgress(int textNumber, uint64_t batch) = 0;
    // The on-screen display of the current DPI / rate / effect (message 1067, wParam 1).
    virtual void ShowOnScreenDisplay() = 0;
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
