#include "shell/language_switch.h"

#include "app/app_state.h"
#include "settings/language.h"
#include "ui/ui_metrics.h"

bool LanguageSwitch::SwitchTo(const QString& code, const QString& previous) {
    const TextTable before = m_state.texts;
    const QFont beforeFont = MakeUiFont();
    if (!WriteLanguageSelector(m_state.folder, code) ||
        !ChangeLanguage(m_state.folder, m_state.uiScale, m_state.texts, m_state.font)) {
        m_state.texts = before;
        WriteLanguageSelector(m_state.folder, previous);
        return false;
    }
    for (const Retext& view : m_views)
        view(before, beforeFont);
    return true;
}
