/*
 * Keeps a row list and its scroll bar in step. Arrow, track and wheel input ends in ScrollTo,
 * which clamps the top row, stores it in the list and calls Sync to update the bar and repaint. A
 * thumb drag goes the other way: the bar's position sets the list, and the bar is left alone until
 * the drag ends. The list holds the top row; the scroller itself keeps only the wheel remainder
 * and its hook id.
 */
#include "ui/row_scroller.h"

#include "ui/control_base.h"
#include "ui/dlg_base.h"
#include "ui/vscroll_bar.h"

#include <algorithm>

CRowScroller::CRowScroller(CDlgBase& dialog, ScrollableRows& list, CVScrollBar& bar)
    : m_dialog(dialog), m_list(list), m_bar(bar) {
    m_dialog.MapMessage(m_bar.ID(), [this](uintptr_t wParam, intptr_t lParam) {
        OnBar(wParam, lParam);
        return 0;
    });
    // Takes the wheel only over the list or the bar and returns true for it; every other message
    // gets false, also when it moved the thumb.
    m_hookId = m_dialog.InputHooks().AddMouseHook([this](const MouseMessage& mouse) {
        if (mouse.kind == MouseMessage::Wheel) {
            if (!m_list.ListRect().Contains(mouse.point) && !m_bar.GetRect().Contains(mouse.point))
                return false;
            OnWheel(mouse.wheelDelta);
            return true;
        }
        // The dialog routes moves only inside the pressed control; a thumb drag follows the pointer
        // anywhere until the button is released.
        if (mouse.kind == MouseMessage::Move && m_bar.IsDragging() &&
            !m_bar.GetRect().Contains(mouse.point)) {
            if (m_bar.DragTo(mouse.point.y()))
                m_dialog.InvalidateRect(m_bar.GetRect());
        }
        return false;
    });
    Sync();
}

CRowScroller::~CRowScroller() {
    // Both callbacks captured this, so they must be gone before the object is.
    m_dialog.InputHooks().RemoveHook(m_hookId);
    m_dialog.MapMessage(m_bar.ID(), nullptr);
}

int CRowScroller::MaxFirstRow() const {
    return std::max(0, m_list.RowCount() - m_list.VisibleRowCount());
}

void CRowScroller::Sync() {
    const int first = std::clamp(m_list.FirstVisibleRow(), 0, MaxFirstRow());
    if (first != m_list.FirstVisibleRow())
        m_list.SetFirstVisibleRow(first);
    // During a drag the bar is not set, or the thumb would jump from the pointer to the nearest
    // row position.
    if (!m_bar.IsDragging())
        m_bar.SetScrollInfo(first, m_list.VisibleRowCount(), m_list.RowCount());
    Repaint();
}

void CRowScroller::ScrollTo(int firstRow) {
    const int first = std::clamp(firstRow, 0, MaxFirstRow());
    if (first != m_list.FirstVisibleRow())
        m_list.SetFirstVisibleRow(first);
    Sync();
}

void CRowScroller::ScrollBy(int rows) {
    ScrollTo(m_list.FirstVisibleRow() + rows);
}

void CRowScroller::EnsureVisible(int row) {
    if (row < 0 || row >= m_list.RowCount())
        return;
    const int first = m_list.FirstVisibleRow();
    // At least 1, so that in a list too low for a row the target itself becomes the top row.
    const int visible = std::max(1, m_list.VisibleRowCount());
    if (row < first)
        ScrollTo(row);
    else if (row >= first + visible)
        ScrollTo(row - visible + 1);
    else
        Sync();
}

void CRowScroller::OnBar(uintptr_t part, intptr_t event) {
    // A page is at least one row, so a click on the track still moves a very low list.
    const int page = std::max(1, m_list.VisibleRowCount());
    if (event == CtrlEvent_Pressed) {
        switch (part) {
        case CVScrollBar::kPartUp:
            ScrollBy(-1);
            break;
        case CVScrollBar::kPartDown:
            ScrollBy(1);
            break;
        case CVScrollBar::kPartPageUp:
            ScrollBy(-page);
            break;
        case CVScrollBar::kPartPageDown:
            ScrollBy(page);
            break;
        default: // the thumb: dragging starts
            break;
        }
    } else if (event == CtrlEvent_ValueChanged) {
        // The thumb moved: the list follows; the thumb stays where the pointer put it.
        const int first = std::clamp(m_bar.Position(), 0, MaxFirstRow());
        if (first != m_list.FirstVisibleRow())
            m_list.SetFirstVisibleRow(first);
        Repaint();
    } else if (event == CtrlEvent_Clicked) {
        // The drag ended: the thumb settles on the list's position.
        Sync();
    }
}

void CRowScroller::OnWheel(int delta) {
    // Small deltas add up until they make a notch: three of 50 give 150, which scrolls one notch
    // and leaves 30. Division truncates toward zero, so the other direction works alike.
    m_wheelRemainder += delta;
    const int notches = m_wheelRemainder / kWheelNotch;
    m_wheelRemainder -= notches * kWheelNotch;
    if (notches != 0)
        ScrollBy(-notches * kRowsPerNotch);
}

void CRowScroller::Repaint() {
    m_dialog.InvalidateRect(m_list.ListRect());
    m_dialog.InvalidateRect(m_bar.GetRect());
}
