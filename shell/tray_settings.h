#pragma once

#include "settings/staged_save.h"

#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class ProgramSettings;
class QAction;
class QMenu;
class TextTable;
class LanguageSwitch;
class TrayIcon;
class TrayStatusView;
struct AppState;

// The tray's own settings: the items for every section, the language and the start with the desktop.
// The battery icon and the tooltip are the status view's (pages/tray_status.h).
class TraySettings {
public:
    struct Hooks {
        // Shows or hides the sections and options the tray's "every section" item governs.
        std::function<void(bool on)> showAllSections;
        // Tells the user.
        std::function<void(const QString& message)> tell;
        // Writes Program.ini off the window's thread; empty: written at once.
        SaveFileLater saveFile;
    };

    TraySettings(AppState& state, ProgramSettings& programSettings, TrayStatusView& status,
                 LanguageSwitch& languages, Hooks hooks);

    // Adds the three items to the tray's menu; showAll: the "every section" item starts checked.
    void AddItems(TrayIcon& tray, bool showAll);

private:
    void SetShowAllSections(bool on);
    void SwitchLanguage(int choice);
    void SetAutostart(bool on);
    // Saves Program.ini; when it cannot be written the user is told (the setting holds for the run).
    void SaveProgramSettings();

    AppState& m_state;
    ProgramSettings& m_programSettings;
    TrayStatusView& m_status;
    LanguageSwitch& m_languages;
    Hooks m_hooks;
    TrayIcon* m_tray = nullptr;
    QAction* m_showAllItem = nullptr;
    QMenu* m_languageMenu = nullptr;
    int m_currentLanguage = 0; // index in the language choices
    QAction* m_autostartItem = nullptr;
};
