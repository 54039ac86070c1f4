// A row list connected to its scroll bar: arrows, track, thumb drag (also outside the bar), wheel, and
// bringing a row into view.
#include "test_dialog.h"
#include "ui/row_scroller.h"
#include "ui/vscroll_bar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Thirty rows of 20 design pixels in a list five rows high.
class TestRows : public CControlBase, public ScrollableRows {
public:
    TestRows(CDlgBase* parent, unsigned id, const CRect& rect)
        : CControlBase(parent, id, rect, {}, true, true, false) {}
    void Draw(QPainter&, const CRect&) override {}
    int RowCount() const override { return rows; }
    int VisibleRowCount() const override {
        return static_cast<int>(m_rect.Height() / (20 * g_uiScale) + 0.5);
    }
    int FirstVisibleRow() const override { return first; }
    void SetFirstVisibleRow(int row) override { first = row; }
    CRect ListRect() const override { return m_rect; }
    int rows = 30;
    int first = 0;
};

struct ScrollingList : ::testing::Test {
    TestRows* list = nullptr;
    CVScrollBar* bar = nullptr;
    TestDialog dialog{[this](TestDialog& d) {
        list = d.Create<TestRows>(0, 2020, CRect{10, 10, 150, 110});
        bar = d.Create<CVScrollBar>(0, 2030, CRect{150, 10, 162, 110});
    }};
    std::unique_ptr<CRowScroller> scroller;

    void SetUp() override {
        dialog.OnInitDialog();
        scroller = std::make_unique<CRowScroller>(dialog, *list, *bar);
        dialog.show();
        QApplication::processEvents();
    }
    void TearDown() override { scroller.reset(); }

    void SendMouse(QEvent::Type type, QPoint point) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease
                                          ? Qt::NoButton
                                          : Qt::MouseButtons(heldLeft ? Qt::LeftButton : Qt::NoButton);
        QMouseEvent event(type, QPointF(point), QPointF(dialog.mapToGlobal(point)), button, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(dialog.windowHandle(), &event);
    }
    void SendWheel(QPoint point, int delta) {
        QWheelEvent event(QPointF(point), QPointF(dialog.mapToGlobal(point)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(dialog.windowHandle(), &event);
    }
    // The thumb's top as the bar lays it out for a position.
    int ThumbTopFor(int position) const {
        return bar->TrackTop() + static_cast<int>(std::lround(double(position) / 30 * bar->TrackLength()));
    }
    bool heldLeft = false;
};

TEST_F(ScrollingList, ArrowsAndTrackScrollWithinRange) {
    EXPECT_EQ(scroller->MaxFirstRow(), 25);
    const CRect up = bar->UpArrowRect();
    const CRect down = bar->DownArrowRect();
    dialog.Click(down.left + 2, down.top + 2);
    EXPECT_EQ(list->first, 1);
    EXPECT_EQ(bar->Position(), 1);
    dialog.Click(up.left + 2, up.top + 2);
    dialog.Click(up.left + 2, up.top + 2);
    EXPECT_EQ(list->first, 0);
    // Below the thumb: a page down.
    dialog.Click(down.left + 2, down.top - 3);
    EXPECT_EQ(list->first, 5);
    EXPECT_EQ(bar->ThumbRect().top, ThumbTopFor(5));
    for (int i = 0; i < 10; ++i)
        dialog.Click(down.left + 2, down.top - 3);
    EXPECT_EQ(list->first, 25);
    EXPECT_EQ(bar->Position(), 25);
}

TEST_F(ScrollingList, ThumbDragGoesOnOutsideTheBar) {
    const CRect thumb = bar->ThumbRect();
    const QPoint grip(thumb.left + 3, thumb.top + 2);
    SendMouse(QEvent::MouseMove, grip);
    heldLeft = true;
    SendMouse(QEvent::MouseButtonPress, grip);
    ASSERT_TRUE(bar->IsDragging());
    // Far to the left of the bar, half-way down the track.
    const int y = bar->TrackTop() + bar->TrackLength() / 2;
    SendMouse(QEvent::MouseMove, QPoint(60, y + 2));
    EXPECT_GT(list->first, 10);
    EXPECT_EQ(list->first, bar->Position());
    const int middle = list->first;
    // Below the window: the end of the list.
    SendMouse(QEvent::MouseMove, QPoint(60, 290));
    EXPECT_GT(list->first, middle);
    heldLeft = false;
    SendMouse(QEvent::MouseButtonRelease, QPoint(60, 290));
    EXPECT_FALSE(bar->IsDragging());
    const int after = list->first;
    SendMouse(QEvent::MouseMove, QPoint(60, 20));
    EXPECT_EQ(list->first, after);
}

TEST_F(ScrollingList, WheelOverTheListOrTheBarScrollsThreeRowsANotch) {
    SendWheel(QPoint(50, 50), -120); // towards the user: down
    EXPECT_EQ(list->first, 3);
    SendWheel(QPoint(155, 50), -240);
    EXPECT_EQ(list->first, 9);
    // Half notches add up.
    SendWheel(QPoint(50, 50), 60);
    EXPECT_EQ(list->first, 9);
    SendWheel(QPoint(50, 50), 60);
    EXPECT_EQ(list->first, 6);
    EXPECT_EQ(bar->Position(), 6);
    // Elsewhere on the dialog the wheel does nothing to the list.
    SendWheel(QPoint(300, 200), -120);
    EXPECT_EQ(list->first, 6);
    SendWheel(QPoint(50, 50), 1200);
    EXPECT_EQ(list->first, 0);
}

TEST_F(ScrollingList, EnsureVisibleScrollsAsLittleAsNeeded) {
    scroller->EnsureVisible(20);
    EXPECT_EQ(list->first, 16); // row 20 at the bottom of five
    scroller->EnsureVisible(18);
    EXPECT_EQ(list->first, 16);
    scroller->EnsureVisible(3);
    EXPECT_EQ(list->first, 3);
    EXPECT_EQ(bar->Position(), 3);
    scroller->EnsureVisible(29);
    EXPECT_EQ(list->first, 25);
    // Fewer rows than before: the top row comes back into range.
    list->rows = 8;
    scroller->Sync();
    EXPECT_EQ(list->first, 3);
    list->rows = 2;
    scroller->Sync();
    EXPECT_EQ(list->first, 0);
}

} // namespace
