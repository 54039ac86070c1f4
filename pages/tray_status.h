#pragma once

#include "device/roles/change_hub.h"
#include "pages/tray_battery.h"

#include <QString>

struct AppState;
class TrayIcon;

// The tray's battery icon and tooltip, following the model on the change hub: the status (connection
// and battery), the DPI, the profiles and the sensor table. A change is shown when it is announced.
// The low-battery notice is the desktop notices' (pages/desktop_notice_view.h), tray or not.
class TrayStatusView {
public:
    static constexpr ModelGroups kFollows =
        ModelGroups(ModelGroup::Status) | ModelGroup::Dpi | ModelGroup::Profiles | ModelGroup::Capabilities;

    TrayStatusView(const AppState& state, ChangeHub& changes);

    // The tray to show on (none: nothing is shown); it shows the model at once.
    void Attach(TrayIcon* tray);
    // The tooltip's line about the last automatic switch; empty when there is none.
    void ShowSwitchLine(const QString& line);
    // The icon and tooltip as the model is now.
    void Show();

private:
    void OnChange(const ModelChange& change);

    const AppState& m_state;
    TrayIcon* m_tray = nullptr;
    TrayStatus m_status;
    ChangeHub::Subscription m_subscription;
};
