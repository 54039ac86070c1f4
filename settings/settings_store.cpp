#include "settings/settings_store.h"

#include "settings/file_backup.h"
#include "settings/folder_links.h"
#include "settings/profile_file.h"
#include "settings/settings_log.h"
#include "settings/text_file.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

constexpr int kProfiles = 5;

bool ValidIndex(int index) {
    return index >= 0 && index < kProfiles;
}

// A link whose target is missing does not count as existing for QFileInfo, so links are asked for
// separately.
bool Exists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Whether path names a file below folder. An existing file (or the folder it would be created in) is
// compared by its real place, so a symbolic link that leads out of the folder does not count as inside.
bool InsideFolder(const QString& path, const QString& folder) {
    if (path.isEmpty())
        return false;
    const QFileInfo file(path);
    // The closing slash keeps a sibling such as "config2" from passing as a place inside "config".
    const QString lexicalFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + u'/';
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    // The folder does not exist yet and has no real place, so only the cleaned path texts can be
    // compared.
    if (realFolder.isEmpty())
        return QDir::cleanPath(file.absoluteFilePath()).startsWith(lexicalFolder);
    // For a file not yet created, the real place of its parent plus a slash is used, so a file
    // directly in the folder still matches the prefix test below.
    const QString real =
        file.exists() ? file.canonicalFilePath() : QFileInfo(file.absolutePath()).canonicalFilePath() + u'/';
    // A parent that does not exist gives an empty path plus the slash, hence the test for "/".
    if (real.isEmpty() || real == QStringLiteral("/"))
        return QDir::cleanPath(file.absoluteFilePath()).startsWith(lexicalFolder);
    return real.startsWith(realFolder + u'/');
}

} // namespace

// An index outside 0..4 gives profile 0, so callers always get a record.
ProfileRecord& SettingsModel::Current() {
    return profiles[ValidIndex(currentProfile) ? size_t(currentProfile) : 0];
}

const ProfileRecord& SettingsModel::Current() const {
    return profiles[ValidIndex(currentProfile) ? size_t(currentProfile) : 0];
}

SettingsStore::SettingsStore(const DataFolder& folder, SettingsModel& model, const TextTable& texts)
    : m_folder(folder), m_model(model), m_texts(texts) {}

bool SettingsStore::LoadAppConfig() {
    AppConfig& config = m_model.config;
    m_model.configFile = {};
    m_model.profileFiles = {};
    QString why;
    AppConfig read = AppConfig::Defaults(m_folder);
    const bool readOk = read.Read(ConfigPath(), &why);
    if (readOk) {
        // A file that ends early would leave the slot paths empty, so every later save would go nowhere
        // and the next start would replace all profiles by factory ones: missing entries get defaults.
        read.FillMissing(AppConfig::Defaults(m_folder));
        config = read;
    } else {
        // Only config.ini itself is replaced (on its next save, kept as a backup first): the profile
        // files are read from their default places as they are.
        config = AppConfig::Defaults(m_folder);
        m_model.configFile.write = true;
        if (Exists(ConfigPath())) {
            m_model.configFile.keepReason = QStringLiteral("config.ini could not be read (%1)").arg(why);
            qCWarning(lcSettingsFiles).noquote()
                << QStringLiteral("%1 could not be read: %2. Default settings are used and the profile "
                                  "files are read as they are; config.ini is kept as a backup before it "
                                  "is saved again.")
                       .arg(ConfigPath(), why);
        }
    }

    // Profiles that fail to load get the factory values of the configured sensor.
    m_model.sensorId = config.Sensor();
    for (int i = 0; i < kProfiles; ++i)
        // A profile that does not read has its factory values and is noted for the next save.
        static_cast<void>(LoadProfileFile(i, SlotPathInFolder(i)));

    m_model.sensorId = config.Sensor();
    m_model.preSensorId = config.PreSensor();
    m_model.mouseColor = config.MouseColor();
    ApplySensorConversion();
    return readOk;
}

