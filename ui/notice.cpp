/*
 * Parents a message dialog to whichever dialog is in front, then either runs it to a yes or no
 * answer or leaves it open and hands it back.
 */
#include "ui/notice.h"

#include "ui/attention_dlg.h"

#include <QApplication>

QWidget* FrontDialog(QWidget* owner) {
    QWidget* modal = QApplication::activeModalWidget();
    // A modal widget that is hidden is passed over in favour of owner.
    return modal && modal->isVisible() ? modal : owner;
}

bool ShowNotice(QWidget* owner, const NoticeTexts& texts, const QString& message) {
    CAttentionDlg notice(texts.title, message, FrontDialog(owner), texts.ok, texts.cancel);
    return notice.DoModal() == IDOK;
}

CAttentionDlg* ShowModelessNotice(QWidget* owner, const NoticeTexts& texts, const QString& message) {
    auto* notice = new CAttentionDlg(texts.title, message, FrontDialog(owner), texts.ok, texts.cancel);
    notice->ShowModeless(true);
    return notice;
}
