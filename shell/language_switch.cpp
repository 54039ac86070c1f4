#include "shell/language_switch.h"

#include "app/app_state.h"
#include "app/own_captions.h"
#include "settings/language.h"
#include "ui/ui_metrics.h"

bool LanguageSwitch::SwitchTo(const QString& code, const QString& previous) {
    const TextTable before = m_state.texts;
    const QFont beforeFont = MakeUiFont();
    if (!WriteLanguageSelector(m_state.folder, code) ||
        !ChangeLanguage(m_state.folder, m_state.uiScale, m_state.texts, m_state.font)) {
        m_state.texts = before;
        // The selector as it was; when even that cannot be written, the file keeps what it held.
        static_cast<void>(WriteLanguageSelector(m_state.folder, previous));
        return false;
    }
    // The labels the program gave follow the language; those the user typed stay. The profile files
    // are not rewritten for it.
    const std::vector<TextTable> known = KnownLanguageTexts(m_state.folder);
    std::vector<const TextTable*> tables{&before};
    for (const TextTable& texts : known)
        tables.push_back(&texts);
    for (ProfileRecord& profile : m_state.settings.profiles)
        RetranslateOwnCaptions(profile, tables, m_state.texts);
    for (const Retext& view : m_views)
        view(before, beforeFont);
    return true;
}
