/*
 * Puts each question of the macro manager to the user as a modal dialog over the owner window and
 * turns the outcome into a plain return value. Closing without OK gives false, an empty optional
 * or an empty path, so callers need one test before they act.
 */
#include "macros/gui/macro_manager_prompts.h"

#include "macros/gui/macro_value_dlgs.h"
#include "settings/gui/text_notice.h"
#include "settings/text_numbers.h"
#include "settings/text_table.h"

#include <QDir>
#include <QFileDialog>

namespace {

QString FilterOf(bool singleMacro) {
    return singleMacro ? QStringLiteral("mkf file(*.mkf)") : QStringLiteral("mbf file(*.mbf)");
}

} // namespace

void DialogMacroPrompts::Tell(int textNumber) {
    ShowTextNotice(&m_owner, m_texts, m_texts.Text(textNumber));
}

void DialogMacroPrompts::Tell(int textNumber, const QString& detail) {
    ShowTextNotice(&m_owner, m_texts, m_texts.Text(textNumber).arg(detail));
}

void DialogMacroPrompts::Tell(int textNumber, const QString& first, const QString& second) {
    // Both details go into one arg call, which replaces the two markers in a single pass: a macro
    // named "%2" in the first detail stays as typed instead of being filled with the second.
    ShowTextNotice(&m_owner, m_texts, m_texts.Text(textNumber).arg(first, second));
}

bool DialogMacroPrompts::Confirm(int textNumber) {
    return ConfirmTextNotice(&m_owner, m_texts, m_texts.Text(textNumber));
}

std::optional<QString> DialogMacroPrompts::AskName(int titleText, const QString& initial, bool rename) {
    // A rename starts from the current name; titleText is used only for a new item, and initial
    // only for a rename.
    if (rename) {
        CMacroKeyRenameDlg dialog(m_texts, initial, &m_owner);
        if (dialog.DoModal() != IDOK)
            return std::nullopt;
        return dialog.Name();
    }
    CMacroKeyOrFolderNameDlg dialog(m_texts, titleText, &m_owner);
    if (dialog.DoModal() != IDOK)
        return std::nullopt;
    return dialog.Name();
}

bool DialogMacroPrompts::EditDelay(MacroAction& action) {
    // The dialog works on a copy, so a cancelled edit leaves the caller's action untouched.
    MacroAction edited = action;
    CActionTimeModifyDlg dialog(m_texts, edited, &m_owner);
    if (dialog.DoModal() != IDOK)
        return false;
    action = edited;
    return true;
}

bool DialogMacroPrompts::EditAmount(int kind, MacroAction& action) {
    MacroAction edited = action;
    CActionXYModifyDlg dialog(m_texts, kind, edited, &m_owner);
    if (dialog.DoModal() != IDOK)
        return false;
    action = edited;
    return true;
}

std::optional<uint8_t> DialogMacroPrompts::AskKey(uint8_t current) {
    CActionKeyModifyDlg dialog(m_texts, current, &m_owner);
    if (dialog.DoModal() != IDOK)
        return std::nullopt;
    return dialog.Key();
}

QString DialogMacroPrompts::AskOpenPath(bool singleMacro) {
    return QFileDialog::getOpenFileName(&m_owner, QString(), QDir::currentPath(), FilterOf(singleMacro));
}

QString DialogMacroPrompts::AskSavePath(bool singleMacro, const QString& defaultName) {
    // A dialog object is used because the default suffix has to be set on it: "jump" typed without
    // an ending comes back as "jump.mkf" for a single macro.
    QFileDialog dialog(&m_owner, QString(), QDir::current().filePath(defaultName), FilterOf(singleMacro));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(singleMacro ? QStringLiteral("mkf") : QStringLiteral("mbf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
