/*
 * Implements the mouse states, picture choice and caption that the button family shares. The mouse
 * handlers move m_nState between normal, hover and pressed and return nonzero when the look
 * changed; derived classes hook in through ClickAction and SendClicked.
 */
#include "ui/skinned_button.h"

#include <QPainter>

CSkinnedButton::CSkinnedButton(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                               uint32_t format, bool shown, bool visible, bool disabled)
    : CControlBase(parent, id, rect, text, shown, visible, disabled), m_nFormat(format) {}

bool CSkinnedButton::LoadImageFile(int slot, const QString& relativeName) {
    if (slot < 0 || slot >= kButtonSlotCount)
        return false;
    return m_images[slot].Load(relativeName);
}

void CSkinnedButton::FreeImages() {
    for (SkinImage& image : m_images)
        image.Free();
}

int CSkinnedButton::OnMouseMove(unsigned, int x, int y) {
    // A pressed button ignores moves, so it keeps its pressed state until the release, even with
    // the pointer outside.
    if (m_bDisabled || m_nState == kStatePressed)
        return 0;
    const int before = m_nState;
    m_nState = m_rect.Contains(x, y) ? kStateHover : kStateNormal;
    return m_nState != before;
}

int CSkinnedButton::OnLButtonDown(unsigned, int x, int y) {
    if (m_bDisabled || !m_rect.Contains(x, y))
        return 0;
    const int before = m_nState;
    m_nState = kStatePressed;
    Notify(0, CtrlEvent_Pressed);
    return m_nState != before;
}

int CSkinnedButton::OnLButtonUp(unsigned, int x, int y) {
    if (m_bDisabled)
        return 0;
    const int before = m_nState;
    if (m_rect.Contains(x, y)) {
        m_nState = kStateHover;
        // The action runs before the notification, so a handler sees its result.
        const bool changed = ClickAction();
        SendClicked();
        return changed || m_nState != before;
    }
    m_nState = kStateNormal;
    return m_nState != before;
}

// A loaded strip takes precedence over the separate pictures. A strip 160 wide with 4 cells has
// cells of 40, so look 2 starts at x = 80. Without a strip, a look outside 0..3 draws nothing.
void CSkinnedButton::DrawLook(QPainter& dc, int look, int cellCount) const {
    const SkinImage& strip = m_images[kSlotStrip];
    if (!strip.IsNull() && cellCount > 0) {
        const int cellWidth = strip.Width() / cellCount;
        strip.Draw(dc, m_rect, QRect(look * cellWidth, 0, cellWidth, strip.Height()));
        return;
    }
    static constexpr int kSlotOfLook[] = {kSlotNormal, kSlotHover, kSlotPressed, kSlotPressedHover};
    if (look >= 0 && look < 4)
        m_images[kSlotOfLook[look]].Draw(dc, m_rect);
}

CRect CSkinnedButton::TextRect() const {
    return {m_rect.left + m_nTextMarginLeft, m_rect.top, m_rect.right - m_nTextMarginRight, m_rect.bottom};
}

void CSkinnedButton::DrawCaption(QPainter& dc, const QString& text, ColorRefValue color) const {
    // The caption is forced onto one vertically centred line and shortened with an ellipsis;
    // m_nFormat adds the alignment.
    DrawControlText(dc, m_font, TextRect(), text, color,
                    m_nFormat | DT_WORD_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
}

ColorRefValue CSkinnedButton::StateColor(int look) {
    return look == kStatePressed ? kTextYellow : look == kStateHover ? kTextWhite : kTextGrey;
}
