/*
 * Two buttons that show a colour: one paints only its swatch rectangle, the other a picture with
 * the colour filled inside it. The second marks selection through the picture and reports double
 * clicks through Notify.
 */
#include "ui/color_select_buttons.h"

#include "ui/ui_metrics.h"

#include <QPainter>

CColorSelectButton::CColorSelectButton(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                                       const CRect& swatch, bool shown, bool visible, bool disabled)
    : CSkinnedButton(parent, id, rect, text, DT_LEFT, shown, visible, disabled), m_swatch(swatch) {}

void CColorSelectButton::Draw(QPainter& dc, const CRect&) {
    dc.fillRect(m_swatch.ToQRect(), FromColorRef(m_color));
}

void CColorSelectButton::SetRect(int left, int top, int right, int bottom) {
    // The offsets come from the old m_rect, so they are taken before the base class gets the new
    // position. Moving left from 10 to 25 shifts the swatch by 15; its size stays the same even if
    // the button's changes.
    const int dx = left - m_rect.left;
    const int dy = top - m_rect.top;
    CSkinnedButton::SetRect(left, top, right, bottom);
    m_swatch = {m_swatch.left + dx, m_swatch.top + dy, m_swatch.right + dx, m_swatch.bottom + dy};
}

CColorSelectCheckButton::CColorSelectCheckButton(CDlgBase* parent, unsigned id, const CRect& rect,
                                                 const QString& text, const CRect& swatch, bool shown,
                                                 bool visible, bool disabled)
    : CSkinnedButton(parent, id, rect, text, DT_LEFT, shown, visible, disabled), m_swatch(swatch) {}

void CColorSelectCheckButton::Draw(QPainter& dc, const CRect&) {
    const SkinImage& strip = m_images[kSlotStrip];
    if (!strip.IsNull())
        DrawLook(dc, m_bSelected ? 1 : 0, 2);
    else
        (m_bSelected ? m_images[kSlotPressed] : m_images[kSlotNormal]).Draw(dc, m_rect);
    // The inset leaves the picture's rim visible around the colour, and that rim is what shows the
    // selection.
    const int inset = Scaled(3);
    dc.fillRect(m_rect.Inset(inset, inset).ToQRect(), FromColorRef(m_color));
}

int CColorSelectCheckButton::OnLButtonDblClk(unsigned, int x, int y) {
    if (!m_bDisabled && m_rect.Contains(x, y))
        Notify(0, CtrlEvent_DoubleClicked);
    return 0;
}
