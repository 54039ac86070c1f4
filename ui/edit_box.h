#pragma once

#include "ui/ui_rect.h"

#include <QLineEdit>

#include <functional>

class CDlgBase;

// The standard single-line edit box a few dialogs place over their skin. It uses the point font
// "Tahoma" sized to keep the skin's size whatever the screen's DPI, in the dark look of the skins.
// Enter sends the dialog its OK message; in digits-only mode a typed character other than a digit is
// refused and reported, while editing keys (Backspace, arrows, shortcuts) still work.
//
// Focus rules: the box takes the focus with its caret at the end (TakeFocus, and when the dialog's
// window becomes active); pressing on the dialog's own controls leaves the focus in the box; a box that
// is disabled or hidden while it has the focus hands it to its dialog, so the dialog keeps its keys.
class CEditBox : public QLineEdit {
public:
    // rect in client pixels of the dialog.
    CEditBox(CDlgBase* dialog, unsigned id, const CRect& rect);

    unsigned ID() const { return m_nID; }
    void SetRect(const CRect& rect);

    // Digits only: other typed characters are refused and passed to the refusal handler.
    void SetDigitsOnly(bool digitsOnly);
    bool DigitsOnly() const { return m_bDigitsOnly; }
    void SetRefusedHandler(std::function<void(const QString& refused)> handler);

    // The message Enter sends the dialog (wParam = the box's id, lParam = CtrlEvent_Clicked);
    // 0: Enter does nothing here. Default 2010, the dialogs' OK.
    void SetEnterMessage(unsigned message) { m_nEnterMessage = message; }
    unsigned EnterMessage() const { return m_nEnterMessage; }

    // Replaces the text with the caret at the end.
    void SetTextAtEnd(const QString& text);
    // Puts the focus in the box with the caret at the end.
    void TakeFocus();
    // The number the box holds (0 when it holds none).
    qint64 Number() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void GiveFocusToDialog();

    CDlgBase* m_dialog;
    unsigned m_nID;
    bool m_bDigitsOnly = false;
    unsigned m_nEnterMessage = 2010;
    std::function<void(const QString&)> m_onRefused;
};

// The edit box font: "Tahoma" of int(g_uiScale x 100 / g_dpiFactor) tenths of a point.
QFont EditBoxFont();
