#pragma once

#include "ui/ui_rect.h"

#include <cstdint>

class CDlgBase;
class CVScrollBar;

// What a list of rows offers the scroller that moves it: its rows, how many fit, which one is on top.
class ScrollableRows {
public:
    virtual ~ScrollableRows() = default;
    virtual int RowCount() const = 0;
    virtual int VisibleRowCount() const = 0;
    virtual int FirstVisibleRow() const = 0;
    // Stores the new top row (already kept within range by the scroller).
    virtual void SetFirstVisibleRow(int row) = 0;
    // The list's rectangle in client pixels: the wheel scrolls it over this and over the bar.
    virtual CRect ListRect() const = 0;
};

// Connects a row list to its vertical scroll bar on a dialog. The bar's arrows scroll one row and its
// track one page; dragging the thumb scrolls with it and goes on when the pointer leaves the bar; the
// wheel over the list or the bar scrolls three rows a notch; EnsureVisible brings a row into view.
// The scroller takes over the bar's notifications (message = the bar's id) and adds a mouse hook to
// the dialog; it must not outlive the dialog, the list or the bar.
class CRowScroller {
public:
    static constexpr int kRowsPerNotch = 3;
    static constexpr int kWheelNotch = 120;

    CRowScroller(CDlgBase& dialog, ScrollableRows& list, CVScrollBar& bar);
    ~CRowScroller();
    CRowScroller(const CRowScroller&) = delete;
    CRowScroller& operator=(const CRowScroller&) = delete;

    // After the rows changed: keeps the top row in range and sets the bar from the list.
    void Sync();
    void ScrollTo(int firstRow);
    void ScrollBy(int rows);
    // Scrolls as little as needed for row to be fully visible.
    void EnsureVisible(int row);
    // The highest top row: the last row then sits at the bottom.
    int MaxFirstRow() const;

private:
    void OnBar(uintptr_t part, intptr_t event);
    void OnWheel(int delta);
    void Repaint();

    CDlgBase& m_dialog;
    ScrollableRows& m_list;
    CVScrollBar& m_bar;
    int m_hookId = 0;
    int m_wheelRemainder = 0;
};
