/*
 * Turns mouse events on a combo box's button into a look and into notifications for the dialog.
 * The handlers move m_nState between normal, hover and pressed and return nonzero when it changed;
 * Draw() combines that state with the open and locked flags. The open flag is not changed here: it
 * comes in through SetOpen() and also decides whether leaving the button is reported.
 */
#include "ui/combo_button.h"

CComboButton::CComboButton(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                           unsigned comboMessage, uint32_t format, bool shown, bool visible, bool disabled)
    : CSkinnedButton(parent, id, rect, text, format, shown, visible, disabled),
      m_nComboMessage(comboMessage) {}

void CComboButton::SetSelectedText(const QString& text) {
    m_selectedText = text;
    Invalidate(true);
}

int CComboButton::OnMouseMove(unsigned, int x, int y) {
    // While pressed, moves change nothing; the release then settles the state as hover or normal.
    if (m_bDisabled || m_nState == kStatePressed)
        return 0;
    const int before = m_nState;
    const bool inside = m_rect.Contains(x, y);
    m_nState = inside ? kStateHover : kStateNormal;
    if (inside) {
        m_bInside = true;
        // Each move inside counts, not just the entry, so the first five moves are reported and
        // the sixth is silent.
        if (m_nHoverCount < kMaxHoverEnters) {
            ++m_nHoverCount;
            NotifyAs(m_nComboMessage, m_nID, CtrlEvent_HoverEnter);
        }
    } else if (m_bInside) {
        m_bInside = false;
        // Leaving while open keeps the count: if all five reports were used, coming back sends
        // none until the pointer has left a closed combo.
        if (!m_bOpen) {
            m_nHoverCount = 0;
            NotifyAs(m_nComboMessage, m_nID, CtrlEvent_HoverLeave);
        }
    }
    return m_nState != before;
}

int CComboButton::OnLButtonDown(unsigned, int x, int y) {
    if (m_bDisabled || !m_rect.Contains(x, y))
        return 0;
    const int before = m_nState;
    m_nState = kStatePressed;
    // A locked combo still changes its look but sends neither the press nor the click.
    if (!m_bLocked)
        Notify(0, CtrlEvent_Pressed);
    return m_nState != before;
}

int CComboButton::OnLButtonUp(unsigned, int x, int y) {
    if (m_bDisabled)
        return 0;
    const int before = m_nState;
    if (!m_rect.Contains(x, y)) {
        m_nState = kStateNormal;
        return m_nState != before;
    }
    m_nState = kStateHover;
    if (!m_bLocked)
        NotifyAs(m_nComboMessage, m_nID, CtrlEvent_Clicked);
    return m_nState != before;
}

void CComboButton::Draw(QPainter& dc, const CRect&) {
    const QString caption = m_bDisableLook ? QStringLiteral("Disable") : m_selectedText;
    ColorRefValue color = kTextGrey;
    const SkinImage& strip = m_images[kSlotStrip];
    if (!strip.IsNull()) {
        // The strip holds five cells side by side: 0 to 2 follow the state, 3 is locked, 4 is
        // locked while hovered or pressed. An open, unlocked combo shows cell 1 whatever its
        // state. With a strip 500 wide, a locked and hovered combo is drawn from x = 400.
        const int cellWidth = strip.Width() / 5;
        int cell;
        if (m_bLocked) {
            cell = m_nState != kStateNormal ? 4 : 3;
            color = kTextWhite;
        } else {
            cell = m_bOpen ? 1 : m_nState;
            color = cell == 0 ? kTextGrey : kTextWhite;
        }
        strip.Draw(dc, m_rect, QRect(cell * cellWidth, 0, cellWidth, strip.Height()));
    } else if (m_bOpen || m_nState != kStateNormal) {
        // Without a strip, two pictures have to do: open, hovered and pressed share one, and
        // locking has no look of its own.
        m_images[kSlotHover].Draw(dc, m_rect);
        color = kTextWhite;
    } else {
        m_images[kSlotNormal].Draw(dc, m_rect);
    }
    DrawCaption(dc, caption, color);
}

// --- what the control tells the keyboard and a screen reader ---------------------------------

ControlStates CComboButton::States() const {
    return {.expandable = true, .expanded = m_bOpen};
}
