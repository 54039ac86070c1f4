#include "app/startup_sequence.h"

#include "app/app_state.h"
#include "app/own_captions.h"
#include "device/discovery/device_monitor.h"
#include "macros/macro_library_file.h"
#include "settings/settings_log.h"

namespace {

// The locale whose shipped language file a selector code chooses.
QLocale LocaleOfCode(const QString& code) {
    if (code == QLatin1String("RU"))
        return QLocale(QLocale::Russian);
    if (code == QLatin1String("CN"))
        return QLocale(QLocale::Chinese);
    return QLocale(QLocale::English);
}

bool NoText(const TextTable& texts) {
    for (int n = 0; n < TextTable::kSize; ++n)
        if (!texts.Text(n).isEmpty())
            return false;
    return true;
}

} // namespace

// Only the address of steps is kept, so the object has to outlive its use here.
StartupSequence::StartupSequence(AppState& state, StartupSteps& steps, QString languageSource)
    : m_state(state), m_steps(&steps), m_languageSource(std::move(languageSource)) {}

StartupSequence::StartupSequence(AppState& state, QString languageSource)
    : m_state(state), m_languageSource(std::move(languageSource)) {}

bool StartupSequence::PrepareDataFolder() {
    const bool created = m_state.folder.Create();
    // A language file that cannot be installed (a link leading out of the folder, say) has been named
    // in a notice; the texts then come from the shipped files, and the command goes on.
    if (created)
        InstallLanguageFiles(m_state.folder, m_languageSource);
    return created;
}

bool StartupSequence::LoadModel(bool write) {
    // A reader finds no language files in a data folder no writer has prepared yet: the shipped ones
    // are read instead of being installed.
    // So does a writer whose chosen file gave no text at all (refused as a link out of the folder, or
    // not a language file): a window without a single word helps nobody.
    if (!ChangeLanguage(m_state.folder, m_state.uiScale, m_state.texts, m_state.font) &&
        (!write || NoText(m_state.texts)))
        ShippedLanguage(m_languageSource, m_state.uiScale, m_state.texts, m_state.font,
                        LocaleOfCode(WindowLanguageCode(m_state.folder)));
    if (OwnerPost post = m_steps ? m_steps->LibraryPost() : OwnerPost())
        m_state.macroLoader.Start(m_state.folder, std::move(post));
    else
        static_cast<void>(
            LoadMacroLibrary(m_state.folder, m_state.macros)); // problems are logged by the reader

    SettingsModel& settings = m_state.settings;
    SettingsStore store(m_state.folder, settings, m_state.texts);
    const bool read = store.LoadAppConfig();
    if (settings.config.RepairProfileEntries())
        settings.configFile.write = true;
    if (write) {
        // The program runs on with what it read; the files stay as they were and the log says which.
        if (const SaveResult repaired = store.SaveRepairs(); !repaired)
            qCWarning(lcSettingsFiles).noquote()
                << QStringLiteral("the settings repaired at start were not saved in %1: %2")
                       .arg(m_state.folder.ConfigFolder(), repaired.Describe());
    }
    settings.currentProfile = settings.config.CurrentProfile();
    // The labels the program gave show in the language of this start, as a switch to it shows them;
    // the files keep their text until they are next saved.
    const std::vector<TextTable> known = KnownLanguageTexts(m_state.folder);
    std::vector<const TextTable*> tables;
    for (const TextTable& texts : known)
        tables.push_back(&texts);
    for (ProfileRecord& profile : settings.profiles)
        RetranslateOwnCaptions(profile, tables, m_state.texts);

    BuildSensorDpiTable(settings.sensorId, m_state.dpiTable);
    return read;
}

void StartupSequence::Run() {
    StartupSteps& steps = *m_steps;
    const bool write = m_state.cannotSave.isEmpty();
    if (write)
        PrepareDataFolder();
    m_state.uiScale = steps.ComputeUiScale();
    // A settings file that did not read gives the defaults; the start goes on (and says so, see
    // FileRepair).
    static_cast<void>(LoadModel(write));

    steps.CreateControls();
    steps.PlaceAndShowWindow();
    steps.ResetRunState();
    steps.AddTrayIcon();

    // "NeedPassword": 0 starts shown; 1 starts minimised and hidden; anything else hidden only.
    const int needPassword = m_state.settings.config.NeedPassword();
    m_state.windowActive = needPassword == 0;
    m_state.linked = needPassword == 0;
    steps.ApplyStartVisibility(needPassword == 1);

    steps.RefreshPages();
    steps.StartDevice();
    steps.StartTimer(WindowTimerId::kHideWindow, DeviceMonitor::kWindowTimerPeriod);
    steps.StartTimer(WindowTimerId::kPresenceCheck, DeviceMonitor::kPresenceAtStart);
}
