#pragma once

#include "ui/control_base.h"
#include "ui/row_scroller.h"

#include <QPoint>

class SkinImage;

// How a row list shows one row: an optional icon, then the text.
struct ListRow {
    QString text;
    const SkinImage* icon = nullptr; // none: the text starts where the icon would
    int indent = 0;                  // design pixels from the list's left edge to the icon
    int iconGap = 0;                 // design pixels between the icon and the text
};

// A list of rows 20 design pixels high with a first visible row and a selected row, which a
// CRowScroller moves. It draws each row as its subclass describes it (selection band, icon, text) and
// reports the mouse: a press on a row selects it and notifies a click, a double click notifies a
// double click, a right-button release selects the row and notifies a right click with the address
// of the client point. Presses outside the rows, and any press while disabled, are left alone.
class CRowListControl : public CControlBase, public ScrollableRows {
public:
    static constexpr int kRowDesignHeight = 20;
    static constexpr int kIconDesign = 16;

    CRowListControl(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text, bool shown,
                    bool visible, bool disabled);

    int RowCount() const override { return m_nRowCount; }
    // Rows that fit: height / row height, rounded to the nearest integer.
    int VisibleRowCount() const override;
    int FirstVisibleRow() const override { return m_nFirstRow; }
    void SetFirstVisibleRow(int row) override;
    CRect ListRect() const override { return m_rect; }
    int SelectedRow() const { return m_nSelected; }
    // The row under a client point, -1 when none.
    int RowAt(int x, int y) const;
    CRect RowRect(int row) const;

    // What a screen reader sees: a list whose items are the rows in view.
    ControlRole DefaultRole() const override { return ControlRole::List; }
    int ItemCount() const override { return m_nRowCount; }
    QString ItemText(int row) const override;
    CRect ItemRect(int row) const override;
    int SelectedItem() const override { return m_nSelected; }

    void Draw(QPainter& dc, const CRect& clip) override;
    int OnLButtonDown(unsigned flags, int x, int y) override;
    int OnLButtonDblClk(unsigned flags, int x, int y) override;
    int OnRButtonUp(unsigned flags, int x, int y) override;
    // A right-button release inside the list but on no row notifies a right click too (the point
    // lies on no row), so that a list without rows still has its menu.
    void SetMenuBesideRows(bool on) { m_bMenuBesideRows = on; }
    // The client point of the last right click.
    QPoint RightClickPoint() const { return m_clickPoint; }

protected:
    void SetRowCount(int count);
    // What row (0 <= row < RowCount()) shows.
    virtual ListRow ShownRow(int row) const = 0;
    // Called before drawing: brings the rows up to date; false draws nothing.
    virtual bool UpdateRows() { return true; }
    // Makes row the selected row.
    virtual void SelectRowAt(int row) = 0;
    // After a press selected row; x is the press's client x.
    virtual void OnRowPressed(int, int) {}
    // A double click on row, before the notification; returns what the mouse handler returns.
    virtual int OnRowDoubleClicked(int) { return 0; }

    int m_nRowCount = 0;
    int m_nFirstRow = 0;
    int m_nSelected = -1;

private:
    void DrawRowBackground(QPainter& dc, int row) const;

    QPoint m_clickPoint;
    bool m_bMenuBesideRows = false;
};
