#pragma once

#include "app/app_state.h"
#include "app/app_state_write_model.h"
#include "settings/settings_store.h"

// The window's model, loaded from the data folder exactly as the window loads it at start-up: the
// folder and shipped language files, the language, the macro library, the settings file with the five
// profiles, and the sensor's DPI table.
class ToolModel {
public:
    static constexpr int kProfiles = 5;

    explicit ToolModel(DataFolder folder);

    // With write (the caller holds the data folder's writer lock): creates the data folder and its
    // shipped files when missing and saves what loading repaired; false when the folder cannot be
    // created. Without write nothing is created or changed, and a missing data folder reads as a new
    // one.
    [[nodiscard]] bool Load(bool write);

    AppState& State() { return m_state; }
    const AppState& State() const { return m_state; }
    SettingsModel& Settings() { return m_state.settings; }
    SettingsStore& Store() { return m_store; }
    ProfileRecord& Profile(int index) { return m_state.settings.profiles[size_t(index)]; }

    // What the write pass reads of the state.
    WriteModel& Writes() { return m_writes; }
    ProfileRecord& CurrentProfile() { return m_writes.CurrentProfile(); }
    int CurrentProfileIndex() const { return m_writes.CurrentProfileIndex(); }
    uint16_t SensorId() const { return m_writes.SensorId(); }
    const SensorDpiTable& DpiTable() const { return m_writes.DpiTable(); }
    const MacroLibrary& Library() const { return m_writes.Library(); }
    const TextTable& Texts() const { return m_writes.Texts(); }

private:
    AppState m_state;
    SettingsStore m_store;
    AppStateWriteModel m_writes{m_state};
};
