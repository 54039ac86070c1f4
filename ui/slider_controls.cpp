/*
 * Lets the user pick a whole-number step with the mouse, on a horizontal track with stops or on a
 * vertical bar filled from the bottom. The horizontal slider turns its rectangle into stop
 * positions, and its thumb, hit area and nearest-stop search rest on them, so they are rebuilt
 * when the rectangle changes. The vertical bars work out their fill from value and step count at
 * each paint, and one of them also turns a pointer row back into a value. Mouse handlers update
 * state and value before they call Notify, so whoever is notified reads the new ones. The closing
 * methods report the value range and the point where a click picks a value.
 */
#include "ui/slider_controls.h"

#include "ui/ui_metrics.h"

#include <QPainter>

#include <algorithm>
#include <utility>

// Above scale 1, 35 becomes 34, and a height of 1 becomes 0, which the bar's Draw treats as no
// fill.
int EvenFillHeight(int height) {
    if (g_uiScale > 1.0f && height % 2 != 0)
        return height - 1;
    return height;
}

// --- horizontal slider ---------------------------------------------------------------------------

CSliderControl::CSliderControl(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                               int stops, int leftMargin, int rightMargin, bool shown, bool visible,
                               bool disabled)
    : CSkinnedButton(parent, id, rect, text, DT_LEFT, shown, visible, disabled), m_nLeftMargin(leftMargin),
      m_nRightMargin(rightMargin) {
    // At least one stop is kept, so m_stops[m_nIndex], front() and back() are valid even for a
    // count of zero or less.
    m_stops.resize(std::max(stops, 1));
    BuildStops();
}

// For a rectangle from 10 to 210 with margins of 10 and 5 stops, the span is 180 and the stops are
// 20, 65, 110, 155 and 200.
void CSliderControl::BuildStops() {
    const int n = static_cast<int>(m_stops.size());
    const int first = m_rect.left + m_nLeftMargin;
    const int span = m_rect.Width() - m_nLeftMargin - m_nRightMargin;
    m_stops[0] = first;
    // Multiplying before dividing keeps each stop's rounding below one pixel instead of adding it
    // up along the track.
    for (int i = 1; i < n - 1; ++i)
        m_stops[i] = i * span / (n - 1) + first;
    if (n > 1)
        m_stops[n - 1] = m_rect.right - m_nRightMargin;
    UpdateThumbRect();
}

// Stops are absolute positions, so a moved or resized slider needs new ones; the chosen index
// stays.
void CSliderControl::SetRect(int left, int top, int right, int bottom) {
    CSkinnedButton::SetRect(left, top, right, bottom);
    BuildStops();
}

// This is the area where a press starts a drag, set by the margins and not by the picture: a stop
// at 65 with margins of 10 gives 55 to 75. It must follow a change of index or stops; during a
// drag it waits for the release.
void CSliderControl::UpdateThumbRect() {
    const int p = m_stops[m_nIndex];
    m_thumbRect = {p - m_nLeftMargin, m_rect.top, p + m_nRightMargin, m_rect.bottom};
}

// The slider has no use for the button looks, so the normal slot holds the thumb and the pressed
// slot the fill.
bool CSliderControl::LoadThumb(const QString& relativeName) {
    return LoadImageFile(kSlotNormal, relativeName);
}

bool CSliderControl::LoadFill(const QString& relativeName) {
    return LoadImageFile(kSlotPressed, relativeName);
}

CRect CSliderControl::ThumbDrawRect() const {
    const SkinImage& thumb = m_images[kSlotNormal];
    const int width = Scaled(thumb.Width());
    const int height = Scaled(thumb.Height());
    int left = m_stops[m_nIndex] - m_nLeftMargin;
    // While dragged, the thumb's left edge follows the pointer instead of a stop. On a track from
    // 10 to 210 with a 24 pixel thumb, a pointer at 205 gives 186. The inner max keeps the clamp
    // bounds in order when the thumb is wider than the track.
    if (m_bDragging)
        left = std::clamp(m_nDragX, m_rect.left, std::max(m_rect.left, m_rect.right - width));
    const int top = m_rect.top + (m_rect.Height() - height) / 2;
    return {left, top, left + width, top + height};
}

