/*
 * Keys reach the box through a filter: Enter becomes a message to the dialog, a refused character
 * goes to a handler, and the rest falls through to QLineEdit. A validator covers text that does
 * not come from a key, such as a paste. Losing the enabled or visible state passes the focus back
 * to the dialog.
 */
#include "ui/edit_box.h"

#include "ui/control_base.h"
#include "ui/dlg_base.h"
#include "ui/ui_metrics.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace {

// The skins' dark look: panel ground, light text, accent border while focused.
const char* const kEditStyle = "QLineEdit { background: #21252B; color: #F2F4F7; border: 1px solid #414853;"
                               " selection-background-color: #35A0DE; selection-color: #FFFFFF;"
                               " padding: 0px 2px; }"
                               "QLineEdit:focus { border-color: #35A0DE; }"
                               "QLineEdit:disabled { color: #6E7580; background: #1B1E23; }";

// A typed character the digits-only mode refuses: printable and not 0-9. Control characters
// (Backspace, Enter, Ctrl shortcuts) are editing keys, not text.
bool RefusedByDigitsOnly(const QString& text) {
    // One refused character refuses the whole text; an empty text, as arrow keys give, passes.
    for (const QChar c : text) {
        if (c.isPrint() && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return true;
    }
    return false;
}

} // namespace

QFont EditBoxFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    // Truncated to whole tenths: scale 2 at DPI factor 1.5 gives 133, so 13.3 points. A factor of
    // zero or less counts as 1.
    const int tenths = static_cast<int>(g_uiScale * 100 / (g_dpiFactor > 0 ? g_dpiFactor : 1.0f));
    font.setPointSizeF(tenths / 10.0);
    return font;
}

CEditBox::CEditBox(CDlgBase* dialog, unsigned id, const CRect& rect)
    : QLineEdit(dialog), m_dialog(dialog), m_nID(id) {
    setFont(EditBoxFont());
    setStyleSheet(QString::fromLatin1(kEditStyle));
    setFocusPolicy(Qt::StrongFocus);
    SetRect(rect);
    // A child added to a window already on screen stays hidden until shown.
    show();
}

void CEditBox::SetRect(const CRect& rect) {
    setGeometry(rect.ToQRect());
}

void CEditBox::SetDigitsOnly(bool digitsOnly) {
    m_bDigitsOnly = digitsOnly;
    // Pasted text is held to digits as well.
    setValidator(digitsOnly
                     ? new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this)
                     : nullptr);
}

void CEditBox::SetRefusedHandler(std::function<void(const QString&)> handler) {
    m_onRefused = std::move(handler);
}

void CEditBox::SetTextAtEnd(const QString& text) {
    setText(text);
    end(false);
}

void CEditBox::TakeFocus() {
    setFocus(Qt::OtherFocusReason);
    end(false);
}

qint64 CEditBox::Number() const {
    bool ok = false;
    // Empty text, and a value too large for 64 bits, fail to convert and give 0.
    const qint64 value = text().toLongLong(&ok);
    return ok ? value : 0;
}

void CEditBox::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_nEnterMessage != 0) {
        event->accept();
        // The handler runs inside this call and may delete the dialog with this box, so no member
        // is touched afterwards.
        m_dialog->SendMessage(m_nEnterMessage, m_nID, CtrlEvent_Clicked);
        return;
    }
    if (m_bDigitsOnly && RefusedByDigitsOnly(event->text())) {
        event->accept();
        if (m_onRefused)
            m_onRefused(event->text());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CEditBox::GiveFocusToDialog() {
    // Without the focus check, hiding an idle box would take the focus from another one.
    if (hasFocus() && m_dialog)
        m_dialog->setFocus(Qt::OtherFocusReason);
}

void CEditBox::changeEvent(QEvent* event) {
    // This event also arrives on enabling, when the focus must stay put.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        GiveFocusToDialog();
    QLineEdit::changeEvent(event);
}

void CEditBox::hideEvent(QHideEvent* event) {
    GiveFocusToDialog();
    QLineEdit::hideEvent(event);
}
