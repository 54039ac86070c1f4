#pragma once

class CDlgBase;
class QFont;
class TextTable;

// Puts a dialog's controls into another language: a control whose text (or a label whose shown
// text) is text n of before gets text n of after, and a control drawn in the UI font of before takes
// the current UI font. Texts a control builds from several texts or from values are left to the
// control's owner, which refreshes them. beforeFont: the UI font before the change.
void RetextControls(CDlgBase& dialog, const TextTable& before, const TextTable& after,
                    const QFont& beforeFont);
