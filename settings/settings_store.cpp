#include "settings/settings_store.h"

#include "settings/file_backup.h"
#include "settings/folder_links.h"
#include "settings/profile_file.h"
#include "settings/settings_log.h"
#include "settings/text_file.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kProfiles = 5;

bool ValidIndex(int index) {
    return index >= 0 && index < kProfiles;
}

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
    const QString lexicalFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + u'/';
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    if (realFolder.isEmpty())
        return QDir::cleanPath(file.absoluteFilePath()).startsWith(lexicalFolder);
    const QString real =
        file.exists() ? file.canonicalFilePath() : QFileInfo(file.absolutePath()).canonicalFilePath() + u'/';
    if (real.isEmpty() || real == QStringLiteral("/"))
        return QDir::cleanPath(file.absoluteFilePath()).startsWith(lexicalFolder);
    return real.startsWith(realFolder + u'/');
}

} // namespace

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
        LoadProfileFile(i, SlotPathInFolder(i));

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

bool SettingsStore::IsSlotPath(int index, const QString& path) const {
    return ValidIndex(index) && path == m_model.config.ProfileSlotPath(index);
}

bool SettingsStore::SaveRepairs() {
    bool ok = true;
    if (m_model.configFile.write)
        ok = SaveAppConfig() && ok;
    for (int i = 0; i < kProfiles; ++i)
        if (m_model.profileFiles[size_t(i)].write)
            ok = SaveProfileFile(i, m_model.config.ProfileSlotPath(i)) && ok;
    return ok;
}

bool SettingsStore::SaveAppConfig() {
    FileRepair& state = m_model.configFile;
    if (!state.keepReason.isEmpty() && !KeepBeforeReplacing(ConfigPath(), state.keepReason))
        return false;
    state.keepReason.clear();
    if (!m_model.config.Write(ConfigPath()))
        return false;
    state.write = false;
    return true;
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

bool SettingsStore::Save(SaveScope scope) {
    switch (scope) {
    case SaveScope::SettingsFile:
        return SaveAppConfig();
    case SaveScope::AllProfiles:
        return SaveAllProfiles();
    case SaveScope::CurrentProfile:
        return SaveProfileFile(m_model.currentProfile,
                               m_model.config.ProfileSlotPath(m_model.currentProfile));
    }
    return false;
}

bool SettingsStore::SaveProfileFile(int index, const QString& path) {
    if (!ValidIndex(index))
        return false;
    FileRepair* state = IsSlotPath(index, path) ? &m_model.profileFiles[size_t(index)] : nullptr;
    if (state && !state->keepReason.isEmpty()) {
        if (!KeepBeforeReplacing(path, state->keepReason))
            return false;
        state->keepReason.clear();
    }
    if (!WriteProfileFile(m_model.profiles[size_t(index)], path))
        return false;
    if (state)
        state->write = false;
    return true;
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

bool SettingsStore::ImportProfile(int index, const QString& path) {
    if (!ValidIndex(index))
        return false;
    ProfileRecord trial = m_model.profiles[size_t(index)];
    if (!ReadProfileFile(path, trial))
        return false;
    m_model.profiles[size_t(index)] = std::move(trial);
    SaveSettingsAndProfiles();
    return true;
}

bool SettingsStore::ApplySensorConversion() {
    if (m_model.preSensorId == m_model.sensorId)
        return false;
    m_model.preSensorId = m_model.sensorId;
    m_model.config.SetPreSensor(m_model.sensorId);
    for (ProfileRecord& profile : m_model.profiles)
        ApplySensorDpiDefaults(profile, m_model.sensorId);
    m_model.configFile.write = true;
    for (FileRepair& file : m_model.profileFiles)
        file.write = true;
    return true;
}

bool SettingsStore::ConvertProfilesForSensor() {
    if (!ApplySensorConversion())
        return false;
    SaveCurrentProfileIndex();
    SaveAllProfiles();
    return true;
}
