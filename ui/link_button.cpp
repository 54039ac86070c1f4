/*
 * A skinned button that shows either its strip picture or a coloured caption, and turns mouse
 * moves into enter and leave notifications.
 */
#include "ui/link_button.h"

CLinkButton::CLinkButton(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                         uint32_t format, const QString& stripImage, bool shown, bool visible, bool disabled)
    : CSkinnedButton(parent, id, rect, text, format, shown, visible, disabled) {
    if (!stripImage.isEmpty())
        LoadImageFile(kSlotStrip, stripImage);
}

int CLinkButton::OnMouseMove(unsigned flags, int x, int y) {
    const int changed = CSkinnedButton::OnMouseMove(flags, x, y);
    // While disabled, m_bInside keeps its last value; the first move after enabling reports any
    // difference.
    if (m_bDisabled)
        return changed;
    const bool inside = m_rect.Contains(x, y);
    if (inside != m_bInside) {
        // Stored before notifying, so a move handled during the notification does not report the
        // same crossing twice.
        m_bInside = inside;
        Notify(0, inside ? CtrlEvent_HoverEnter : CtrlEvent_HoverLeave);
    }
    return changed;
}

void CLinkButton::Draw(QPainter& dc, const CRect&) {
    if (!m_images[kSlotStrip].IsNull()) {
        DrawLook(dc, m_nState, 3);
        return;
    }
    DrawCaption(dc, m_strText, StateColor(m_nState));
}
