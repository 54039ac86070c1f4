#include "settings/gui/text_notice.h"

#include "settings/text_numbers.h"
#include "settings/text_table.h"
#include "ui/attention_dlg.h"

void ShowTextNotice(QWidget* owner, const TextTable& texts, const QString& message) {
    CAttentionDlg notice(texts.Text(kTextNotice), message, owner, texts.Text(kTextOk));
    notice.DoModal();
}
