/*
 * Checks how a dialog hands mouse input to its controls, and how it handles messages, timers and
 * its place in the table of open dialogs. A move picks the hot control, a press goes to that
 * control and holds it, and a release goes back to the pressed one; the tests follow this through
 * probe controls that count their calls. Most routing tests therefore move before they press, or
 * use Click, which does both and then releases. The table g_openDialogs is shared by the whole
 * process, so the tests that read it empty it first.
 */
#include "test_dialog.h"
#include "ui/check_button.h"
#include "ui/ui_globals.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// A control that counts the mouse calls it gets and always reports a changed look.
class ProbeControl : public CControlBase {
public:
    ProbeControl(CDlgBase* parent, unsigned id, const CRect& rect)
        : CControlBase(parent, id, rect, {}, true, true, false) {}
    void Draw(QPainter&, const CRect&) override { ++draws; }
    int OnMouseMove(unsigned, int, int) override { return ++moves, 1; }
    int OnLButtonDown(unsigned, int, int) override { return ++downs, 1; }
    // The release is counted wherever it happens, but Clicked is sent just for one inside the
    // rectangle. This lets a test tell a release that arrived from one that became a click.
    int OnLButtonUp(unsigned, int x, int y) override {
        ++ups;
        if (m_rect.Contains(x, y))
            Notify(0, CtrlEvent_Clicked);
        return 1;
    }
    int OnRButtonUp(unsigned, int, int) override { return ++rightUps, 1; }
    int OnLButtonDblClk(unsigned, int, int) override { return ++doubles, 1; }
    // Answers 0, unlike the mouse calls above, which answer 1 after counting.
    int ReleasePress(int) override { return ++releases, 0; }
    int draws = 0, moves = 0, downs = 0, ups = 0, rightUps = 0, doubles = 0, releases = 0;
};

// Sample points used below: (20,20) is on low alone, (80,80) on low and high, (150,150) on high
// alone, (220,20) on other and (300,250) on none.
struct RoutingFixture : ::testing::Test {
    ProbeControl* low = nullptr;  // layer 0, (10,10)-(110,110)
    ProbeControl* high = nullptr; // layer 3, overlapping (60,60)-(160,160)
    ProbeControl* other = nullptr;
    // The dialog is declared after the pointers, so their nullptr initialisers are done before its
    // lambda can fill them.
    TestDialog dialog{[this](TestDialog& d) {
        low = d.Create<ProbeControl>(0, 100, CRect{10, 10, 110, 110});
        high = d.Create<ProbeControl>(3, 101, CRect{60, 60, 160, 160});
        other = d.Create<ProbeControl>(0, 102, CRect{200, 10, 260, 60});
    }};
    void SetUp() override {
        dialog.EnsureControlsCreated();
        dialog.Record({100, 101, 102});
    }
};

TEST_F(RoutingFixture, LaterControlInLayerOrderBecomesHot) {
    dialog.Move(80, 80);
    // Both low and high contain the point; high wins because layer 3 comes after layer 0.
    EXPECT_EQ(dialog.HotControl(), high);
    // Every routable control hears the move, not only the winner.
    EXPECT_EQ(low->moves, 1);
    EXPECT_EQ(other->moves, 1);
    dialog.Move(20, 20);
    EXPECT_EQ(dialog.HotControl(), low);
    dialog.Move(300, 250);
    EXPECT_EQ(dialog.HotControl(), nullptr);
}

TEST_F(RoutingFixture, HiddenOrNonHitTestControlsAreSkipped) {
    high->SetVisible(false);
    dialog.Move(80, 80);
    EXPECT_EQ(dialog.HotControl(), low);
    // Clears the hot control. Otherwise low would still be hot from the first half and the last
    // check would prove nothing.
    dialog.Move(300, 250);
    high->SetVisible(true);
    high->SetHitTest(false);
    dialog.Move(80, 80);
    EXPECT_EQ(dialog.HotControl(), low);
    // The count covers the whole test, so neither the hidden nor the non-hit-test state let a move
    // through.
    EXPECT_EQ(high->moves, 0);
}

TEST_F(RoutingFixture, PressOutsideEveryControlDragsAndPressesNothing) {
    dialog.Move(300, 250);
    dialog.Press(300, 250);
    // A press on empty ground starts dragging the dialog instead of pressing something.
    EXPECT_EQ(dialog.dragCount, 1);
    EXPECT_FALSE(dialog.IsPressed());
    EXPECT_EQ(dialog.PressedControl(), nullptr);
    EXPECT_EQ(dialog.PressedRect(), CRect::None());
    EXPECT_EQ(low->downs + high->downs + other->downs, 0);
}

TEST_F(RoutingFixture, PressGoesToHotControlAndFreezesHover) {
    dialog.Move(20, 20);
    dialog.Press(20, 20);
    EXPECT_TRUE(dialog.IsPressed());
    EXPECT_TRUE(dialog.IsCaptured());
    EXPECT_EQ(dialog.PressedControl(), low);
    EXPECT_EQ(low->downs, 1);
    // Moving onto another control while pressed changes nothing.
    dialog.Move(220, 20);
    EXPECT_EQ(dialog.HotControl(), low);
    // The one move counted is the first, sent before the press; the move over this control while
    // low is pressed does not reach it.
    EXPECT_EQ(other->moves, 1);
}

