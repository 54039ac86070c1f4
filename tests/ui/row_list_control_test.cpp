// The shared row list: which row a point hits, what the mouse reports, what a row draws.
#include "test_dialog.h"
#include "ui/row_list_control.h"
#include "ui/row_scroller.h"
#include "ui/vscroll_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Both the list's control id and the message number under which the dialog records its mouse
// reports.
constexpr unsigned kListId = 2040;

// Plain text rows; every hook leaves a line in the log.
class LoggedRows : public CRowListControl {
public:
    LoggedRows(CDlgBase* parent, const CRect& rect)
        : CRowListControl(parent, kListId, rect, {}, true, true, false) {}
    void SetRows(int count) { SetRowCount(count); }
    std::vector<std::string> log;
    // Handed back by UpdateRows; while it is false the selection band is not painted.
    bool drawn = true;

protected:
    ListRow ShownRow(int row) const override { return {QStringLiteral("row %1").arg(row)}; }
    bool UpdateRows() override { return drawn; }
    // Stores the row itself, because SelectedRow() and the painted band depend on m_nSelected.
    void SelectRowAt(int row) override {
        m_nSelected = row;
        log.push_back("select " + std::to_string(row));
    }
    void OnRowPressed(int row, int x) override {
        log.push_back("pressed " + std::to_string(row) + " at " + std::to_string(x));
    }
    // Gives 1 for odd rows and 0 for even ones, so a test can see OnLButtonDblClk pass the result
    // on.
    int OnRowDoubleClicked(int row) override {
        log.push_back("double " + std::to_string(row));
        return row % 2;
    }
};

struct RowList : ::testing::Test {
    // Both pointers stand before dialog so that their null initialisers have run before its lambda
    // can assign them.
    LoggedRows* list = nullptr;
    CVScrollBar* bar = nullptr;
    TestDialog dialog{[this](TestDialog& d) {
        list = d.Create<LoggedRows>(0, CRect{10, 10, 150, 110});
        bar = d.Create<CVScrollBar>(0, 2041, CRect{150, 10, 162, 110});
    }};

    void SetUp() override {
        // Has to come before SetRows, since list is null until the lambda has created the
        // controls.
        dialog.OnInitDialog();
        dialog.Record({kListId});
        list->SetRows(12);
    }
};

TEST_F(RowList, RowsFollowTheFirstVisibleRowWithinRange) {
    // The list is 100 high and a row 20, so five rows fit.
    EXPECT_EQ(list->VisibleRowCount(), 5);
    EXPECT_EQ(list->RowAt(20, 35), 1);
    list->SetFirstVisibleRow(100);
    // Clamped to 12 - 5 = 7, which puts the last row at the bottom.
    EXPECT_EQ(list->FirstVisibleRow(), 7);
    // (35 - 10) / 20 gives the second visible row, and 7 + 1 = 8.
    EXPECT_EQ(list->RowAt(20, 35), 8);
    EXPECT_EQ(list->RowRect(8), (CRect{10, 30, 150, 50}));
    EXPECT_EQ(list->RowAt(200, 35), -1);
    list->SetRows(3);
    // Three rows fit without scrolling, so the shorter list pulls the first row back from 7 to 0.
    EXPECT_EQ(list->FirstVisibleRow(), 0);
    EXPECT_EQ(list->RowAt(20, 95), -1); // below the last row
}

TEST_F(RowList, MouseSelectsAndReportsOnlyOnRows) {
    EXPECT_EQ(list->OnLButtonDown(0, 40, 35), 1);
    EXPECT_EQ(list->SelectedRow(), 1);
    EXPECT_EQ(list->OnLButtonDblClk(0, 40, 35), 1);
    // Row 2 makes the hook return 0, yet the double click is still reported to the dialog.
    EXPECT_EQ(list->OnLButtonDblClk(0, 40, 55), 0);
    // A right click selects its row, here (75 - 10) / 20 = 3, but does not call the pressed hook.
    ASSERT_EQ(list->OnRButtonUp(0, 41, 75), 1);
    EXPECT_EQ(list->log,
              (std::vector<std::string>{"select 1", "pressed 1 at 40", "double 1", "double 2", "select 3"}));
    ASSERT_EQ(dialog.received.size(), 4u);
    EXPECT_EQ(dialog.received[0], (Received{kListId, 0, CtrlEvent_Clicked}));
    EXPECT_EQ(dialog.received[1], (Received{kListId, 0, CtrlEvent_DoubleClicked}));
    EXPECT_EQ(dialog.received[2], (Received{kListId, 0, CtrlEvent_DoubleClicked}));
    EXPECT_EQ(dialog.received[3].lParam, CtrlEvent_RightClicked);
    // For a right click wParam holds the address of the point, in the same coordinates as the
    // call.
    EXPECT_EQ(*reinterpret_cast<const QPoint*>(dialog.received[3].wParam), QPoint(41, 75));

    // Off the rows, or disabled, the list takes nothing.
    list->log.clear();
    dialog.received.clear();
    EXPECT_EQ(list->OnLButtonDown(0, 200, 35), 0);
    list->SetRows(2);
    EXPECT_EQ(list->OnRButtonUp(0, 40, 95), 0);
    // y = 15 lies on row 0, so it is the disabled state alone that refuses these clicks.
    list->SetDisabled(true);
    EXPECT_EQ(list->OnLButtonDown(0, 40, 15), 0);
    EXPECT_EQ(list->OnLButtonDblClk(0, 40, 15), 0);
    EXPECT_EQ(list->OnRButtonUp(0, 40, 15), 0);
    EXPECT_TRUE(list->log.empty());
    EXPECT_TRUE(dialog.received.empty());
}

TEST_F(RowList, SelectedRowIsDrawnOnTheSelectionBand) {
    // y = 55 selects row 2, drawn from 50 to 70; the pixel at 52 is inside it and the one at 32 is
    // in row 1.
    list->OnLButtonDown(0, 40, 55);
    const QImage shown = dialog.Render();
    EXPECT_EQ(shown.pixelColor(12, 52), QColor(0x1E, 0x3A, 0x4A));
    EXPECT_NE(shown.pixelColor(12, 32), QColor(0x1E, 0x3A, 0x4A));
    list->drawn = false;
    EXPECT_NE(dialog.Render().pixelColor(12, 52), QColor(0x1E, 0x3A, 0x4A));
}

TEST_F(RowList, ScrollerMovesTheListItself) {
    CRowScroller scroller(dialog, *list, *bar);
    EXPECT_EQ(scroller.MaxFirstRow(), 7);
    scroller.EnsureVisible(9);
    // Row 9 becomes the last of five visible rows: 9 - 5 + 1 = 5.
    EXPECT_EQ(list->FirstVisibleRow(), 5);
    EXPECT_EQ(list->RowAt(20, 15), 5);
}

} // namespace