QString SettingsStore::SlotPathInFolder(int index) {
    AppConfig& config = m_model.config;
    const QString stored = config.ProfileSlotPath(index);
    const QString own = m_folder.DefaultProfilePath(index);
    // The slot's own file is used whatever it is; a link of it leading out of the folder is refused
    // when it is read or written (folder_links).
    if (!stored.isEmpty() && QDir::cleanPath(stored) == QDir::cleanPath(own))
        return stored;
    if (InsideFolder(stored, m_folder.ConfigFolder()))
        return stored;
    qCWarning(lcSettingsFiles).noquote()
        << QStringLiteral("%1 names %2 as the file of profile %3, which is not in this data folder's "
                          "config/; %4 is used instead, and config.ini is corrected when it is next saved")
               .arg(config.Name(AppConfig::kProfileSlot0Url + index), stored)
               .arg(index + 1)
               .arg(own);
    config.SetValue(AppConfig::kProfileSlot0Url + index, own);
    m_model.configFile.write = true;
    return own;
}

// Compares the texts as they are, so the same file written in another way does not count as the
// slot.
bool SettingsStore::IsSlotPath(int index, const QString& path) const {
    return ValidIndex(index) && path == m_model.config.ProfileSlotPath(index);
}

FileRepair* SettingsStore::RepairOf(const QString& path) {
    if (path == ConfigPath())
        return &m_model.configFile;
    for (int i = 0; i < kProfiles; ++i)
        if (IsSlotPath(i, path))
            return &m_model.profileFiles[size_t(i)];
    return nullptr;
}

StagedFile SettingsStore::Staged(const QString& path, QByteArray bytes) {
    StagedFile file{path, std::move(bytes), {}};
    // The save carries the backup it must make; Settle gives it back when the file was not written.
    if (FileRepair* state = RepairOf(path))
        file.keepReason = std::exchange(state->keepReason, QString());
    return file;
}

std::vector<StagedFile> SettingsStore::Stage(SaveScope scope) {
    std::vector<StagedFile> files;
    const auto config = [&] { files.push_back(Staged(ConfigPath(), m_model.config.FileBytes())); };
    const auto profile = [&](int i) {
        files.push_back(
            Staged(m_model.config.ProfileSlotPath(i), ProfileFileBytes(m_model.profiles[size_t(i)])));
    };
    switch (scope) {
    case SaveScope::SettingsAndProfiles:
        m_model.config.SetCurrentProfile(m_model.currentProfile);
        config();
        for (int i = 0; i < kProfiles; ++i)
            profile(i);
        break;
    case SaveScope::SettingsFile:
        config();
        break;
    case SaveScope::AllProfiles:
        for (int i = 0; i < kProfiles; ++i)
            profile(i);
        break;
    case SaveScope::CurrentProfile:
        if (ValidIndex(m_model.currentProfile))
            profile(m_model.currentProfile);
        break;
    }
    return files;
}

void SettingsStore::Settle(const std::vector<StagedFile>& staged, const SaveResult& result) {
    for (const StagedFile& file : staged) {
        FileRepair* state = RepairOf(file.path);
        if (!state)
            continue;
        if (result.WasWritten(file.path))
            state->write = false;
        else if (!file.keepReason.isEmpty() && state->keepReason.isEmpty())
            state->keepReason = file.keepReason;
    }
}

SaveResult SettingsStore::Write(const std::vector<StagedFile>& staged) {
    SaveResult result = WriteStagedFiles(staged);
    Settle(staged, result);
    return result;
}

SaveResult SettingsStore::SaveRepairs() {
    std::vector<StagedFile> files;
    if (m_model.configFile.write)
        files.push_back(Staged(ConfigPath(), m_model.config.FileBytes()));
    for (int i = 0; i < kProfiles; ++i)
        if (m_model.profileFiles[size_t(i)].write)
            files.push_back(
                Staged(m_model.config.ProfileSlotPath(i), ProfileFileBytes(m_model.profiles[size_t(i)])));
    return Write(files);
}

