#pragma once

#include "app/app_state.h"
#include "device/write/write_model.h"

// The write pass's view of the application state: the current profile of the settings model (the
// first one while the stored index is out of range), the sensor and its DPI table, the macro library
// and the language's texts.
class AppStateWriteModel final : public WriteModel {
public:
    explicit AppStateWriteModel(AppState& state) : m_state(state) {}

    ProfileRecord& CurrentProfile() override;
    int CurrentProfileIndex() const override { return m_state.settings.currentProfile; }
    uint16_t SensorId() const override { return m_state.settings.sensorId; }
    const SensorDpiTable& DpiTable() const override { return m_state.dpiTable; }
    const MacroLibrary& Library() const override { return m_state.macros; }
    bool LibraryLoaded() const override { return m_state.macroLoader.Loaded(); }
    const TextTable& Texts() const override { return m_state.texts; }
    bool& MacrosChanged() override { return m_macrosChanged; }

private:
    AppState& m_state;
    bool m_macrosChanged = false;
};
