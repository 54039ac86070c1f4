#include "settings/gui/text_notice.h"

#include "settings/text_table.h"

namespace {

constexpr int kTextOk = 4;
constexpr int kTextCancel = 5;
constexpr int kTextNoticeTitle = 150;

} // namespace

NoticeTexts NoticeTextsOf(const TextTable& texts, bool cancel) {
    return {texts.Text(kTextNoticeTitle), texts.Text(kTextOk), cancel ? texts.Text(kTextCancel) : QString()};
}

void ShowTextNotice(QWidget* owner, const TextTable& texts, const QString& message) {
    ShowNotice(owner, NoticeTextsOf(texts), message);
}

bool ConfirmTextNotice(QWidget* owner, const TextTable& texts, const QString& message) {
    return ShowNotice(owner, NoticeTextsOf(texts, true), message);
}
