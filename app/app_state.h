#pragma once

#include "app/macro_library_loader.h"
#include "device/roles/change_hub.h"
#include "macros/macro_library.h"
#include "settings/data_folder.h"
#include "settings/language.h"
#include "settings/sensor_dpi_table.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"

// The model the main window owns for the whole run, filled by the start-up sequence.
struct AppState {
    explicit AppState(DataFolder dataFolder) : folder(std::move(dataFolder)) {}

    DataFolder folder;
    double uiScale = 1.0;
    TextTable texts;
    UiFont font;
    MacroLibrary macros;
    // Reads the library aside at start-up; until it is installed, passes and macro dialogs wait.
    MacroLibraryLoader macroLoader{macros};
    SettingsModel settings;
    SensorDpiTable dpiTable;
    // What the mouse and its connection allow, as reported.
    DeviceCapabilities capabilities;
    // What the mouse tells of itself: connection, link text, battery.
    DeviceStatus status;
    // The start-hidden rule: the window may be shown and settings may be written / the mouse answered.
    bool windowActive = false;
    bool linked = false;
    // Why this run cannot save in the data folder (read-only, full, another user's); empty: it saves.
    // The window then starts all the same, shows the settings as the files hold them and writes nothing.
    QString cannotSave;
};

// The current profile (SettingsModel::Current).
inline ProfileRecord& CurrentProfileOf(AppState& state) {
    return state.settings.Current();
}
inline const ProfileRecord& CurrentProfileOf(const AppState& state) {
    return state.settings.Current();
}
