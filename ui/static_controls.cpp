/*
 * Draws three controls that start disabled: a stretched picture, a text label and a proportional
 * bar. The base classes keep the rectangle, and each Draw paints into it from the object's current
 * fields. For the bar, LoadImages supplies the two pictures, while Draw and FillRect clamp the
 * same value and maximum, so picture and geometry agree.
 */
#include "ui/static_controls.h"

#include "ui/ui_metrics.h"

#include <QPainter>

CStaticImage::CStaticImage(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text, bool shown,
                           bool visible)
    : CSkinnedButton(parent, id, rect, text, DT_LEFT, shown, visible, true) {}

void CStaticImage::Draw(QPainter& dc, const CRect&) {
    m_images[kSlotNormal].Draw(dc, m_rect);
}

CStaticText::CStaticText(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                         ColorRefValue color, uint32_t format, bool shown, bool visible)
    : CControlBase(parent, id, rect, text, shown, visible, true), m_color(color), m_nFormat(format) {}

// Setting the text already shown returns before Invalidate, so repeated updates cost no repaint.
void CStaticText::SetDisplayText(const QString& text) {
    if (text == m_displayText)
        return;
    m_displayText = text;
    Invalidate(true);
}

void CStaticText::Draw(QPainter& dc, const CRect&) {
    DrawControlText(dc, m_font, m_rect, m_displayText, m_color, m_nFormat | DT_WORD_ELLIPSIS | DT_VCENTER);
}

CStaticProgressBar::CStaticProgressBar(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                                       bool shown, bool visible)
    : CControlBase(parent, id, rect, text, shown, visible, true) {}

bool CStaticProgressBar::LoadImages(const QString& background, const QString& fill) {
    // Both loads run before the results are combined; joining the calls with && would skip the
    // fill picture whenever the background failed.
    const bool a = m_background.Load(background);
    const bool b = m_fill.Load(fill);
    return a && b;
}

void CStaticProgressBar::FreeImages() {
    m_background.Free();
    m_fill.Free();
}

CRect CStaticProgressBar::FillRect() const {
    // A zero or negative value or maximum yields a zero-width rectangle at the left edge, which
    // also keeps the division below from a zero divisor.
    if (m_nMaximum <= 0 || m_nValue <= 0)
        return {m_rect.left, m_rect.top, m_rect.left, m_rect.bottom};
    const int value = std::min(m_nValue, m_nMaximum);
    // The 64-bit product cannot overflow before the division. Value 30 of 100 on a bar 250 wide
    // covers 75 pixels; value 150 is clamped to 100 and covers all 250.
    return {m_rect.left, m_rect.top, m_rect.left + int(int64_t(value) * m_rect.Width() / m_nMaximum),
            m_rect.bottom};
}

void CStaticProgressBar::Draw(QPainter& dc, const CRect&) {
    m_background.Draw(dc, m_rect);
    if (m_fill.IsNull() || m_nMaximum <= 0 || m_nValue <= 0)
        return;
    // The fill picture's share of its width, stretched over the same share of the bar, so that a full
    // bar is filled to its end whatever the picture's width.
    const int value = std::min(m_nValue, m_nMaximum);
    // Rounds down: 25 of 100 on a picture 8 wide takes 2 columns, while 10 of 100 takes 0 and
    // draws no fill.
    const int sourceWidth = int(int64_t(value) * m_fill.Width() / m_nMaximum);
    const CRect dst = FillRect();
    if (sourceWidth <= 0 || dst.Width() <= 0)
        return;
    m_fill.Draw(dc, dst, QRect(0, 0, sourceWidth, m_fill.Height()));
}
