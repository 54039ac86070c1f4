#pragma once

#include "app/app_state.h"
#include "device/write_model.h"
#include "settings/settings_store.h"

// The window's model, loaded from the data folder exactly as the window loads it at start-up: the
// folder and shipped language files, the language, the macro library, the settings file with the five
// profiles, and the sensor's DPI table.
class ToolModel final : public WriteModel {
public:
    static constexpr int kProfiles = 5;

    explicit ToolModel(DataFolder folder);

    // Returns false when the data folder cannot be created.
    bool Load();

    AppState& State() { return m_state; }
    const AppState& State() const { return m_state; }
    SettingsModel& Settings() { return m_state.settings; }
    SettingsStore& Store() { return m_store; }
    ProfileRecord& Profile(int index) { return m_state.settings.profiles[size_t(index)]; }

    // WriteModel
    ProfileRecord& CurrentProfile() override;
    int CurrentProfileIndex() const override { return m_state.settings.currentProfile; }
    uint16_t SensorId() const override { return m_state.settings.sensorId; }
    const SensorDpiTable& DpiTable() const override { return m_state.dpiTable; }
    const MacroLibrary& Library() const override { return m_state.macros; }
    const TextTable& Texts() const override { return m_state.texts; }
    bool& MacrosChanged() override { return m_macrosChanged; }

private:
    AppState m_state;
    SettingsStore m_store;
    bool m_macrosChanged = false;
};
