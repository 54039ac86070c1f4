/*
 * Shows notices whose title and button captions come from the current language's text table.
 */
#include "settings/gui/text_notice.h"

#include "settings/text_numbers.h"
#include "settings/text_table.h"

NoticeTexts NoticeTextsOf(const TextTable& texts, bool cancel) {
    // Without cancel the third caption stays empty.
    return {texts.Text(kTextNotice), texts.Text(kTextOk), cancel ? texts.Text(kTextCancel) : QString()};
}

void ShowTextNotice(QWidget* owner, const TextTable& texts, const QString& message) {
    ShowNotice(owner, NoticeTextsOf(texts), message);
}

// Passes on the answer that ShowTextNotice drops.
bool ConfirmTextNotice(QWidget* owner, const TextTable& texts, const QString& message) {
    return ShowNotice(owner, NoticeTextsOf(texts, true), message);
}
