/*
 * Gathers the connection, battery, profile and DPI from the model and hands them to the tray as an
 * icon state and a tooltip. An announced change, a new tray and a new switch line all end in Show,
 * which reads the model afresh.
 */
#include "pages/tray_status.h"

#include "app/app_state.h"
#include "pages/tray_icon.h"

TrayStatusView::TrayStatusView(const AppState& state, ChangeHub& changes)
    : m_state(state),
      m_subscription(changes.Subscribe(kFollows, [this](const ModelChange& change) { OnChange(change); })) {}

void TrayStatusView::Attach(TrayIcon* tray) {
    m_tray = tray;
    Show();
}

void TrayStatusView::ShowSwitchLine(const QString& line) {
    // Kept in m_status, so later refreshes repeat the line until another call replaces it.
    m_status.switchLine = line;
    Show();
}

void TrayStatusView::OnChange(const ModelChange&) {
    Show();
}

void TrayStatusView::Show() {
    const DeviceStatus& status = m_state.status;
    m_status.link = status.link;
    m_status.level = status.m_batteryLevel;
    m_status.chargeState = status.m_chargeState;
    if (!m_tray)
        return;
    const ProfileRecord& profile = CurrentProfileOf(m_state);
    m_status.profile = profile.ProfileName();
    m_status.dpi = m_state.dpiTable.Dpi(profile.DpiStepX(profile.CurrentDpiLevel()));
    m_tray->SetBattery(TrayBatteryOf(m_status.link, m_status.level, m_status.chargeState));
    m_tray->SetToolTip(TrayToolTip(m_state.texts, m_status));
}
