#pragma once

#include "ui/notice.h"

#include <QString>

class QWidget;
class TextTable;

// The notice title and the OK caption of texts; with cancel, the Cancel caption too.
NoticeTexts NoticeTextsOf(const TextTable& texts, bool cancel = false);

// Shows message modally over the dialog in front of owner in the attention notice, under the notice
// title with the OK caption of texts.
void ShowTextNotice(QWidget* owner, const TextTable& texts, const QString& message);

// Asks message with OK and Cancel; true when the user chose OK.
bool ConfirmTextNotice(QWidget* owner, const TextTable& texts, const QString& message);
