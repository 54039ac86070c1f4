#pragma once

#include "settings/settings_store.h"

// The saves a device report can cause. The window (or the settings store itself) provides them.
class SettingsSaver {
public:
    virtual ~SettingsSaver() = default;
    virtual bool SaveSettingsFile() = 0;
    virtual bool SaveAllProfiles() = 0;
};

// The saves done by a SettingsStore.
class StoreSettingsSaver final : public SettingsSaver {
public:
    explicit StoreSettingsSaver(SettingsStore& store) : m_store(store) {}
    bool SaveSettingsFile() override { return m_store.SaveCurrentProfileIndex(); }
    bool SaveAllProfiles() override { return m_store.SaveAllProfiles(); }

private:
    SettingsStore& m_store;
};
