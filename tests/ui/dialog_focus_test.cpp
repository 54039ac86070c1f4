// The keyboard focus of a skinned dialog: its reading order, the keys that move and use it, and its ring.
#include "test_dialog.h"
#include "ui/check_button.h"
#include "ui/control_text.h"
#include "ui/focus_ring.h"
#include "ui/image_button.h"
#include "ui/radio_buttons.h"
#include "ui/static_controls.h"
#include "ui/ui_globals.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace {

// Fills in the key and its modifiers and leaves the rest at the defaults, which the tests use as a
// first press (not a release, not a repeat) aimed at no edit box. Tests that need another kind of
// message change the fields afterwards.
KeyMessage KeyDown(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    KeyMessage message;
    message.key = key;
    message.modifiers = modifiers;
    return message;
}

std::vector<unsigned> Ids(const std::vector<CControlBase*>& controls) {
    std::vector<unsigned> ids;
    for (const CControlBase* c : controls)
        ids.push_back(c->ID());
    return ids;
}

TEST(DialogFocus, ReadingOrderIsColumnByColumnTopToBottomThenLeftToRight) {
    TestDialog dialog([](TestDialog& d) {
        // Creation order, ids and layers deliberately disagree with the reading order, so an order
        // taken from any of them would fail. Control 3 even sits on another layer than its
        // neighbours.
        d.Create<CImageButton>(0, 1, CRect{210, 10, 260, 30}, "right top");
        d.Create<CImageButton>(0, 2, CRect{10, 100, 60, 120}, "left lower");
        d.Create<CImageButton>(1, 3, CRect{70, 10, 120, 30}, "left top, second");
        d.Create<CImageButton>(0, 4, CRect{10, 10, 60, 30}, "left top, first");
        d.Create<CImageButton>(0, 5, CRect{210, 50, 260, 70}, "right lower");
        // Left out: hidden, disabled, deaf to the mouse, and a label.
        d.Create<CImageButton>(0, 6, CRect{10, 50, 60, 70}, "hidden", DT_CENTER, false);
        d.Create<CImageButton>(0, 7, CRect{10, 60, 60, 80}, "disabled", DT_CENTER, true, true, true);
        d.Create<CImageButton>(0, 8, CRect{10, 70, 60, 90}, "no mouse")->SetHitTest(false);
        d.Create<CStaticText>(0, 9, CRect{10, 80, 60, 90}, "label", kTextGrey, DT_LEFT);
    });
    dialog.EnsureControlsCreated();
    // By top edge first: 4, 3 and 1 share y = 10 and go by their left edges 10, 70 and 210; then
    // come 5 at y = 50 and 2 at y = 100.
    EXPECT_EQ(Ids(dialog.FocusOrder()), (std::vector<unsigned>{4, 3, 1, 5, 2})) << "one column";
    // A boundary at x = 200 makes two columns. The left one (4, 3, 2) is read to its end before
    // the right one (1, 5), so 2 now comes before 1 although it lies lower.
    dialog.SetFocusColumns({200});
    EXPECT_EQ(Ids(dialog.FocusOrder()), (std::vector<unsigned>{4, 3, 2, 1, 5}));

    // Tab walks the order and wraps; Shift+Tab (Backtab, or Tab with Shift) walks back.
    std::vector<unsigned> walked;
    // Six steps over five controls: the first Tab enters at the start, since nothing has the focus
    // yet, and the sixth shows the wrap from 5 to 4.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(dialog.HandleFocusKey(KeyDown(Qt::Key_Tab)));
        walked.push_back(dialog.FocusControl()->ID());
    }
    EXPECT_EQ(walked, (std::vector<unsigned>{4, 3, 2, 1, 5, 4}));
    ASSERT_TRUE(dialog.HandleFocusKey(KeyDown(Qt::Key_Backtab, Qt::ShiftModifier)));
    // Stepping back from the first control wraps to the last.
    EXPECT_EQ(dialog.FocusControl()->ID(), 5u);
    ASSERT_TRUE(dialog.HandleFocusKey(KeyDown(Qt::Key_Tab, Qt::ShiftModifier)));
    EXPECT_EQ(dialog.FocusControl()->ID(), 1u);
    // Ctrl+Tab is not the focus's.
    EXPECT_FALSE(dialog.HandleFocusKey(KeyDown(Qt::Key_Tab, Qt::ControlModifier)));

    // A focused control that is hidden loses the focus; Tab goes on from the start.
    dialog.FindControl(1)->SetShown(false);
    // Hiding the control is enough; the dialog needs no separate call to drop the focus.
    EXPECT_EQ(dialog.FocusControl(), nullptr);
    ASSERT_TRUE(dialog.HandleFocusKey(KeyDown(Qt::Key_Tab)));
    EXPECT_EQ(dialog.FocusControl()->ID(), 4u);
}

