#pragma once

#include "autoprofile/auto_profile_watcher.h"
#include "autoprofile/process_scan.h"
#include "settings/staged_save.h"

#include <QString>

#include <functional>

class DataFolder;
class ProgramSettings;
class QAction;
class TextTable;
class Timer;
struct SettingsModel;

// The automatic profile switch: the watcher looks at the user's running programs and the switch is
// made as a selection from the profile list; the tray's check item turns it on and off, and the choice
// is kept in Program.ini.
class AutoProfileSwitch {
public:
    struct Hooks {
        // Selects a profile as the user does in the profile list; false while there is no list yet.
        std::function<bool(int profile)> selectProfile;
        // Shows the on-screen display of the profile now current.
        std::function<void()> showOsd;
        // The tray tooltip's line about the last switch; empty when there is none.
        std::function<void(const QString& line)> showSwitchLine;
        // Tells the user (Program.ini could not be written).
        std::function<void(const QString& message)> tell;
        // Writes Program.ini off the window's thread; empty: written at once.
        SaveFileLater saveFile;
    };
    // Adds a check item to the tray menu: its text, whether it is checked, and what toggling it does.
    using AddCheckItem =
        std::function<QAction*(const QString& text, bool checked, std::function<void(bool)>)>;

    // procRoot: where the running processes are listed (/proc).
    AutoProfileSwitch(Timer& timer, const SettingsModel& settings, const TextTable& texts,
                      const DataFolder& folder, ProgramSettings& programSettings, const QString& procRoot,
                      Hooks hooks);

    // Turns the switch on when Program.ini says so (with a look at the programs at once).
    void Start();
    // Stops watching (the program ends).
    void Stop();
    // A look at the running programs now, as when the window opens (nothing while the switch is off).
    void ScanNow();
    // The profiles' programs may have been edited (a profile edit, an import): the watcher rests only
    // while none is named.
    void ProgramsChanged();

    // The tray's check item; its text follows the language.
    void AddTrayItem(const AddCheckItem& add);
    void ChangeTexts();

private:
    std::vector<ProgramSighting> RunningPrograms();
    void Select(const AutoSwitch& change);
    // The tray item: turns the switch on or off and saves the choice.
    void SetSwitch(bool on);

    const SettingsModel& m_settings;
    const TextTable& m_texts;
    const DataFolder& m_folder;
    ProgramSettings& m_programSettings;
    Hooks m_hooks;
    ProcessScanner m_scanner;
    AutoProfileWatcher m_watcher;
    QAction* m_trayItem = nullptr;
};
