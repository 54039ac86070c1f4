#pragma once

#include "device/discovery/connection_kind.h"
#include "device/roles/change_hub.h"
#include "pages/tray_battery.h"

#include <optional>

struct AppState;
class DesktopNoticeSink;

// What the program tells through the desktop's notifications, with or without a tray, following the
// model on the change hub: the battery running low (critical), the mouse connected after the start
// (each new connection once; a connection going, or the receiver's link lost and found again while
// the mouse sleeps, is none), and a firmware update that ended while the window was not on screen.
class DesktopNoticeView {
public:
    DesktopNoticeView(const AppState& state, ChangeHub& changes, DesktopNoticeSink& sink);

    // The start is over: the connection shown now was found by the start and is not told; later
    // ones are.
    void Arm();
    // A firmware update ended, written (updated) or stopped during the writing; windowShown: the window
    // (and the dialog over it) is on screen and says it there.
    void FirmwareEnded(bool updated, bool windowShown);

private:
    void OnChange(const ModelChange& change);

    const AppState& m_state;
    DesktopNoticeSink& m_sink;
    LowBatteryAlarm m_lowBattery;
    bool m_armed = false;
    std::optional<ConnectionKind> m_link;
    ChangeHub::Subscription m_subscription;
};
