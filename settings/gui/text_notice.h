#pragma once

#include <QString>

class QWidget;
class TextTable;

// Shows message modally over owner in the attention notice, under the notice title with the OK
// caption of texts.
void ShowTextNotice(QWidget* owner, const TextTable& texts, const QString& message);
