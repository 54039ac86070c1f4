/*
 * Implements a vertical scroll bar with an arrow at each end and a draggable thumb on the track
 * between them. Position, page and range are turned into a thumb rectangle whenever they or the
 * control's rectangle change; dragging goes the other way, from pixels to a position. Presses on
 * the arrows or the free track only notify which part was hit and leave the position alone.
 */
#include "ui/vscroll_bar.h"

#include "ui/control_text.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr ColorRefValue kTrackColor = 0x2A2522;
constexpr ColorRefValue kThumbColor = 0x5A524C;
constexpr ColorRefValue kThumbHoverColor = kAccentColor;
} // namespace

CVScrollBar::CVScrollBar(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text, bool shown,
                         bool visible, bool disabled)
    : CControlBase(parent, id, rect, text, shown, visible, disabled) {
    LayoutThumb();
}

void CVScrollBar::LoadDefaultImages() {
    m_up.Load(ResourceImageName(188));
    m_down.Load(ResourceImageName(187));
}

void CVScrollBar::FreeImages() {
    m_up.Free();
    m_down.Free();
}

int CVScrollBar::ArrowHeight() const {
    // Arrows are square until the bar gets too short: 20 wide and 30 high gives two arrows of 15
    // and a track of length 0.
    return std::min(m_rect.Width(), m_rect.Height() / 2);
}

CRect CVScrollBar::UpArrowRect() const {
    return {m_rect.left, m_rect.top, m_rect.right, m_rect.top + ArrowHeight()};
}

CRect CVScrollBar::DownArrowRect() const {
    return {m_rect.left, m_rect.bottom - ArrowHeight(), m_rect.right, m_rect.bottom};
}

int CVScrollBar::TrackTop() const {
    return m_rect.top + ArrowHeight();
}

int CVScrollBar::TrackLength() const {
    return std::max(0, m_rect.Height() - 2 * ArrowHeight());
}

void CVScrollBar::SetRect(int left, int top, int right, int bottom) {
    CControlBase::SetRect(left, top, right, bottom);
    LayoutThumb();
}

void CVScrollBar::SetScrollInfo(int position, int page, int range) {
    m_nPosition = position;
    m_nPage = page;
    m_nRange = range;
    LayoutThumb();
}

void CVScrollBar::LayoutThumb() {
    const int top = TrackTop();
    const int length = TrackLength();
    // Without a range there is nothing to divide by, so the thumb fills the whole track.
    if (m_nRange <= 0) {
        m_thumbRect = {m_rect.left, top, m_rect.right, top + length};
        return;
    }
    // With range 200, page 50, position 100 and a track of 120 pixels, the thumb starts 60 pixels
    // down and is 30 high.
    const int offset = static_cast<int>(std::lround(double(m_nPosition) / m_nRange * length));
    const int size = static_cast<int>(std::lround(double(m_nPage) / m_nRange * length));
    // The top is clamped first because it is the lower bound for the bottom; the thumb stays on
    // the track even if position plus page exceeds the range.
    const int thumbTop = std::clamp(top + offset, top, top + length);
    const int thumbBottom = std::clamp(thumbTop + size, thumbTop, top + length);
    m_thumbRect = {m_rect.left, thumbTop, m_rect.right, thumbBottom};
}

bool CVScrollBar::DragTo(int y) {
    if (!m_bDragging)
        return false;
    const int top = TrackTop();
    const int length = TrackLength();
    const int height = m_thumbRect.Height();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const int thumbTop = std::clamp(y - m_nDragOffset, top, std::max(top, top + length - height));
    const bool moved = thumbTop != m_thumbRect.top;
    // The thumb follows the pointer by pixels and is not laid out again from the position, so it
    // moves smoothly even when one position spans many pixels.
    m_thumbRect = {m_rect.left, thumbTop, m_rect.right, thumbTop + height};
    // The divisor stays above zero even for an empty track. With range 200 and length 120, a thumb
    // 60 pixels down gives 12000 / 121 = 99.
    const int position = (thumbTop - top) * m_nRange / (length + 1);
    if (position != m_nPosition) {
        m_nPosition = position;
        Notify(0, CtrlEvent_ValueChanged);
    }
    // Reports thumb movement, which can happen without a change of position.
    return moved;
}

int CVScrollBar::OnMouseMove(unsigned, int x, int y) {
    if (m_bDisabled)
        return 0;
    // While dragging, x is ignored and the hover flags keep their values, so the pointer may leave
    // the bar sideways.
    if (m_bDragging) {
        DragTo(y);
        return 1;
    }
    const bool up = UpArrowRect().Contains(x, y);
    const bool down = DownArrowRect().Contains(x, y);
    const bool thumb = m_thumbRect.Contains(x, y);
    const bool changed = up != m_bHoverUp || down != m_bHoverDown || thumb != m_bHoverThumb;
    m_bHoverUp = up;
    m_bHoverDown = down;
    m_bHoverThumb = thumb;
    return changed;
}

int CVScrollBar::OnLButtonDown(unsigned, int x, int y) {
    if (m_bDisabled || !m_rect.Contains(x, y))
        return 0;
    uintptr_t part;
    if (UpArrowRect().Contains(x, y)) {
        part = kPartUp;
    } else if (DownArrowRect().Contains(x, y)) {
        part = kPartDown;
    } else if (m_thumbRect.Contains(x, y)) {
        part = kPartThumb;
        m_bDragging = true;
        // Remembers where the thumb was gripped: pressed 5 pixels below its top, it keeps that
        // distance and does not jump to the pointer.
        m_nDragOffset = y - m_thumbRect.top;
    } else {
        // Only the track is left here, so being above the thumb's top or not decides the paging
        // direction.
        part = y < m_thumbRect.top ? kPartPageUp : kPartPageDown;
    }
    Notify(part, CtrlEvent_Pressed);
    return 1;
}

int CVScrollBar::OnLButtonUp(unsigned, int x, int y) {
    if (m_bDisabled)
        return 0;
    const bool wasDragging = m_bDragging;
    // The drag ends wherever the button is released, and before the notification goes out; the
    // click itself is reported only inside the bar.
    m_bDragging = false;
    if (m_rect.Contains(x, y))
        Notify(0, CtrlEvent_Clicked);
    return wasDragging ? 1 : 0;
}

void CVScrollBar::Draw(QPainter& dc, const CRect&) {
    dc.fillRect(m_rect.ToQRect(), FromColorRef(kTrackColor));
    // The thumb keeps its hover colour during a drag even when the pointer is no longer over it.
    dc.fillRect(m_thumbRect.Inset(1, 0).ToQRect(),
                FromColorRef(m_bHoverThumb || m_bDragging ? kThumbHoverColor : kThumbColor));
    m_up.Draw(dc, UpArrowRect());
    m_down.Draw(dc, DownArrowRect());
}