CRect CSliderControl::PaintRect() const {
    // The thumb at either end of its travel, centred on the track.
    const SkinImage& thumb = m_images[kSlotNormal];
    const int width = Scaled(thumb.Width());
    const int height = Scaled(thumb.Height());
    // A 24 pixel thumb on a 10 pixel track starts 7 pixels above it and ends 7 below, so the
    // rectangle grows on both sides.
    const int top = m_rect.top + (m_rect.Height() - height) / 2;
    return {std::min(m_rect.left, m_stops.front() - m_nLeftMargin), std::min(m_rect.top, top),
            std::max(m_rect.right, m_stops.back() - m_nLeftMargin + width),
            std::max(m_rect.bottom, top + height)};
}

// Neither repaints nor notifies; a caller that needs either does it itself, as PickValue does.
void CSliderControl::SetIndex(int index) {
    m_nIndex = std::clamp(index, 0, StopCount() - 1);
    UpdateThumbRect();
}

// Sends the value and then the click, even when the index was already chosen. A disabled slider
// refuses.
bool CSliderControl::PickValue(int index) {
    if (m_bDisabled || StopCount() == 0)
        return false;
    SetIndex(index);
    m_nLastSent = m_nIndex;
    Invalidate(false);
    Notify(static_cast<uintptr_t>(m_nIndex), CtrlEvent_ValueChanged);
    Notify(0, CtrlEvent_Clicked);
    return true;
}

int CSliderControl::NearestStop(int x) const {
    const int n = StopCount();
    for (int i = 0; i < n - 1; ++i) {
        // The halfway point belongs to the right-hand stop: between 20 and 65 it is 42, so 41
        // picks the first and 42 the second.
        if (x < (m_stops[i] + m_stops[i + 1]) / 2)
            return i;
    }
    return n - 1;
}

// m_nDragX keeps the exact position for drawing while m_nIndex takes the nearest stop, so the
// thumb glides although the reported value moves in steps.
int CSliderControl::DragTo(int x) {
    if (!m_bDragging)
        return 0;
    m_nDragX = std::clamp(x, m_rect.left, m_rect.right);
    m_nIndex = NearestStop(m_nDragX);
    m_nLastSent = m_nIndex;
    // Dialogs call this from their own mouse moves too, so the thumb repaints itself.
    Invalidate(false);
    Notify(static_cast<uintptr_t>(m_nIndex), CtrlEvent_ValueChanged);
    return 1;
}

int CSliderControl::OnMouseMove(unsigned, int x, int y) {
    if (m_bDisabled)
        return 0;
    // Handled before the inside test, so a drag goes on when the pointer leaves the rectangle.
    if (m_bDragging && (m_nState == kStateHover || m_nState == kStatePressed))
        return DragTo(x);
    const int before = m_nState;
    const bool inside = m_rect.Contains(x, y);
    m_nState = inside ? kStateHover : kStateNormal;
    if (!inside)
        m_bDragging = false;
    return m_nState != before;
}

int CSliderControl::OnLButtonDown(unsigned, int x, int y) {
    if (m_bDisabled || !m_rect.Contains(x, y))
        return 0;
    m_nState = kStatePressed;
    // A press beside the thumb starts no drag and leaves the index alone; the release then moves
    // it to the nearest stop.
    m_bDragging = m_thumbRect.Contains(x, y);
    // ThumbDrawRect uses this position as soon as the drag flag is set, so it cannot wait for the
    // first move.
    m_nDragX = x;
    Notify(0, CtrlEvent_Pressed);
    return 1;
}

int CSliderControl::OnLButtonUp(unsigned, int x, int y) {
    if (m_bDisabled)
        return 0;
    // The flag is cleared before Notify, so IsDragging() is already false for the receiver.
    const bool dragged = std::exchange(m_bDragging, false);
    const bool inside = m_rect.Contains(x, y);
    if (!inside && !dragged) {
        // A press on the track taken back outside it.
        m_nState = kStateNormal;
        return 1;
    }
    // A drag ends where the thumb was left, inside the slider or not, and reports that stop.
    m_nState = inside ? kStateHover : kStateNormal;
    // A drag released at 300 on a track ending at 210 counts as 210 and picks the last stop.
    m_nIndex = NearestStop(std::clamp(x, m_rect.left, m_rect.right));
    UpdateThumbRect();
    Notify(0, CtrlEvent_Clicked);
    return 1;
}