TEST_F(RoutingFixture, ReleaseOutsidePressedControlSendsNoClickAndClearsHot) {
    dialog.Move(20, 20);
    dialog.Press(20, 20);
    dialog.Release(300, 250);
    // The release reaches the pressed control although the mouse is elsewhere, so that the control
    // can end its pressed state; whether it is a click is the control's own decision.
    EXPECT_EQ(low->ups, 1);
    EXPECT_TRUE(dialog.EventsOf(100).empty());
    EXPECT_EQ(dialog.HotControl(), nullptr);
    EXPECT_EQ(dialog.LastMouse(), QPoint(-1, -1));
    EXPECT_FALSE(dialog.IsPressed());
    EXPECT_FALSE(dialog.IsCaptured());
}

TEST_F(RoutingFixture, ReleaseInsideClicksOnceAndKeepsHot) {
    dialog.Click(20, 20);
    EXPECT_EQ(dialog.EventsOf(100), std::vector<intptr_t>{CtrlEvent_Clicked});
    EXPECT_EQ(dialog.HotControl(), low);
    EXPECT_EQ(dialog.LastMouse(), QPoint(20, 20));
    // The rectangle is cleared by the release, while PressedControl outlasts it, as the next test
    // shows.
    EXPECT_EQ(dialog.PressedRect(), CRect::None());
}

TEST_F(RoutingFixture, PressedControlIsReleasedByNextPressElsewhereOrByClosingAPopup) {
    dialog.Click(20, 20);
    EXPECT_EQ(dialog.PressedControl(), low);
    dialog.Click(220, 20);
    // The next press on another control is what lets the earlier one go, once.
    EXPECT_EQ(low->releases, 1);
    EXPECT_EQ(dialog.PressedControl(), other);
    // Closing an empty slot does nothing; the pressed control survives while it is hot.
    dialog.ClosePopup(0);
    EXPECT_EQ(other->releases, 0);
}

TEST_F(RoutingFixture, DoubleClickGoesToHotControlAndRightReleaseOnlyOverLayerZero) {
    dialog.Move(20, 20);
    EXPECT_TRUE(dialog.HandleLButtonDblClk(MK_LBUTTON, QPoint(20, 20)));
    EXPECT_EQ(low->doubles, 1);
    EXPECT_TRUE(dialog.IsDoubleClicked());
    dialog.HandleRButtonUp(0, QPoint(20, 20));
    EXPECT_EQ(low->rightUps, 1);
    // The high control lies in layer 3; where it does not overlap a layer-0 control, right release is not
    // routed.
    dialog.Move(150, 150);
    // This has to hold first: with no hot control, the missing right release below would say
    // nothing about layers.
    ASSERT_EQ(dialog.HotControl(), high);
    dialog.HandleRButtonUp(0, QPoint(150, 150));
    EXPECT_EQ(high->rightUps, 0);
}

TEST_F(RoutingFixture, MouseLeaveClearsHotUnlessPressed) {
    dialog.Move(20, 20);
    dialog.Press(20, 20);
    dialog.HandleMouseLeave();
    EXPECT_EQ(dialog.HotControl(), low);
    // The release inside keeps low hot but ends the press, so the second leave is free to clear
    // it.
    dialog.Release(20, 20);
    dialog.HandleMouseLeave();
    EXPECT_EQ(dialog.HotControl(), nullptr);
    EXPECT_EQ(dialog.LastMouse(), QPoint(-1, -1));
}

TEST(DialogControls, CreateControlsRunsOnceAndFindControlPrefersLowestLayer) {
    TestDialog dialog([](TestDialog& d) {
        d.Create<CCheckButton>(4, 7, CRect{0, 0, 10, 10}, QString());
        d.Create<CCheckButton>(1, 7, CRect{20, 0, 30, 10}, QString());
        d.Create<CCheckButton>(1, 7, CRect{40, 0, 50, 10}, QString());
    });
    dialog.EnsureControlsCreated();
    // Controls can be asked for before or after the dialog is initialised; whichever comes first
    // creates them and the later calls must not add a second set.
    dialog.OnInitDialog();
    dialog.EnsureControlsCreated();
    EXPECT_EQ(dialog.createCount, 1);
    size_t total = 0;
    for (int layer = 0; layer < CDlgBase::kLayerCount; ++layer)
        total += dialog.Layer(layer).size();
    EXPECT_EQ(total, 3u);
    ASSERT_NE(dialog.FindControl(7), nullptr);
    // Left 20 is the first control created in layer 1. The one in layer 4 was created earlier
    // still, so the layer counts before the order of creation.
    EXPECT_EQ(dialog.FindControl(7)->GetRect().left, 20);
    EXPECT_EQ(dialog.FindControl(8), nullptr);
}

