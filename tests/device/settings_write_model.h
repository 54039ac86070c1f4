/*
 * Lets the write pass work on a SettingsModel by answering its questions from the settings, the
 * two tables and a macro library of its own. Nothing is copied from the settings, so edits made
 * there are seen by the next call.
 */
#pragma once

#include "device/write_model.h"
#include "macros/macro_library.h"
#include "settings/sensor_dpi_table.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"

#include <vector>

namespace devlayer_test {

// The owner's model as the write pass sees it, over the settings model.
class SettingsWriteModel final : public WriteModel {
public:
    SettingsWriteModel(SettingsModel& settings, const SensorDpiTable& table, const TextTable& texts)
        : m_settings(settings), m_table(table), m_texts(texts) {}
    // Looked up anew on each call. The index is not checked, so currentProfile must lie within
    // profiles.
    ProfileRecord& CurrentProfile() override {
        return m_settings.profiles[size_t(m_settings.currentProfile)];
    }
    int CurrentProfileIndex() const override { return m_settings.currentProfile; }
    uint16_t SensorId() const override { return m_settings.sensorId; }
    const SensorDpiTable& DpiTable() const override { return m_table; }
    const MacroLibrary& Library() const override { return m_library; }
    const TextTable& Texts() const override { return m_texts; }
    bool& MacrosChanged() override { return m_macrosChanged; }

private:
    // The settings and both tables are borrowed and must outlive this object.
    SettingsModel& m_settings;
    const SensorDpiTable& m_table;
    const TextTable& m_texts;
    MacroLibrary m_library;
    bool m_macrosChanged = false;
};

} // namespace devlayer_test
