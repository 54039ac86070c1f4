/*
 * Puts a message in front of the user and returns only after the modal notice has been closed.
 */
#include "settings/gui/text_notice.h"

#include "settings/text_table.h"
#include "ui/attention_dlg.h"

namespace {

constexpr int kTextOk = 4;
constexpr int kTextNoticeTitle = 150;

} // namespace

void ShowTextNotice(QWidget* owner, const TextTable& texts, const QString& message) {
    CAttentionDlg notice(texts.Text(kTextNoticeTitle), message, owner, texts.Text(kTextOk));
    notice.DoModal();
}
