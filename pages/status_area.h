#pragma once

#include "device/roles/window_roles.h"
#include "ui/section.h"

#include <functional>

struct SettingsModel;
class TextTable;
class CBattery;
class CStaticImage;
class CStaticText;

// The status area of the main window: the mouse pictures in its two body colours, the connection
// icons, the receiver's link text, and the battery with its percentage and legend. It shows what the
// device monitor reports.
class StatusArea final : public Section, public StatusDisplay {
public:
    struct Listeners {
        // The connection in use with the last battery report (level in percent, charge state), at
        // every report and every change of connection: the tray shows them.
        std::function<void(std::optional<ConnectionKind>, int, int)> battery;
    };

    StatusArea(const SettingsModel& settings, const TextTable& texts, Listeners listeners);

    int Layer() const override { return 0; }
    void CreateControls(CDlgBase& dialog) override;
    void MapMessages(CDlgBase&) override {}
    // The body pictures follow the stored mouse colour.
    void Refresh() override;

    void SetStatusIcon(std::optional<ConnectionKind> kind) override;
    void SetLinkTextVisible(bool visible) override;
    void ShowBattery(int level, int chargeState, int phase, const QString& text) override;
    void ShowBodyPictures(bool white, bool black) override;

private:
    const SettingsModel& m_settings;
    const TextTable& m_texts;
    Listeners m_listeners;
    CDlgBase* m_dialog = nullptr;
    CStaticImage* m_bodyBlack = nullptr; // 3391
    CStaticImage* m_bodyWhite = nullptr; // 3390
    CStaticImage* m_wired = nullptr;     // 3409
    CStaticImage* m_wireless = nullptr;  // 3410
    CStaticImage* m_ble = nullptr;       // 3408
    CStaticText* m_linkText = nullptr;   // 3024
    CBattery* m_battery = nullptr;       // 3406
    CStaticText* m_percent = nullptr;    // 3405
    int m_shownLevel = -1;
    int m_shownPhase = -1;
    std::optional<ConnectionKind> m_link;
    int m_level = 0;
    int m_chargeState = 0;
};
