#pragma once

#include "device/transport/owner_post.h"
#include "timing/window_timer_ids.h"

#include <QString>

#include <chrono>

struct AppState;

// The steps of start-up that belong to the main window and the device layer, called in order by
// StartupSequence.
class StartupSteps {
public:
    virtual ~StartupSteps() = default;

    // The UI scale (1, 1.5 or 2) for the screen; needed before the language picks the font.
    virtual double ComputeUiScale() = 0;
    // Where the worker reading the macro library hands it over, so the controls need not wait for a
    // large library; none (the default) reads it in place, before the settings.
    virtual OwnerPost LibraryPost() { return {}; }
    virtual void CreateControls() = 0;
    // Sizes the window to its design size times the scale, centres it and shows it.
    virtual void PlaceAndShowWindow() = 0;
    // Empties the registry of open sub-dialogs, sets the command sequence counter to 1, clears the pages'
    // transient flags.
    virtual void ResetRunState() = 0;
    virtual void AddTrayIcon() = 0;
    // minimise: the window starts minimised; the state's windowActive and linked flags are already set.
    virtual void ApplyStartVisibility(bool minimise) = 0;
    virtual void RefreshPages() = 0;
    // The device layer starts: device notifications, shadows primed from the current profile, then
    // the scan.
    virtual void StartDevice() = 0;
    virtual void StartTimer(WindowTimerId id, std::chrono::milliseconds interval) = 0;
};

// Start-up from the data folder to the first timers: folders and shipped files, UI scale, language, macro
// library, settings file and profiles, DPI table, then the window's and device layer's steps.
class StartupSequence {
public:
    // languageSource: the folder of the shipped language files.
    StartupSequence(AppState& state, StartupSteps& steps, QString languageSource = QStringLiteral(":/lang/"));
    // Without steps (a program without a window: the command-line tool, benchmarks) the sequence only
    // prepares the data folder and loads the model, reading the macro library in place.
    explicit StartupSequence(AppState& state, QString languageSource = QStringLiteral(":/lang/"));

    // Needs the steps.
    void Run();

    // Creates the data folder and copies the shipped language files into it when missing. False only
    // when the folder cannot be created.
    bool PrepareDataFolder();
    // Loads, with the state's UI scale, everything start-up reads from files: language, macro library
    // (or starts reading it aside, see LibraryPost), settings file and profiles, and builds the DPI
    // table. Returns whether the settings file was read. Loading changes no file; with write (a
    // program that holds the data folder's writer lock) the repairs loading made in memory are then
    // saved (see SettingsStore::SaveRepairs).
    [[nodiscard]] bool LoadModel(bool write = true);

private:
    AppState& m_state;
    StartupSteps* m_steps = nullptr;
    QString m_languageSource;
};
