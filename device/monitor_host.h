#pragma once

#include "device/connection_kind.h"

#include <QString>

#include <cstdint>
#include <optional>

struct SensorDpiTable;

// What the device layer asks of the main window. The window implements these; tests implement them
// with recorders. Every call comes on the owner (user-interface) thread.

// Discovery: status icons, the receiver's rate buttons, the end of the program.
class DiscoveryHost {
public:
    virtual ~DiscoveryHost() = default;
    // Shows exactly the icon of kind (none: hides all three) and repaints the icon area.
    virtual void SetStatusIcon(std::optional<ConnectionKind> kind) = 0;
    // Enables the first count report-rate buttons (the receiver's rate class limits them).
    virtual void EnableReportRateButtons(int count) = 0;
    virtual void Refresh() = 0;
    // The last device is gone: hide the window, close every open sub-dialog, end the program.
    virtual void HideWindow() = 0;
    virtual void CloseSubDialogs() = 0;
    virtual void QuitProgram() = 0;
    // A node of the mouse exists but this user may not open it; message says which node and which rule.
    virtual void ShowAccessProblem(const QString& message) = 0;
};

// Monitoring: window visibility, the presence notice, the link text and the battery display.
class MonitorHost {
public:
    virtual ~MonitorHost() = default;
    // Brings the window to the foreground and shows it normally.
    virtual void ShowWindowNormal() = 0;
    virtual void MinimiseWindow() = 0;
    virtual void HideWindow() = 0;
    // The modeless, topmost attention notice with a language text.
    virtual void ShowAttention(int textNumber) = 0;
    // The link text (control 3024, language text #284): shown while the receiver has no mouse.
    virtual void SetLinkTextVisible(bool visible) = 0;
    // The battery icon (control 3406) and its percentage text (control 3405).
    virtual void ShowBattery(int level, int chargeState, int phase, const QString& text) = 0;
    virtual void Refresh() = 0;
};

// Device reports into the model: what the window shows after the model changed.
class ReportHost {
public:
    virtual ~ReportHost() = default;
    // The on-screen display of the current DPI / rate / effect (message 1067, wParam 1).
    virtual void ShowOnScreenDisplay() = 0;
    // m_bSavePending: the settings and profiles are saved later (timer 70 or at exit).
    virtual void MarkSavePending() = 0;
    virtual void Refresh() = 0;
    virtual void Repaint() = 0;
    // The body pictures: control 3390 ("skins/mouse/mouse_wt.png") and 3391 ("skins/mouse/mouse_nr.png").
    virtual void ShowBodyPictures(bool white, bool black) = 0;
    // The sensor changed: show or hide the sensor-dependent DPI control by the table's capability and
    // give the eight DPI level controls (3300..3307) the table's step count.
    virtual void SensorTableChanged(const SensorDpiTable& table) = 0;
};

// Body picture controls.
inline constexpr int kBodyPictureWhite = 3390;
inline constexpr int kBodyPictureBlack = 3391;
