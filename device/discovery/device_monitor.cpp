#include "device/discovery/device_monitor.h"

#include "device/commands/report_tables.h"
#include "device/commands/status_report.h"
#include "device/discovery/device_report_applier.h"
#include "device/transport/device_io_thread.h"
#include "device/transport/device_link.h"
#include "device/write/device_writer.h"

namespace {

constexpr int kLinkShownHidden = 1;
constexpr int kLinkShownVisible = 2;
constexpr int kPhaseStep = 25;
constexpr int kPhaseMax = 100;
constexpr int kFullBattery = 100;

} // namespace

DeviceMonitor::DeviceMonitor(DeviceLink& link, DeviceIoThread& io, DeviceReportApplier& applier,
                             const DirtyFlags& dirty, DeviceStatus& status, ChangeHub& changes,
                             WindowPresence& presence, UserNotices& notices, WindowFlags window,
                             MonitorTimers timers)
    : m_link(link), m_io(io), m_applier(applier), m_dirty(dirty), m_state(status), m_changes(changes),
      m_presence(presence), m_notices(notices), m_window(window), m_timers(timers) {}

DeviceMonitor::~DeviceMonitor() {
    m_alive.Revoke();
    m_timers.presence.Stop();
    m_timers.battery.Stop();
    m_timers.window.Stop();
}

void DeviceMonitor::RequestStatus() {
    m_io.SubmitStatusRead([this, alive = m_alive.Watch()](const StatusRead& read) {
        if (!alive.expired())
            OnStatus(read);
    });
}

void DeviceMonitor::OnStatus(const StatusRead& read) {
    if (!read.ok || !read.channel)
        return;
    const auto status = ParseStatusReport(read.bytes);
    if (!status)
        return;
    if (*read.channel == ConnectionKind::Wired) {
        // Flags the window does not show: nothing to announce.
        m_state.m_firmwareFlagA = status->firmwareFlagA;
        m_state.m_firmwareFlagB = status->firmwareFlagB;
    }
    m_window.linked = status->linked;
    if (!m_window.active) {
        m_bAutoShown = true;
        m_window.active = true;
        m_presence.ShowWindowNormal();
    } else if (!status->linked && m_bAutoShown) {
        // Once: nothing sets the auto-shown mark again while the window stays active.
        m_bAutoShown = false;
        m_presence.MinimiseWindow();
    }
}

void DeviceMonitor::RestoreRequest() {
    // The user asked for the window: it shows whatever the mouse's state. Asking only the mouse left a
    // window that minimised itself while the receiver's mouse was off out of reach, so the status is
    // read only to bring the link flag up to date. What the user opened is theirs: a status reply
    // without the link does not minimise it again.
    const bool upToDate = m_window.active && m_window.linked;
    m_bAutoShown = false;
    m_window.active = true;
    m_presence.ShowWindowNormal();
    if (!upToDate)
        RequestStatus();
}

void DeviceMonitor::OnInputReport(ConnectionKind kind, const InputReport& bytes, KindPresence present) {
    if (m_skipReports > 0) {
        --m_skipReports;
        return;
    }
    const DeviceStateReport report = DeviceStateReport::FromBytes(bytes);
    if (report.reportId != REPORT_DEVICE_STATE)
        return;
    const DeviceStatus before = m_state;
    if (kind == ConnectionKind::Receiver) {
        const bool link = report.link != 0;
        HandleReceiverLink(link, present);
        if (!link) {
            AnnounceIfChanged(before);
            return;
        }
    }
    // A user change of the performance group that is not yet on the mouse (dirty, or its packets
    // still queued or being sent) is not overwritten by the mouse's older state.
    if (m_dirty.Unsent(WriteGroup::Performance)) {
        AnnounceIfChanged(before);
        return;
    }
    ApplyBattery(report);
    const uint8_t oldClass = m_state.m_rateClass;
    m_state.m_rateClass = RateClassFromReport(report.maxRateClass, kind, oldClass);
    AnnounceIfChanged(before);
    m_applier.Apply(report, kind, m_state.m_rateClass, m_state.m_rateClass != oldClass);
}

void DeviceMonitor::AnnounceIfChanged(const DeviceStatus& before) {
    if (m_state.m_chargeState != before.m_chargeState)
        UpdateBatteryTimer();
    // The rate class is announced with the capabilities it becomes (the report applier's).
    if (m_state.m_batteryLevel != before.m_batteryLevel || m_state.m_chargeState != before.m_chargeState ||
        m_state.m_batteryReported != before.m_batteryReported)
        m_changes.Announce(ModelGroup::Status, ChangeSource::Mouse);
}

