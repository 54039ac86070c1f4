#pragma once

#include "device/roles/change_hub.h"
#include "ui/section.h"

#include <QString>

struct SettingsModel;
class TextTable;
class CBattery;
class CStaticImage;
class CStaticText;

// The status area of the main window: the mouse pictures in its two body colours, the connection
// icons, the receiver's link text, and the battery with its percentage and legend. It shows the model's
// status (and the stored body colour); the window refreshes it when the status group is announced.
class StatusArea final : public Section {
public:
    StatusArea(const SettingsModel& settings, const DeviceStatus& status, const TextTable& texts);

    int Layer() const override { return 0; }
    void CreateControls(CDlgBase& dialog) override;
    void MapMessages(CDlgBase&) override {}
    void Refresh() override;

private:
    void ShowStatusIcon(std::optional<ConnectionKind> kind);
    void ShowLinkText(bool visible);
    void ShowBattery(int level, int chargeState, int phase, const QString& text);
    void ShowBodyPictures(bool white, bool black);

    const SettingsModel& m_settings;
    const DeviceStatus& m_status;
    const TextTable& m_texts;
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
    // What the icons and the link text show, so a refresh that changes neither paints nothing.
    std::optional<std::optional<ConnectionKind>> m_shownLink;
    std::optional<bool> m_shownLinkText;
};
