#pragma once

#include "device/commands/device_state_report.h"
#include "device/discovery/connection_kind.h"
#include "device/roles/change_hub.h"
#include "device/roles/window_flags.h"
#include "device/roles/window_roles.h"
#include "timing/lifetime_token.h"
#include "timing/timer.h"

#include <chrono>
#include <cstdint>
#include <memory>

class DeviceIoThread;
class DeviceLink;
class DeviceReportApplier;
struct DirtyFlags;
struct StatusRead;

// The monitor fields: the model's status with the monitor's own bookkeeping.
struct MonitorState : DeviceStatus {
    int m_skipReports = 0;
    bool m_bAutoShown = false;
};

// Which kinds the last scan found.
struct KindPresence {
    bool wired = false;
    bool ble = false;
    bool receiver = false;
};

// The timers the monitor runs, each keyed by its window timer id.
struct MonitorTimers {
    Timer& presence; // 80, one-shot
    Timer& battery;  // 110, repeating
    Timer& window;   // 40, repeating
};

// Status, battery and connection monitoring, and the window visibility that hangs on them. What the
// mouse tells of itself goes into the model's DeviceStatus and is announced in the Status group as the
// mouse's change, when it changed. Owner thread only: input reports arrive here through the readers'
// owner post, status replies through the device I/O thread's.
class DeviceMonitor {
public:
    static constexpr std::chrono::milliseconds kWindowTimerPeriod{100};
    static constexpr std::chrono::milliseconds kPresenceAtStart{2000};
    static constexpr std::chrono::milliseconds kPresenceAfterScan{1000};
    static constexpr std::chrono::milliseconds kPresenceOnLinkChange{100};
    static constexpr std::chrono::milliseconds kBatteryPeriod{1000};
    static constexpr int kNoDeviceText = 155;
    static constexpr int kSkipAfterProfileSwitch = 2;

    DeviceMonitor(DeviceLink& link, DeviceIoThread& io, DeviceReportApplier& applier, const DirtyFlags& dirty,
                  DeviceStatus& status, ChangeHub& changes, WindowPresence& presence, UserNotices& notices,
                  WindowFlags window, MonitorTimers timers);
    ~DeviceMonitor();
    DeviceMonitor(const DeviceMonitor&) = delete;
    DeviceMonitor& operator=(const DeviceMonitor&) = delete;

    // Reads the status report on the active channel; the reply is parsed when it arrives.
    void RequestStatus();
    // The status parse: signature, firmware flags (cable only), link flag, auto-show and minimise.
    void OnStatus(const StatusRead& read);
    // A second instance's restore request, the tray's double click and its open command: the window
    // is shown, and the status is read when the window was not already active and linked.
    void RestoreRequest();

    // One input report of kind, with the kinds the last scan found.
    void OnInputReport(ConnectionKind kind, const InputReport& bytes, KindPresence present);
    // A profile switch: the next reports (of any kind) are discarded.
    void SkipReports(int count = kSkipAfterProfileSwitch) { m_skipReports = count; }

    // Timer 80, one-shot; restarted by each start.
    void StartPresenceCheck(std::chrono::milliseconds delay);
    void PresenceCheck();
    // Timer 110, periodic: the charging animation. A scan that found a device allows it; it then runs
    // only while the window is on screen and the mouse charges, so an idle program never wakes for it.
    void StartBatteryDisplay();
    void BatteryDisplay();
    // Whether the window is on screen (shown and not minimised); the window's host tells every change.
    void SetWindowShown(bool shown);
    // Timer 40, periodic: hides the window while it may not be shown; it stops once the window may
    // show.
    void StartWindowTimer();
    void WindowTimer();

    // The model's status as this monitor keeps it, and its own fields, as they are now.
    MonitorState State() const { return {m_state, m_skipReports, m_bAutoShown}; }
    bool WindowActive() const { return m_window.active; }
    bool Linked() const { return m_window.linked; }
    // Clearing the flag starts the window timer again, so the window is hidden while it may not show.
    void SetWindowActive(bool active);

private:
    void HandleReceiverLink(bool link, KindPresence present);
    void ApplyBattery(const DeviceStateReport& report);
    // Starts or stops timer 110 as the animation is wanted now.
    void UpdateBatteryTimer();
    // Announces the status when the battery differs from before; a new charge state starts or stops
    // the charging animation.
    void AnnounceIfChanged(const DeviceStatus& before);

    DeviceLink& m_link;
    DeviceIoThread& m_io;
    DeviceReportApplier& m_applier;
    const DirtyFlags& m_dirty;
    DeviceStatus& m_state;
    ChangeHub& m_changes;
    WindowPresence& m_presence;
    UserNotices& m_notices;
    WindowFlags m_window;
    MonitorTimers m_timers;
    int m_skipReports = 0;
    bool m_bAutoShown = false;
    bool m_batteryDisplay = false; // a scan found a device
    bool m_windowShown = false;
    // Status replies posted after this monitor is gone find it expired.
    LifetimeToken m_alive;
};