void DeviceMonitor::HandleReceiverLink(bool link, KindPresence present) {
    const bool receiverOnly = !present.wired && !present.ble;
    if (receiverOnly) {
        const bool linked = m_window.linked;
        // Compares with the link state before it is updated below. A repeated "no link" asks for
        // another check until the link text is visible; after that nothing is started. The check
        // itself runs after the delay and so sees the new state.
        if (link != linked || (!link && m_state.m_linkShownState != kLinkShownVisible))
            StartPresenceCheck(kPresenceOnLinkChange);
    }
    m_window.linked = link;
    if (!link && receiverOnly && !m_dirty.Unsent(WriteGroup::Performance)) {
        m_state.m_batteryLevel = 0;
        m_state.m_chargeState = 0;
    }
}

void DeviceMonitor::ApplyBattery(const DeviceStateReport& report) {
    m_state.m_batteryReported = true;
    m_state.m_batteryLevel = report.battery;
    if (report.chargeState == kChargeCharging) {
        m_state.m_chargeState = kChargeCharging;
    } else if (report.chargeState == kChargeFull) {
        m_state.m_chargeState = kChargeFull;
        m_state.m_batteryLevel = kFullBattery;
    } else {
        m_state.m_chargeState = 0;
    }
    // A level past full is no level the mouse can have.
    if (m_state.m_batteryLevel > kFullBattery)
        m_state.m_batteryLevel = 0;
}

void DeviceMonitor::StartPresenceCheck(std::chrono::milliseconds delay) {
    m_timers.presence.StartOnce(delay, [this] { PresenceCheck(); });
}

void DeviceMonitor::PresenceCheck() {
    m_timers.presence.Stop();
    int state = kLinkShownHidden;
    if (!m_link.WiredOrBleOpen()) {
        if (!m_link.Channel(ConnectionKind::Receiver)) {
            m_notices.ShowAttention(kNoDeviceText);
            return;
        }
        state = m_window.linked ? kLinkShownHidden : kLinkShownVisible;
    }
    if (state != m_state.m_linkShownState) {
        m_state.m_linkShownState = state;
        m_changes.Announce(ModelGroup::Status, ChangeSource::Mouse);
    }
}

void DeviceMonitor::StartBatteryDisplay() {
    m_batteryDisplay = true;
    UpdateBatteryTimer();
}

void DeviceMonitor::SetWindowShown(bool shown) {
    m_windowShown = shown;
    UpdateBatteryTimer();
}

void DeviceMonitor::UpdateBatteryTimer() {
    // The level and charge state are announced when a report brings them; between reports only the
    // charging animation moves, and only a window on screen shows it.
    const bool wanted = m_batteryDisplay && m_windowShown && m_state.m_chargeState == kChargeCharging;
    if (!wanted)
        m_timers.battery.Stop();
    else if (!m_timers.battery.IsActive())
        m_timers.battery.StartRepeating(kBatteryPeriod, [this] { BatteryDisplay(); });
}

void DeviceMonitor::BatteryDisplay() {
    if (!m_window.active)
        return;
    // The charging animation's next step; a report already announced the level itself.
    m_state.m_batteryPhase += kPhaseStep;
    if (m_state.m_batteryPhase > kPhaseMax)
        m_state.m_batteryPhase = kPhaseStep;
    m_changes.Announce(ModelGroup::Status, ChangeSource::Mouse);
}

void DeviceMonitor::StartWindowTimer() {
    m_timers.window.StartRepeating(kWindowTimerPeriod, [this] { WindowTimer(); });
}

void DeviceMonitor::WindowTimer() {
    if (!m_window.active) {
        m_presence.HideWindow();
        return;
    }
    // Once the window may be shown, only SetWindowActive(false) takes that back, and it starts the
    // timer again: an idle program does not wake ten times a second for nothing.
    m_timers.window.Stop();
}

void DeviceMonitor::SetWindowActive(bool active) {
    // Setting the flag does not show the window; it lets the next timer tick stop the timer.
    // Clearing it hides the window at a tick, not at once.
    m_window.active = active;
    if (!active && !m_timers.window.IsActive())
        StartWindowTimer();
}