void CSliderControl::Draw(QPainter& dc, const CRect&) {
    const CRect thumbRect = ThumbDrawRect();
    const SkinImage& fill = m_images[kSlotPressed];
    // The fill ends under the middle of the thumb, which is drawn afterwards and covers the edge.
    const int fillRight = std::clamp((thumbRect.left + thumbRect.right) / 2, m_rect.left, m_rect.right);
    if (!fill.IsNull() && fillRight > m_rect.left && m_rect.Width() > 0) {
        // The picture is uncovered, not squeezed: with a 160 pixel wide fill and 50 of 200 track
        // pixels filled, its first 40 columns are used. At least one column is kept, since an
        // empty source part draws nothing.
        const int sourceWidth = std::max(1, fill.Width() * (fillRight - m_rect.left) / m_rect.Width());
        fill.Draw(dc, {m_rect.left, m_rect.top, fillRight, m_rect.bottom},
                  QRect(0, 0, sourceWidth, fill.Height()));
    }
    m_images[kSlotNormal].Draw(dc, thumbRect);
}

// --- vertical level bars -------------------------------------------------------------------------

CLevelBarControl::CLevelBarControl(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                                   int steps, bool shown, bool visible, bool disabled)
    : CSkinnedButton(parent, id, rect, text, DT_LEFT, shown, visible, disabled), m_nSteps(steps) {}

bool CLevelBarControl::LoadBarImages(const QString& background, const QString& fill) {
    // Both loads run before the results are combined, so a missing background does not keep the
    // fill from loading.
    const bool a = LoadImageFile(kSlotNormal, background);
    const bool b = LoadImageFile(kSlotPressed, fill);
    return a && b;
}

int CLevelBarControl::FillHeight() const {
    if (m_nSteps <= 0)
        return 0;
    // SetValue stores its argument unchecked, so the range is applied here. With height 100 and 5
    // steps, value 0 fills 20 and value 2 fills 60.
    const int value = std::clamp(m_nValue, 0, m_nSteps - 1);
    return EvenFillHeight(m_rect.Height() * (value + 1) / m_nSteps);
}

void CLevelBarControl::Draw(QPainter& dc, const CRect&) {
    // Both pictures keep their width times the scale (at most the rectangle's) and span the
    // rectangle's height, so a bar shorter than its pictures stays inside its rectangle.
    const SkinImage& background = m_images[kSlotNormal];
    if (!background.IsNull()) {
        const int width = std::min(m_rect.Width(), Scaled(background.Width()));
        background.Draw(dc, {m_rect.left, m_rect.top, m_rect.left + width, m_rect.bottom});
    }
    const SkinImage& fill = m_images[kSlotPressed];
    const int height = FillHeight();
    if (fill.IsNull() || height <= 0 || m_rect.Height() <= 0)
        return;
    // Takes the matching bottom rows of the picture: for a 50 pixel tall fill in a bar of 100 with
    // 60 filled, that is 30 rows starting at row 20.
    const int sourceHeight = std::clamp(fill.Height() * height / m_rect.Height(), 1, fill.Height());
    const int width = std::min(m_rect.Width(), Scaled(fill.Width()));
    fill.Draw(dc, {m_rect.left, m_rect.bottom - height, m_rect.left + width, m_rect.bottom},
              QRect(0, fill.Height() - sourceHeight, fill.Width(), sourceHeight));
}

CVerticalSliderControl::CVerticalSliderControl(CDlgBase* parent, unsigned id, const CRect& rect,
                                               const QString& text, int steps, int topMargin,
                                               int bottomMargin, bool shown, bool visible, bool disabled)
    : CLevelBarControl(parent, id, rect, text, steps, shown, visible, disabled), m_nTopMargin(topMargin),
      m_nBottomMargin(bottomMargin) {}

int CVerticalSliderControl::ValueFromY(int y) const {
    const int height = m_rect.Height();
    if (height <= 0)
        return 0;
    const int clamped = std::clamp(y, m_rect.top, m_rect.bottom);
    // Rows count upwards from the bottom. With top 0, bottom 100 and 5 steps, row 99 gives 0, row
    // 79 gives 1 and row 0 gives 4. Without the 1 taken off, row 0 would give 5, one past the last
    // step; at the bottom edge itself nothing is taken off, which keeps the result from going
    // below 0.
    return (m_rect.bottom - (clamped != m_rect.bottom ? 1 : 0) - clamped) * m_nSteps / height;
}

