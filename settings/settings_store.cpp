#include "settings/settings_store.h"

#include "settings/file_backup.h"
#include "settings/profile_file.h"
#include "settings/text_file.h"

namespace {

constexpr int kProfiles = 5;

bool ValidIndex(int index) {
    return index >= 0 && index < kProfiles;
}

} // namespace

SettingsStore::SettingsStore(const DataFolder& folder, SettingsModel& model, const TextTable& texts)
    : m_folder(folder), m_model(model), m_texts(texts) {}

bool SettingsStore::LoadAppConfig() {
    AppConfig& config = m_model.config;
    const bool read = config.Read(ConfigPath());
    if (read) {
        // A file that ends early would leave the slot paths empty, so every later save would go nowhere
        // and the next start would replace all profiles by factory ones: missing entries get defaults.
        config.FillMissing(AppConfig::Defaults(m_folder));
        // Profiles that fail to load get the factory values of the configured sensor.
        m_model.sensorId = config.Sensor();
        for (int i = 0; i < kProfiles; ++i)
            LoadProfileFile(i, config.ProfileSlotPath(i));
    } else {
        ApplyFactorySettings();
    }

    m_model.sensorId = config.Sensor();
    m_model.preSensorId = config.PreSensor();
    m_model.mouseColor = config.MouseColor();
    ConvertProfilesForSensor();
    return read;
}

void SettingsStore::ApplyFactorySettings() {
    // Every file replaced here is kept as .bak first; one that cannot be kept is left as it is.
    const QString reason = QStringLiteral("config.ini is missing or could not be read");
    AppConfig& config = m_model.config;
    config = AppConfig::Defaults(m_folder);
    if (KeepBeforeReplacing(ConfigPath(), reason))
        SaveAppConfig();
    m_model.sensorId = config.Sensor();
    for (int i = 0; i < kProfiles; ++i) {
        SetDefaults(m_model.profiles[size_t(i)], i, m_texts, m_model.sensorId);
        if (KeepBeforeReplacing(config.ProfileSlotPath(i), reason))
            SaveProfileFile(i, config.ProfileSlotPath(i));
    }
    for (int i = 0; i < kProfiles; ++i)
        LoadProfileFile(i, config.ProfileSlotPath(i));
}

bool SettingsStore::SaveAppConfig() {
    return m_model.config.Write(ConfigPath());
}

bool SettingsStore::SaveCurrentProfileIndex() {
    m_model.config.SetCurrentProfile(m_model.currentProfile);
    return SaveAppConfig();
}

bool SettingsStore::SaveAllProfiles() {
    bool ok = true;
    for (int i = 0; i < kProfiles; ++i)
        ok = SaveProfileFile(i, m_model.config.ProfileSlotPath(i)) && ok;
    return ok;
}

bool SettingsStore::SaveSettingsAndProfiles() {
    const bool config = SaveCurrentProfileIndex();
    return SaveAllProfiles() && config;
}

bool SettingsStore::SaveProfileFile(int index, const QString& path) {
    return ValidIndex(index) && WriteProfileFile(m_model.profiles[size_t(index)], path);
}

bool SettingsStore::LoadProfileFile(int index, const QString& path) {
    if (!ValidIndex(index))
        return false;
    ProfileRecord& profile = m_model.profiles[size_t(index)];
    if (ReadProfileFile(path, profile))
        return true;
    SetDefaults(profile, index, m_texts, m_model.sensorId);
    const QString slot = m_model.config.ProfileSlotPath(index);
    if (KeepBeforeReplacing(slot, QStringLiteral("%1 could not be read as a profile").arg(path)))
        SaveProfileFile(index, slot);
    return false;
}

bool SettingsStore::ImportProfile(int index, const QString& path) {
    const bool read = LoadProfileFile(index, path);
    SaveSettingsAndProfiles();
    return read;
}

bool SettingsStore::ConvertProfilesForSensor() {
    if (m_model.preSensorId == m_model.sensorId)
        return false;
    m_model.preSensorId = m_model.sensorId;
    m_model.config.SetPreSensor(m_model.sensorId);
    SaveCurrentProfileIndex();
    for (ProfileRecord& profile : m_model.profiles)
        ApplySensorDpiDefaults(profile, m_model.sensorId);
    SaveAllProfiles();
    return true;
}
