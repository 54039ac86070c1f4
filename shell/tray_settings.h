#pragma once

#include "device/discovery/connection_kind.h"
#include "pages/tray_battery.h"

#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class ProgramSettings;
class QAction;
class QMenu;
class TextTable;
class TrayIcon;
struct AppState;

// The tray's own settings and its status: the items for every section, the language and the start
// with the desktop, and the battery icon, the tooltip and the low-battery notice.
class TraySettings {
public:
    struct Hooks {
        // Shows or hides the sections and options the tray's "every section" item governs.
        std::function<void(bool on)> showAllSections;
        // The language changed: the window and what else shows texts follow (the state holds the new
        // texts; before and beforeFont are the old ones).
        std::function<void(const TextTable& before, const QFont& beforeFont)> languageChanged;
        // Tells the user.
        std::function<void(const QString& message)> tell;
    };

    TraySettings(AppState& state, ProgramSettings& programSettings, Hooks hooks);

    // Adds the three items to the tray's menu; showAll: the "every section" item starts checked.
    void AddItems(TrayIcon& tray, bool showAll);

    // The battery icon, tooltip and low-battery notice from the connection and battery report.
    void ShowStatus(std::optional<ConnectionKind> link, int level, int chargeState);
    // The tooltip again (the profile and its DPI as they are now).
    void ShowStatus();
    // The tooltip's line about the last automatic switch; empty when there is none.
    void ShowSwitchLine(const QString& line);

private:
    void SetShowAllSections(bool on);
    void SwitchLanguage(int choice);
    void SetAutostart(bool on);
    // Saves Program.ini; when it cannot be written the user is told (the setting holds for the run).
    void SaveProgramSettings();

    AppState& m_state;
    ProgramSettings& m_programSettings;
    Hooks m_hooks;
    TrayIcon* m_tray = nullptr;
    QAction* m_showAllItem = nullptr;
    QMenu* m_languageMenu = nullptr;
    int m_currentLanguage = 0; // index in the language choices
    QAction* m_autostartItem = nullptr;
    TrayStatus m_status;
    LowBatteryAlarm m_lowBattery;
};
