/*
 * Gives windowless controls their default behaviour: they reach the screen and their owner only
 * through m_hParent, by invalidating an area of the dialog or sending it a message. Without a
 * parent, both do nothing. The mouse handlers here report no change, so a derived class overrides
 * just those it needs.
 */
#include "ui/control_base.h"

#include "ui/dlg_base.h"
#include "ui/ui_metrics.h"

CControlBase::CControlBase(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text, bool shown,
                           bool visible, bool disabled)
    : m_nID(id), m_rect(rect), m_bShown(shown), m_bVisible(visible), m_bDisabled(disabled), m_strText(text),
      m_hParent(parent), m_font(MakeUiFont()) {}

CControlBase::~CControlBase() = default;

// Only stores the rectangle; neither the old nor the new area is invalidated, so repainting is up
// to the caller.
void CControlBase::SetRect(int left, int top, int right, int bottom) {
    m_rect = {left, top, right, bottom};
}

void CControlBase::SetDisabled(bool disabled) {
    if (disabled == m_bDisabled)
        return;
    m_bDisabled = disabled;
    Invalidate(true);
}

void CControlBase::SetText(const QString& text) {
    if (text == m_strText)
        return;
    m_strText = text;
    Invalidate(true);
}

int CControlBase::OnMouseMove(unsigned, int, int) {
    return 0;
}
int CControlBase::OnLButtonDown(unsigned, int, int) {
    return 0;
}
int CControlBase::OnLButtonUp(unsigned, int, int) {
    return 0;
}
int CControlBase::OnRButtonUp(unsigned, int, int) {
    return 0;
}
int CControlBase::OnLButtonDblClk(unsigned, int, int) {
    return 0;
}

QString CControlBase::AccessibleName() const {
    if (m_accessibleName.isEmpty())
        return Caption();
    // A name "Level %1" with the argument "3" reads "Level 3". With an empty argument the name is
    // returned as it stands.
    return m_accessibleArgument.isEmpty() ? m_accessibleName : m_accessibleName.arg(m_accessibleArgument);
}

QPoint CControlBase::ClickPoint() const {
    return {(m_rect.left + m_rect.right) / 2, (m_rect.top + m_rect.bottom) / 2};
}

void CControlBase::SetFont(int height, const QString& face) {
    m_font = MakeUiFont(height, face);
}

intptr_t CControlBase::Notify(uintptr_t wParam, intptr_t event) const {
    return NotifyAs(m_nID, wParam, event);
}

intptr_t CControlBase::NotifyAs(unsigned message, uintptr_t wParam, intptr_t event) const {
    return m_hParent ? m_hParent->SendMessage(message, wParam, event) : 0;
}

void CControlBase::Invalidate(bool erase) const {
    // PaintRect is virtual, so parts drawn outside m_rect are repainted too.
    if (m_hParent)
        m_hParent->InvalidateRect(PaintRect(), erase);
}
