#pragma once

#include <QStringList>

class CDlgBase;
class QFont;

// Puts a dialog's controls into another language: a control whose text (or a label whose shown
// text) is text n of before gets text n of after, and a control drawn in the UI font of before takes
// the current UI font. The lists hold a language's texts by number. Texts a control builds from several
// texts or from values are left to the control's owner, which refreshes them. beforeFont: the UI font
// before the change.
void RetextControls(CDlgBase& dialog, const QStringList& before, const QStringList& after,
                    const QFont& beforeFont);