int CVerticalSliderControl::OnLButtonDown(unsigned, int x, int y) {
    if (m_bDisabled || !m_rect.Contains(x, y))
        return 0;
    m_nState = kStatePressed;
    // A press anywhere in the bar starts a drag and sets the value at once, but the notification
    // does not carry it.
    m_bDragging = true;
    m_nValue = ValueFromY(y);
    Notify(0, CtrlEvent_Pressed);
    return 1;
}

int CVerticalSliderControl::OnMouseMove(unsigned, int x, int y) {
    if (m_bDisabled)
        return 0;
    // Checked before hover, so the value follows the pointer outside the bar too, held at its ends
    // by ValueFromY. Each move is reported, changed or not.
    if (m_bDragging) {
        m_nValue = ValueFromY(y);
        Notify(static_cast<uintptr_t>(m_nValue), CtrlEvent_ValueChanged);
        return 1;
    }
    const int before = m_nState;
    m_nState = m_rect.Contains(x, y) ? kStateHover : kStateNormal;
    return m_nState != before;
}

// The value stays as the last press or move left it. A release outside keeps it too but sends no
// click.
int CVerticalSliderControl::OnLButtonUp(unsigned, int x, int y) {
    if (m_bDisabled)
        return 0;
    m_bDragging = false;
    const bool inside = m_rect.Contains(x, y);
    m_nState = inside ? kStateHover : kStateNormal;
    if (inside)
        Notify(0, CtrlEvent_Clicked);
    return 1;
}

CDPIValueShowControl::CDPIValueShowControl(CDlgBase* parent, unsigned id, const CRect& rect,
                                           const QString& text, int steps, bool shown, bool visible,
                                           bool disabled)
    : CLevelBarControl(parent, id, rect, text, steps, shown, visible, disabled) {}

// Neither takes a value from the pointer nor sends a press notification. It returns 0 although the
// state changes, and the bar's Draw does not depend on the state.
int CDPIValueShowControl::OnLButtonDown(unsigned, int x, int y) {
    if (m_bDisabled || !m_rect.Contains(x, y))
        return 0;
    m_nState = kStatePressed;
    return 0;
}

int CDPIValueShowControl::OnLButtonUp(unsigned, int x, int y) {
    if (m_bDisabled)
        return 0;
    const bool inside = m_rect.Contains(x, y);
    m_nState = inside ? kStateHover : kStateNormal;
    if (inside)
        Notify(0, CtrlEvent_Clicked);
    return 0;
}

// --- what the control tells the keyboard and a screen reader ---------------------------------

std::optional<ControlRange> CSliderControl::Range() const {
    return ControlRange{m_nIndex, 0, std::max(0, StopCount() - 1)};
}

// A click at this point leads NearestStop back to the same index, provided neighbouring stops lie
// at least two pixels apart.
std::optional<QPoint> CSliderControl::PointOfValue(int value) const {
    if (value < 0 || value >= StopCount())
        return std::nullopt;
    return QPoint(m_stops[size_t(value)], (m_rect.top + m_rect.bottom) / 2);
}

QPoint CSliderControl::ClickPoint() const {
    return PointOfValue(m_nIndex).value_or(CControlBase::ClickPoint());
}

std::optional<ControlRange> CLevelBarControl::Range() const {
    return ControlRange{m_nValue, 0, std::max(0, m_nSteps - 1)};
}

std::optional<QPoint> CVerticalSliderControl::PointOfValue(int value) const {
    // The middle of the rows that pick the value.
    int first = -1;
    int last = -1;
    // Asking ValueFromY for each row keeps both directions in step despite rounding. With rows 0
    // to 99 and 5 steps, value 1 covers rows 60 to 79 and gives row 69.
    for (int y = m_rect.top; y < m_rect.bottom; ++y) {
        if (ValueFromY(y) != value)
            continue;
        if (first < 0)
            first = y;
        last = y;
    }
    // With more steps than rows, some values have no row of their own, and a value out of range
    // has none either.
    if (first < 0)
        return std::nullopt;
    return QPoint((m_rect.left + m_rect.right) / 2, (first + last) / 2);
}

// Falls back to the base class's point when no row picks the current value.
QPoint CVerticalSliderControl::ClickPoint() const {
    return PointOfValue(m_nValue).value_or(CControlBase::ClickPoint());
}
