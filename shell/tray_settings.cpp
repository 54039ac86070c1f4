/*
 * Connects three tray menu items, for all sections, language and autostart, with the settings
 * behind them. AddItems has to run before the language or autostart is switched, because those
 * methods use the items and the language index it stores. When such a switch fails, the menu is
 * set back to what still holds and the user is told through a hook.
 */
#include "shell/tray_settings.h"

#include "app/app_state.h"
#include "pages/tray_icon.h"
#include "pages/tray_status.h"
#include "settings/autostart_entry.h"
#include "settings/language.h"
#include "settings/program_settings.h"
#include "shell/language_switch.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSignalBlocker>

namespace {

constexpr int kTextSettingNotSaved = 343;
constexpr int kTextShowAllSections = 450;
constexpr int kTextLanguage = 451;
constexpr int kTextAutostart = 452;
constexpr int kTextAutostartForeign = 453;
constexpr int kTextAutostartFailed = 454;
constexpr int kTextLanguageNotChanged = 456;

// The languages of the tray's language menu: each named in its own script, with its selector code.
struct LanguageChoice {
    const char* name;
    const char* code;
};
// The position in this list is also the position in the tray's language menu, so the menu's choice
// serves directly as an index here.
const LanguageChoice kLanguageChoices[] = {{"English", "EN"}, {"Русский", "RU"}, {"中文", "CN"}};

} // namespace

TraySettings::TraySettings(AppState& state, ProgramSettings& programSettings, TrayStatusView& status,
                           LanguageSwitch& languages, Hooks hooks)
    : m_state(state), m_programSettings(programSettings), m_status(status), m_languages(languages),
      m_hooks(std::move(hooks)) {}

void TraySettings::AddItems(TrayIcon& tray, bool showAll) {
    m_tray = &tray;
    m_showAllItem = tray.AddCheckItem(m_state.texts.Text(kTextShowAllSections), showAll,
                                      [this](bool on) { SetShowAllSections(on); });
    QStringList languages;
    int current = 0;
    const QString code = WindowLanguageCode(m_state.folder);
    for (const LanguageChoice& choice : kLanguageChoices) {
        // The size before the name is added is the index it will get: "RU" matches when one name
        // is listed, which gives 1. A code that matches nothing leaves the first language checked.
        if (code == QLatin1String(choice.code))
            current = int(languages.size());
        languages << QString::fromUtf8(choice.name);
    }
    m_currentLanguage = current;
    m_languageMenu = tray.AddChoiceMenu(m_state.texts.Text(kTextLanguage), languages, current,
                                        [this](int choice) { SwitchLanguage(choice); });
    m_autostartItem = tray.AddCheckItem(m_state.texts.Text(kTextAutostart),
                                        autostart::Read(autostart::EntryPath()) == autostart::State::On,
                                        [this](bool on) { SetAutostart(on); });
}

void TraySettings::SaveProgramSettings() {
    const QString path = m_state.folder.ConfigFile(QString::fromLatin1(ProgramSettings::kFileName));
    // Without the hook the file is written at once and a failure reported before returning.
    if (!m_hooks.saveFile) {
        if (!m_programSettings.Save(path))
            m_hooks.tell(m_state.texts.Text(kTextSettingNotSaved).arg(path));
        return;
    }
    // The callback has its own copy of the path and may run after this function has returned, but
    // it uses this object, which must still exist then.
    m_hooks.saveFile({path, m_programSettings.Bytes(), {}}, [this, path](const SaveResult& result) {
        if (!result.Ok())
            m_hooks.tell(m_state.texts.Text(kTextSettingNotSaved).arg(path));
    });
}

void TraySettings::SetShowAllSections(bool on) {
    m_hooks.showAllSections(on);
    m_programSettings.SetValue(ProgramSettings::kShowHiddenSections,
                               on ? QStringLiteral("1") : QStringLiteral("0"));
    // A failed save is reported but not undone; the sections stay as chosen for this run.
    SaveProgramSettings();
}

void TraySettings::SwitchLanguage(int choice) {
    // With three languages only 0 to 2 get past this check, which must come before the choice is
    // used as an index.
    if (choice < 0 || choice >= int(std::size(kLanguageChoices)))
        return;
    if (!m_languages.SwitchTo(QLatin1String(kLanguageChoices[choice].code),
                              QLatin1String(kLanguageChoices[m_currentLanguage].code))) {
        // The language stays as it was, in the window, the menu and the selector.
        m_languageMenu->actions()[m_currentLanguage]->setChecked(true);
        m_hooks.tell(m_state.texts.Text(kTextLanguageNotChanged).arg(m_state.folder.ConfigFolder()));
        return;
    }
    // Moved only after a successful switch, because the failure branch needs the old index to
    // check the earlier entry again.
    m_currentLanguage = choice;
    m_tray->SetTexts(m_state.texts);
    m_showAllItem->setText(m_state.texts.Text(kTextShowAllSections));
    m_languageMenu->setTitle(m_state.texts.Text(kTextLanguage));
    m_autostartItem->setText(m_state.texts.Text(kTextAutostart));
    // The tooltip's lines are built again in the new language; the last switch's line is dropped.
    m_status.ShowSwitchLine({});
}

void TraySettings::SetAutostart(bool on) {
    const QString path = autostart::EntryPath();
    QString message;
    const autostart::Result result =
        autostart::Set(path, QCoreApplication::applicationFilePath(), on, &message);
    if (result == autostart::Result::Done)
        return;
    // The item shows what is on the disk.
    const QSignalBlocker quiet(m_autostartItem);
    // Signals are blocked meanwhile, since setting the check mark back could otherwise call
    // SetAutostart again.
    m_autostartItem->setChecked(autostart::Read(path) == autostart::State::On);
    m_hooks.tell(result == autostart::Result::Foreign
                     ? m_state.texts.Text(kTextAutostartForeign).arg(path)
                     : m_state.texts.Text(kTextAutostartFailed).arg(message));
}
