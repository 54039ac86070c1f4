#pragma once

#include "settings/app_config.h"
#include "settings/data_folder.h"
#include "settings/profile_record.h"

#include <QString>

#include <cstdint>

class TextTable;

// The settings state the main window owns: the application settings, the five profiles, the current
// profile and the sensor state taken from the settings file.
struct SettingsModel {
    AppConfig config;
    ProfileSet profiles;
    int currentProfile = 0;
    uint16_t sensorId = 0;    // the mouse's sensor ("Sensor", or what the mouse reports)
    uint16_t preSensorId = 0; // the sensor the DPI defaults were last applied for (complement of "PreST")
    uint8_t mouseColor = 0;   // body colour code ("MouseColor")
};

// Loading and saving of the settings file and the profile files of one SettingsModel.
class SettingsStore {
public:
    SettingsStore(const DataFolder& folder, SettingsModel& model, const TextTable& texts);

    QString ConfigPath() const { return m_folder.ConfigFile(QStringLiteral("config.ini")); }

    // Reads config.ini and the five profile files and settles the sensor state. A missing or malformed
    // file is replaced by the defaults and five factory profiles; each file replaced is kept as .bak
    // first. Returns whether config.ini was read.
    bool LoadAppConfig();
    bool SaveAppConfig();
    // Stores the current profile index into "CurrentProfile" and saves the settings file.
    bool SaveCurrentProfileIndex();
    // Every profile to its slot path.
    bool SaveAllProfiles();
    // The save that follows profile management, an import, a sensor change and the deferred save.
    bool SaveSettingsAndProfiles();

    // Profile i (0..4) to a file; false when the file cannot be written or the index is out of range.
    bool SaveProfileFile(int index, const QString& path);
    // Profile i from a file. On failure the profile gets its factory values, which are written to its
    // slot path (not to the path read) after the slot file was kept as .bak, and false is returned.
    bool LoadProfileFile(int index, const QString& path);

    // Import into profile i: load (factory values on failure), then save the settings file and every
    // profile. Returns whether the file was read.
    bool ImportProfile(int index, const QString& path);
    bool ExportProfile(int index, const QString& path) { return SaveProfileFile(index, path); }

    // When the profiles' DPI defaults were applied for another sensor than sensorId: applies the
    // defaults of sensorId to all five profiles, records it in "PreST" and saves everything. Returns
    // whether the profiles were converted.
    bool ConvertProfilesForSensor();

private:
    void ApplyFactorySettings();

    DataFolder m_folder;
    SettingsModel& m_model;
    const TextTable& m_texts;
};