// The hidden control has the same rectangle as the one that is drawn, so its flag is the only
// reason it can be left out; the outside one is ruled out by its position.
TEST(DialogControls, DrawControlsPaintsOnlyDrawnControlsMeetingTheClip) {
    ProbeControl* inside = nullptr;
    ProbeControl* outside = nullptr;
    ProbeControl* hidden = nullptr;
    TestDialog dialog([&](TestDialog& d) {
        inside = d.Create<ProbeControl>(0, 1, CRect{0, 0, 50, 50});
        outside = d.Create<ProbeControl>(0, 2, CRect{500, 500, 550, 550});
        hidden = d.Create<ProbeControl>(2, 3, CRect{0, 0, 50, 50});
    });
    dialog.EnsureControlsCreated();
    hidden->SetShown(false);
    dialog.Render();
    EXPECT_EQ(inside->draws, 1);
    EXPECT_EQ(outside->draws, 0);
    EXPECT_EQ(hidden->draws, 0);
}

TEST(DialogMessages, SendIsSynchronousAndPostIsQueued) {
    TestDialog dialog;
    dialog.MapMessage(1200, [](uintptr_t w, intptr_t l) { return static_cast<intptr_t>(w) + l; });
    EXPECT_EQ(dialog.SendMessage(1200, 2, 3), 5);
    // A message without a handler answers 0.
    EXPECT_EQ(dialog.SendMessage(1201, 2, 3), 0);
    dialog.Record({1300});
    dialog.PostMessage(1300, 1, 2);
    EXPECT_TRUE(dialog.received.empty());
    // The posted message waits for the event loop, so the list is empty until this call.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.received, (std::vector<Received>{{1300, 1, 2}}));
}

TEST(DialogMessages, AClickHandlerRunsOnlyForTheClick) {
    TestDialog dialog;
    int clicks = 0;
    dialog.MapClick(1400, [&clicks] { ++clicks; });
    for (intptr_t event : {CtrlEvent_Pressed, CtrlEvent_ValueChanged, CtrlEvent_HoverEnter,
                           CtrlEvent_HoverLeave, CtrlEvent_DoubleClicked, CtrlEvent_RightClicked})
        EXPECT_EQ(dialog.SendMessage(1400, 0, event), 0) << event;
    // Checked before the real click is sent, so a handler run by one of the other events cannot
    // pass for it.
    EXPECT_EQ(clicks, 0);
    // An image button passes its id as wParam; the click counts all the same.
    dialog.SendMessage(1400, 1400, CtrlEvent_Clicked);
    EXPECT_EQ(clicks, 1);
}

TEST(DialogMessages, TimersStartAndStopById) {
    TestDialog dialog;
    int fired = 0;
    dialog.MapTimer(40, [&] { ++fired; });
    dialog.SetTimer(40, 100);
    EXPECT_TRUE(dialog.IsTimerActive(40));
    EXPECT_FALSE(dialog.IsTimerActive(80));
    // No events are processed between start and stop, so the timer cannot fire in this test
    // however slow the machine is.
    dialog.KillTimer(40);
    EXPECT_FALSE(dialog.IsTimerActive(40));
    EXPECT_EQ(fired, 0);
}

TEST(OpenDialogs, SubDialogsRegisterAndShiftDownOnRemoval) {
    g_openDialogs.fill(nullptr);
    auto a = std::make_unique<TestDialog>();
    auto b = std::make_unique<TestDialog>();
    auto c = std::make_unique<TestDialog>();
    for (auto* d : {a.get(), b.get(), c.get()})
        d->OnInitDialog();
    EXPECT_EQ(g_openDialogs[0], a.get());
    EXPECT_EQ(g_openDialogs[2], c.get());
    // Destroying a dialog takes it out of the table and moves the later ones down one slot,
    // leaving no gap: b goes from slot 1 to 0, c from 2 to 1.
    a.reset();
    EXPECT_EQ(g_openDialogs[0], b.get());
    EXPECT_EQ(g_openDialogs[1], c.get());
    EXPECT_EQ(g_openDialogs[2], nullptr);
    b.reset();
    c.reset();
    EXPECT_EQ(g_openDialogs[0], nullptr);
}

TEST(OpenDialogs, AFullTableRegistersNothingMore) {
    g_openDialogs.fill(nullptr);
    std::vector<std::unique_ptr<TestDialog>> dialogs;
    // Opens one dialog more than there are slots. The last slot keeps the dialog that filled it,
    // and the extra one is not entered.
    for (int i = 0; i < kOpenDialogSlots + 1; ++i) {
        dialogs.push_back(std::make_unique<TestDialog>());
        dialogs.back()->OnInitDialog();
    }
    EXPECT_EQ(g_openDialogs.back(), dialogs[kOpenDialogSlots - 1].get());
    // Destroying the dialog that was not entered must not remove or shift one that was. The vector
    // keeps its length, with a null last element, so the index below still fits.
    dialogs.back().reset();
    EXPECT_EQ(g_openDialogs.back(), dialogs[kOpenDialogSlots - 1].get());
    dialogs.clear();
    EXPECT_EQ(g_openDialogs[0], nullptr);
}

} // namespace
