#pragma once

#include <QString>

#include <utility>

class CAttentionDlg;
class QWidget;

// What a notice shows besides its message, in the window's language.
struct NoticeTexts {
    NoticeTexts(QString title_, QString ok_, QString cancel_ = {})
        : title(std::move(title_)), ok(std::move(ok_)), cancel(std::move(cancel_)) {}

    QString title;
    QString ok;
    // Empty for a notice that only tells; a question offers Cancel beside OK.
    QString cancel;
};

// The dialog the user is in: the modal dialog in front when one runs, else owner. A notice belongs to
// it, so a modal dialog never blocks the notice it caused.
QWidget* FrontDialog(QWidget* owner);

// Shows message modally over the dialog in front of owner; true when the user chose OK (Enter),
// false for Cancel, the close button or Escape.
bool ShowNotice(QWidget* owner, const NoticeTexts& texts, const QString& message);

// Shows message without waiting, topmost over the dialog in front of owner, which owns it: the notice
// goes when that dialog goes. The caller may delete it to replace it.
CAttentionDlg* ShowModelessNotice(QWidget* owner, const NoticeTexts& texts, const QString& message);
