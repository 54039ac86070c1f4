#pragma once

#include "settings/app_config.h"
#include "settings/data_folder.h"
#include "settings/profile_record.h"
#include "settings/save_result.h"
#include "settings/save_scope.h"
#include "settings/staged_save.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class TextTable;

// What loading learned about one settings file that the next save of that file must take into account.
struct FileRepair {
    // The file on disk differs from the model (missing, unreadable, its slot path or values repaired,
    // profiles converted for another sensor): a program that writes saves it at start.
    bool write = false;
    // Why the file on disk could not be read; non-empty: it is kept as a backup before it is written.
    QString keepReason;
};

// The settings state the main window owns: the application settings, the five profiles, the current
// profile and the sensor state taken from the settings file.
struct SettingsModel {
    AppConfig config;
    ProfileSet profiles;
    int currentProfile = 0;
    uint16_t sensorId = 0;    // the mouse's sensor ("Sensor", or what the mouse reports)
    uint16_t preSensorId = 0; // the sensor the DPI defaults were last applied for (complement of "PreST")
    uint8_t mouseColor = 0;   // body colour code ("MouseColor")
    // config.ini and the five profile files as loading found them.
    FileRepair configFile;
    std::array<FileRepair, 5> profileFiles;

    // The current profile; an index outside 0..4 (a hand-edited settings file) reads profile 0.
    ProfileRecord& Current();
    const ProfileRecord& Current() const;
};

// Loading and saving of the settings file and the profile files of one SettingsModel.
class SettingsStore {
public:
    SettingsStore(const DataFolder& folder, SettingsModel& model, const TextTable& texts);

    QString ConfigPath() const { return m_folder.ConfigFile(QStringLiteral("config.ini")); }

    // Reads config.ini and the five profile files and settles the sensor state, changing no file:
    // loading only reads. A missing or unreadable config.ini gives the default settings, whose slot
    // paths are config/default0..4.psf; the profile files are read all the same, so a readable profile
    // stays as it is. A profile file that cannot be read gives that profile its factory values. A slot
    // path outside the data folder's config/ is not used: the slot's own config/default<i>.psf is, and
    // the path is corrected when config.ini is next saved. Each problem is logged once, naming the file
    // and the reason. What differs from the files is noted in the model's FileRepair entries for the
    // next save (SaveRepairs). Returns whether config.ini was read.
    [[nodiscard]] bool LoadAppConfig();
    // Writes what loading repaired (see FileRepair), as one save; only a program holding the data
    // folder's writer lock calls it.
    [[nodiscard]] SaveResult SaveRepairs();
    // Saving a file that could not be read first keeps the old one as a numbered backup; when it cannot
    // be kept, the file is not written.
    [[nodiscard]] SaveResult SaveAppConfig();
    // Stores the current profile index into "CurrentProfile" and saves the settings file.
    [[nodiscard]] SaveResult SaveCurrentProfileIndex();
    // Every profile to its slot path.
    [[nodiscard]] SaveResult SaveAllProfiles();
    // The save that follows profile management, an import, a sensor change and the deferred save.
    [[nodiscard]] SaveResult SaveSettingsAndProfiles();
    // The files of scope (see SaveScope), written on this thread: Stage, WriteStagedFiles, Settle.
    // Every file of the scope is written, or none is (see WriteStagedFiles).
    [[nodiscard]] SaveResult Save(SaveScope scope);

    // A save in two halves, for a save written on another thread: Stage copies what the files of scope
    // are to hold now (the thread that owns the model calls it); Settle takes what the write did back
    // into the model (the same thread), so a repaired file written is not written again at start.
    [[nodiscard]] std::vector<StagedFile> Stage(SaveScope scope);
    void Settle(const std::vector<StagedFile>& staged, const SaveResult& result);

    // Profile i (0..4) to a file; not written when the index is out of range.
    [[nodiscard]] SaveResult SaveProfileFile(int index, const QString& path);
    // Profile i from a file. On failure the profile gets its factory values in memory, and its slot file
    // is kept as a backup before it is next saved; false is returned. Nothing is written here.
    [[nodiscard]] bool LoadProfileFile(int index, const QString& path);

    // Import into profile i: when the file reads, the profile takes it and the settings file and every
    // profile are saved. A file that does not read changes nothing.
    struct ImportResult {
        bool read = false;
        SaveResult saved;
    };
    [[nodiscard]] ImportResult ImportProfile(int index, const QString& path);
    [[nodiscard]] SaveResult ExportProfile(int index, const QString& path) {
        return SaveProfileFile(index, path);
    }

    // When the profiles' DPI defaults were applied for another sensor than sensorId: applies the
    // defaults of sensorId to all five profiles, records it in "PreST" and saves everything. Returns
    // whether the profiles were converted; saved receives what the save did.
    [[nodiscard]] bool ConvertProfilesForSensor(SaveResult* saved = nullptr);

private:
    // The repair state of a file of this store (config.ini or a slot path), else null.
    FileRepair* RepairOf(const QString& path);
    // A file of a save, carrying the backup its repair asks for.
    StagedFile Staged(const QString& path, QByteArray bytes);
    // Writes staged files on this thread and settles them.
    [[nodiscard]] SaveResult Write(const std::vector<StagedFile>& staged);
    // The sensor conversion in memory alone; true when the profiles were converted.
    bool ApplySensorConversion();
    // The slot path of profile i if it lies in the data folder's config/; otherwise the slot's own
    // default path, which then replaces the stored one in memory (logged).
    QString SlotPathInFolder(int index);
    bool IsSlotPath(int index, const QString& path) const;

    DataFolder m_folder;
    SettingsModel& m_model;
    const TextTable& m_texts;
};
