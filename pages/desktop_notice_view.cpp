/*
 * Turns changes of the device status into desktop notices. The hub calls OnChange for the status
 * group; it compares the new status with what the view remembers, the low-battery alarm's state
 * and the last link, and sends to the sink when something is worth telling. Connection notices
 * wait for Arm, while battery and firmware notices do not depend on it.
 */
#include "pages/desktop_notice_view.h"

#include "app/app_state.h"
#include "pages/desktop_notice.h"

namespace {

constexpr int kTextConnectedTitle = 420;
constexpr int kTextConnectedWired = 421;
constexpr int kTextConnectedReceiver = 422;
constexpr int kTextConnectedBle = 423;
constexpr int kTextFirmwareUpdatedTitle = 424;
constexpr int kTextFirmwareUpdated = 425;
constexpr int kTextFirmwareFailedTitle = 426;
constexpr int kTextFirmwareFailed = 427;

int ConnectedText(ConnectionKind kind) {
    switch (kind) {
    case ConnectionKind::Wired:
        return kTextConnectedWired;
    case ConnectionKind::Receiver:
        return kTextConnectedReceiver;
    case ConnectionKind::Ble:
        return kTextConnectedBle;
    }
    return kTextConnectedWired;
}

// The connection shown is the first present one in the order cable, Bluetooth LE, receiver: a change
// to one earlier in that order (or from none) is a connection that came; a change to a later one is
// a connection that went (the cable pulled with the receiver still there).
int ShownOrder(ConnectionKind kind) {
    switch (kind) {
    case ConnectionKind::Wired:
        return 0;
    case ConnectionKind::Ble:
        return 1;
    case ConnectionKind::Receiver:
        return 2;
    }
    return 2;
}

// Receiver to cable is 0 < 2, so it came; cable to receiver is 2 < 0, so it did not. From none,
// any connection came; a change to none is never one.
bool ConnectionCame(std::optional<ConnectionKind> before, std::optional<ConnectionKind> now) {
    return now && (!before || ShownOrder(*now) < ShownOrder(*before));
}

} // namespace

DesktopNoticeView::DesktopNoticeView(const AppState& state, ChangeHub& changes, DesktopNoticeSink& sink)
    : m_state(state), m_sink(sink),
      m_subscription(
          changes.Subscribe(ModelGroup::Status, [this](const ModelChange& change) { OnChange(change); })) {}

// Taking the current link as the baseline keeps the next status change from announcing a
// connection that already stood.
void DesktopNoticeView::Arm() {
    m_armed = true;
    m_link = m_state.status.link;
}

void DesktopNoticeView::OnChange(const ModelChange&) {
    const DeviceStatus& status = m_state.status;
    // The alarm is updated only while the tray battery counts as shown, so other readings do not
    // reach its state.
    if (TrayBatteryOf(status.link, status.m_batteryLevel, status.m_chargeState).shown &&
        m_lowBattery.Update(status.m_batteryLevel, status.m_chargeState))
        m_sink.Send({LowBatteryTitle(m_state.texts), LowBatteryMessage(m_state.texts, status.m_batteryLevel),
                     DesktopNotice::Urgency::Critical});
    if (!m_armed || status.link == m_link)
        return;
    const std::optional<ConnectionKind> before = m_link;
    // Remembered even when nothing is told: after the cable is pulled the link is the receiver,
    // and plugging it in again is a new connection.
    m_link = status.link;
    if (ConnectionCame(before, status.link))
        m_sink.Send({m_state.texts.Text(kTextConnectedTitle), m_state.texts.Text(ConnectedText(*status.link)),
                     DesktopNotice::Urgency::Normal});
}

void DesktopNoticeView::FirmwareEnded(bool updated, bool windowShown) {
    if (windowShown)
        return;
    if (updated)
        m_sink.Send({m_state.texts.Text(kTextFirmwareUpdatedTitle), m_state.texts.Text(kTextFirmwareUpdated),
                     DesktopNotice::Urgency::Normal});
    else
        m_sink.Send({m_state.texts.Text(kTextFirmwareFailedTitle), m_state.texts.Text(kTextFirmwareFailed),
                     DesktopNotice::Urgency::Normal});
}