TEST(DialogFocus, EnterAndSpaceActOnlyOnAControlTheKeyboardFocused) {
    CCheckButton* box = nullptr;
    TestDialog dialog([&](TestDialog& d) {
        box = d.Create<CCheckButton>(0, 11, CRect{10, 10, 25, 25}, QString());
        d.Create<CImageButton>(0, 12, CRect{10, 40, 60, 60}, "OK");
    });
    dialog.EnsureControlsCreated();
    // Both ids are recorded so that key presses can be compared with the notifications of real
    // clicks.
    dialog.Record({11, 12});
    // Nothing focused: Enter and Space are the dialog's own (its hooks decide).
    EXPECT_FALSE(dialog.HandleFocusKey(KeyDown(Qt::Key_Return)));
    EXPECT_FALSE(dialog.HandleFocusKey(KeyDown(Qt::Key_Space)));

    // A click focuses without the ring: Space after it stays the dialog's.
    dialog.Click(15, 15);
    EXPECT_TRUE(box->IsChecked());
    // The click did move the focus, so the ring, and not the focus alone, decides whether Space
    // and Enter belong to a control.
    EXPECT_EQ(dialog.FocusControl(), box);
    EXPECT_FALSE(dialog.FocusRingShown());
    EXPECT_FALSE(dialog.HandleFocusKey(KeyDown(Qt::Key_Space)));
    EXPECT_TRUE(box->IsChecked());

    // Tab shows the ring; Space toggles, a repeat of it does not, Enter toggles again.
    ASSERT_TRUE(dialog.HandleFocusKey(KeyDown(Qt::Key_Tab, Qt::ShiftModifier)));
    // With two controls, Shift+Tab wraps from the box to 12 and Tab wraps back. The focus ends
    // where the click had put it, but now it came by keyboard.
    ASSERT_TRUE(dialog.HandleFocusKey(KeyDown(Qt::Key_Tab)));
    ASSERT_EQ(dialog.FocusControl(), box);
    EXPECT_TRUE(dialog.FocusRingShown());
    EXPECT_TRUE(dialog.HandleFocusKey(KeyDown(Qt::Key_Space)));
    EXPECT_FALSE(box->IsChecked());
    KeyMessage repeat = KeyDown(Qt::Key_Space);
    repeat.autoRepeat = true;
    // A repeat is consumed without acting: holding Space must neither flip the box over and over
    // nor fall through to the dialog's own key handling.
    EXPECT_TRUE(dialog.HandleFocusKey(repeat));
    EXPECT_FALSE(box->IsChecked());
    // Qt has two Enter keys, Key_Return on the main block and Key_Enter on the keypad; here the
    // keypad one has to act as well.
    EXPECT_TRUE(dialog.HandleFocusKey(KeyDown(Qt::Key_Enter)));
    EXPECT_TRUE(box->IsChecked());
    // Each key press was the click it stands for.
    EXPECT_EQ(dialog.EventsOf(11),
              (std::vector<intptr_t>{CtrlEvent_Pressed, CtrlEvent_Clicked, CtrlEvent_Pressed,
                                     CtrlEvent_Clicked, CtrlEvent_Pressed, CtrlEvent_Clicked}));

    // Releases and keys meant for an edit box are not the focus's; Tab leaves the box.
    KeyMessage up = KeyDown(Qt::Key_Space);
    // A release is turned down even though the box is focused with its ring shown, so one
    // keystroke cannot act twice.
    up.down = false;
    EXPECT_FALSE(dialog.HandleFocusKey(up));
    // Declared after the dialog and therefore destroyed before it, so the dialog does not try to
    // delete this child from the stack.
    QLineEdit edit(&dialog);
    KeyMessage inBox = KeyDown(Qt::Key_Space);
    // The target is the widget the key was meant for. Space has to stay with it as typed text,
    // even while the check box still holds the dialog's focus.
    inBox.target = &edit;
    EXPECT_FALSE(dialog.HandleFocusKey(inBox));
    inBox.key = Qt::Key_Tab;
    EXPECT_TRUE(dialog.HandleFocusKey(inBox));
    // Tab continues from the box, id 11, which was still the focused control, and so reaches 12.
    EXPECT_EQ(dialog.FocusControl()->ID(), 12u);
}

