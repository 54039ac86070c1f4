/*
 * A button whose checked flag flips in ClickAction and selects the picture, caption and text
 * colour in Draw, as well as the state reported to screen readers.
 */
#include "ui/check_button.h"

CCheckButton::CCheckButton(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                           uint32_t format, bool shown, bool visible, bool disabled)
    : CSkinnedButton(parent, id, rect, text, format, shown, visible, disabled) {}

void CCheckButton::SetCaptions(const QString& unchecked, const QString& checked) {
    m_uncheckedCaption = unchecked;
    m_checkedCaption = checked;
}

bool CCheckButton::ClickAction() {
    m_bChecked = !m_bChecked;
    return true;
}

void CCheckButton::Draw(QPainter& dc, const CRect&) {
    const int look = LookIndex();
    DrawLook(dc, look, 3);
    // Look 2 also covers a button that is merely held down, so the checked caption and colour
    // appear before the click has toggled the flag.
    const QString& caption = look == 2 ? m_checkedCaption : m_uncheckedCaption;
    if (!caption.isEmpty())
        m_strText = caption;
    const ColorRefValue colors[] = {kTextGrey, kTextWhite, m_checkedColor};
    DrawCaption(dc, m_strText, colors[look]);
}

ControlStates CCheckButton::States() const {
    // A header opens its section: it reads as expanded rather than checked.
    if (Role() == ControlRole::Header)
        return {.expandable = true, .expanded = m_bChecked};
    return {.checkable = true, .checked = m_bChecked};
}