SaveResult SettingsStore::SaveAppConfig() {
    return Save(SaveScope::SettingsFile);
}

SaveResult SettingsStore::SaveCurrentProfileIndex() {
    m_model.config.SetCurrentProfile(m_model.currentProfile);
    return SaveAppConfig();
}

SaveResult SettingsStore::SaveAllProfiles() {
    return Save(SaveScope::AllProfiles);
}

SaveResult SettingsStore::SaveSettingsAndProfiles() {
    return Save(SaveScope::SettingsAndProfiles);
}

SaveResult SettingsStore::Save(SaveScope scope) {
    return Write(Stage(scope));
}

SaveResult SettingsStore::SaveProfileFile(int index, const QString& path) {
    if (!ValidIndex(index)) {
        SaveResult refused;
        refused.NotWritten(path, QStringLiteral("there is no profile %1").arg(index + 1),
                           SaveResult::Why::Other);
        return refused;
    }
    return Write({Staged(path, ProfileFileBytes(m_model.profiles[size_t(index)]))});
}

bool SettingsStore::LoadProfileFile(int index, const QString& path) {
    if (!ValidIndex(index))
        return false;
    ProfileRecord& profile = m_model.profiles[size_t(index)];
    QString why;
    std::optional<TextFileReader> reader = TextFileReader::Open(path, &why);
    if (reader && ReadProfileFile(*reader, profile, &why))
        return true;
    if (reader)
        why = QStringLiteral("%1 is not a readable profile file: %2").arg(path, why);
    SetDefaults(profile, index, m_texts, m_model.sensorId);
    const QString slot = m_model.config.ProfileSlotPath(index);
    FileRepair& state = m_model.profileFiles[size_t(index)];
    state.write = true;
    // The slot file is kept before factory values are saved over it, unless it is missing.
    if (Exists(slot) && state.keepReason.isEmpty()) {
        state.keepReason = QStringLiteral("profile %1 could not be read (%2)").arg(index + 1).arg(why);
        // A link out of the folder has been named once already (folder_links).
        if (path == slot && FolderLinkProblem(path).isEmpty())
            qCWarning(lcSettingsFiles).noquote()
                << QStringLiteral("%1; it shows factory settings and the file is kept as a backup before "
                                  "it is saved again")
                       .arg(state.keepReason);
    }
    return false;
}

SettingsStore::ImportResult SettingsStore::ImportProfile(int index, const QString& path) {
    if (!ValidIndex(index))
        return {};
    ProfileRecord trial = m_model.profiles[size_t(index)];
    if (!ReadProfileFile(path, trial))
        return {};
    m_model.profiles[size_t(index)] = std::move(trial);
    return {true, SaveSettingsAndProfiles()};
}

// Stored steps are indices, and the same index means another DPI on another sensor: step 7 is 800
// DPI on 0x3360 but 400 on 0x3395. So when the sensor changes, all profiles get the new sensor's
// DPI defaults.
bool SettingsStore::ApplySensorConversion() {
    if (m_model.preSensorId == m_model.sensorId)
        return false;
    // Recorded in the model and the config, so that the next call or load finds equal ids and does
    // not reset the user's DPI settings again.
    m_model.preSensorId = m_model.sensorId;
    m_model.config.SetPreSensor(m_model.sensorId);
    for (ProfileRecord& profile : m_model.profiles)
        ApplySensorDpiDefaults(profile, m_model.sensorId);
    m_model.configFile.write = true;
    for (FileRepair& file : m_model.profileFiles)
        file.write = true;
    return true;
}

bool SettingsStore::ConvertProfilesForSensor(SaveResult* saved) {
    if (!ApplySensorConversion())
        return false;
    SaveResult result = SaveSettingsAndProfiles();
    if (saved)
        *saved = std::move(result);
    return true;
}