TEST(DialogFocus, ArrowsMoveThroughARadioGroupAndSelect) {
    // The selection lives in a global, and the checks below compare the whole word, so it has to
    // start without bits of other tests. The test clears it again at the end.
    g_radioWord = 0;
    TestDialog dialog([](TestDialog& d) {
        // Two groups: 3509..3511 and 2009/2010.
        d.Create<CRadioButton>(0, 3509, CRect{10, 10, 25, 25});
        d.Create<CRadioButton>(0, 3510, CRect{10, 30, 25, 45});
        d.Create<CRadioButton>(0, 3511, CRect{10, 50, 25, 65});
        d.Create<CRadioButton>(0, 2009, CRect{10, 70, 25, 85});
        d.Create<CRadioButton>(0, 2010, CRect{10, 90, 25, 105});
    });
    dialog.EnsureControlsCreated();
    // Tab only focuses 3509, the first in reading order; it is the arrows that select.
    ASSERT_TRUE(dialog.HandleFocusKey(KeyDown(Qt::Key_Tab)));
    ASSERT_TRUE(dialog.HandleFocusKey(KeyDown(Qt::Key_Down)));
    // Starting from 3509, Down steps backwards through the group and wraps to 3511, while Right
    // steps forwards and wraps to 3509 again. The second group lies directly below but is not
    // entered.
    EXPECT_EQ(dialog.FocusControl()->ID(), 3511u) << "Down is back in the group, wrapping";
    EXPECT_EQ(g_radioWord, 0x200000u);
    ASSERT_TRUE(dialog.HandleFocusKey(KeyDown(Qt::Key_Right)));
    EXPECT_EQ(dialog.FocusControl()->ID(), 3509u);
    // The bits do not follow the ids: 3509 is 0x400000, 3510 is 0x100000 and 3511 is 0x200000.
    // Each step replaces the previous bit, so exactly one remains.
    EXPECT_EQ(g_radioWord, 0x400000u);
    ASSERT_TRUE(dialog.HandleFocusKey(KeyDown(Qt::Key_Right)));
    EXPECT_EQ(dialog.FocusControl()->ID(), 3510u);
    EXPECT_EQ(g_radioWord, 0x100000u) << "the other group is untouched";
    g_radioWord = 0;
}

TEST(DialogFocus, TheRingIsDrawnInTheAccentAroundTheControlAtEveryScale) {
    for (float scale : {1.0f, 2.0f}) {
        ScaleGuard guard(scale);
        CImageButton* button = nullptr;
        TestDialog dialog([&](TestDialog& d) {
            // The rectangle is given in design units; GetRect below returns pixels, so the probe
            // points are worked out from it and not from these numbers.
            button = d.Create<CImageButton>(0, 21, ScaledRect(40, 40, 100, 60), "OK");
        });
        dialog.EnsureControlsCreated();
        const QColor accent = FromColorRef(kAccentColor);
        const CRect r = button->GetRect();
        // The gap between control and ring scales too, but is at least one pixel.
        const int gap = std::max(1, Scaled(1));
        // The innermost pixel of the ring's left side, halfway down. At scale 1 the control starts
        // at 40 and the gap is 1, so this is x = 38; at scale 2 it starts at 80 with a gap of 2,
        // giving x = 77.
        const QPoint ringPixel(r.left - gap - 1, (r.top + r.bottom) / 2);
        // One pixel beyond the outer edge of the ring, so a ring that is too wide is noticed.
        const QPoint outside(r.left - gap - FocusRingWidth() - 1, (r.top + r.bottom) / 2);
        // Rendered before the focus is set, to show that the accent found later comes from the
        // ring and not from the skin.
        EXPECT_NE(dialog.Render().pixelColor(ringPixel), accent);
        dialog.SetFocusControl(button, true);
        const QImage ringed = dialog.Render();
        EXPECT_EQ(ringed.pixelColor(ringPixel), accent) << scale;
        // The right edge is exclusive, so the gap begins at r.right itself and the ring at r.right
        // + gap. On the left one more pixel has to be subtracted.
        EXPECT_EQ(ringed.pixelColor(r.right + gap, r.top - gap - 1), accent) << "top right corner, " << scale;
        EXPECT_NE(ringed.pixelColor(outside), accent) << scale;
        EXPECT_NE(ringed.pixelColor(r.left, (r.top + r.bottom) / 2), accent)
            << "the control itself, " << scale;
        // The same control keeps the focus; only the flag for the ring changes.
        dialog.SetFocusControl(button, false);
        EXPECT_NE(dialog.Render().pixelColor(ringPixel), accent) << "a mouse focus has no ring";
    }
}

} // namespace
