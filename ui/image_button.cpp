/*
 * A skinned button that paints either a strip or separate normal and hover pictures under its
 * caption, and can report moves.
 */
#include "ui/image_button.h"

CImageButton::CImageButton(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                           uint32_t format, bool shown, bool visible, bool disabled)
    : CSkinnedButton(parent, id, rect, text, format, shown, visible, disabled) {}

int CImageButton::OnMouseMove(unsigned flags, int x, int y) {
    const int changed = CSkinnedButton::OnMouseMove(flags, x, y);
    // The move notification leaves the return value alone, which is the base class's.
    if (m_nID == kHoverMoveId && !m_bDisabled && m_rect.Contains(x, y))
        Notify(0, CtrlEvent_HoverMove);
    return changed;
}

void CImageButton::Draw(QPainter& dc, const CRect&) {
    const SkinImage& strip = m_images[kSlotStrip];
    if (!strip.IsNull())
        DrawLook(dc, m_nState, 3);
    else
        (m_nState == kStateNormal ? m_images[kSlotNormal] : m_images[kSlotHover]).Draw(dc, m_rect);
    DrawCaption(dc, m_strText, StateColor(m_nState));
}
