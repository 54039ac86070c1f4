/*
 * Connects the watcher to the settings, the process scanner and the tray. A look asks
 * RunningPrograms for the sightings, and a switch the rules call for comes back through Select,
 * which changes the profile and then shows it. The tray item goes through SetSwitch, which also
 * saves the choice; Start reads that saved choice, while Stop leaves it untouched.
 */
#include "autoprofile/gui/auto_profile_switch.h"

#include "autoprofile/program_match.h"
#include "settings/data_folder.h"
#include "settings/program_settings.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"

#include <QAction>
#include <QDir>

#include <unistd.h>

namespace {

constexpr int kTextAutoProfileSwitch = 440;
constexpr int kTextProfileForProgram = 447;
constexpr int kTextProfileBack = 448;
constexpr int kTextSettingNotSaved = 343;

} // namespace

AutoProfileSwitch::AutoProfileSwitch(Timer& timer, const SettingsModel& settings, const TextTable& texts,
                                     const DataFolder& folder, ProgramSettings& programSettings,
                                     const QString& procRoot, Hooks hooks)
    : m_settings(settings), m_texts(texts), m_folder(folder), m_programSettings(programSettings),
      m_hooks(std::move(hooks)), m_scanner(procRoot, uint32_t(::getuid())),
      m_watcher(timer, {[this] { return RunningPrograms(); }, [this] { return m_settings.currentProfile; },
                        [this](const AutoSwitch& change) { Select(change); },
                        [this] { return !ProgramEntriesOf(m_settings).empty(); }}) {}

void AutoProfileSwitch::Start() {
    // Only the value 1 turns the watching on; any other number leaves it off.
    m_watcher.SetEnabled(m_programSettings.IntValue(ProgramSettings::kAutoProfileSwitch) == 1);
}

void AutoProfileSwitch::Stop() {
    m_watcher.SetEnabled(false);
}

void AutoProfileSwitch::ScanNow() {
    m_watcher.ScanNow();
}

void AutoProfileSwitch::ProgramsChanged() {
    m_watcher.ProgramsChanged();
}

void AutoProfileSwitch::AddTrayItem(const AddCheckItem& add) {
    m_trayItem = add(m_texts.Text(kTextAutoProfileSwitch),
                     m_programSettings.IntValue(ProgramSettings::kAutoProfileSwitch) == 1,
                     [this](bool on) { SetSwitch(on); });
}

void AutoProfileSwitch::ChangeTexts() {
    if (m_trayItem)
        m_trayItem->setText(m_texts.Text(kTextAutoProfileSwitch));
}

// The matcher is built anew from the settings for each scan, so an edited program name counts from
// the next look.
std::vector<ProgramSighting> AutoProfileSwitch::RunningPrograms() {
    return m_scanner.Scan(ProgramMatcher(ProgramEntriesOf(m_settings)));
}

void AutoProfileSwitch::Select(const AutoSwitch& change) {
    // When the selection is refused, neither the display nor the tray line may announce a switch.
    if (!m_hooks.selectProfile(change.profile))
        return;
    m_hooks.showOsd();
    const QString name = m_settings.profiles[size_t(change.profile)].ProfileName();
    // Name and program go into one arg call, so a "%1" or "%2" inside the profile name is not
    // replaced in turn.
    m_hooks.showSwitchLine(change.program.isEmpty()
                               ? m_texts.Text(kTextProfileBack).arg(name)
                               : m_texts.Text(kTextProfileForProgram).arg(name, change.program));
}

void AutoProfileSwitch::SetSwitch(bool on) {
    // Turning the switch on looks at once, so a profile may already be selected before the choice
    // is saved.
    m_watcher.SetEnabled(on);
    if (!on)
        m_hooks.showSwitchLine({});
    m_programSettings.SetValue(ProgramSettings::kAutoProfileSwitch,
                               on ? QStringLiteral("1") : QStringLiteral("0"));
    const QString path = m_folder.ConfigFile(QString::fromLatin1(ProgramSettings::kFileName));
    // The message is made before saving so that the callback can carry its own copy.
    const QString shown = m_texts.Text(kTextSettingNotSaved).arg(QDir::toNativeSeparators(path));
    if (!m_hooks.saveFile) {
        if (!m_programSettings.Save(path))
            m_hooks.tell(shown);
        return;
    }
    m_hooks.saveFile({path, m_programSettings.Bytes(), {}}, [this, shown](const SaveResult& result) {
        if (!result.Ok())
            m_hooks.tell(shown);
    });
}
