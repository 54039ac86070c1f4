/*
 * Drives list popups through their mouse, activation and close handlers and checks their geometry,
 * their choices and the messages that reach the owner dialog. A popup gets its items from
 * CreateItems, or from Create when it is placed for an owner. A move then sets the hovered item,
 * and a press and release on that item makes the choice. Popups made with new are watched through
 * QPointer and are gone once ProcessDeferred has run. The last test goes through the combo
 * helpers, where two combos share one popup slot of the dialog.
 */
#include "test_dialog.h"
#include "tests/support/run_events.h"
#include "ui/combo_button.h"
#include "ui/combo_popup_opening.h"
#include "ui/combo_popups.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// A list popup with a separator between two items, for the choice rules.
class ProbePopup : public CItemListPopup {
public:
    explicit ProbePopup(CDlgBase* owner) : CItemListPopup(owner, 188) {}
    void CreateItems() override {
        AddItem(QStringLiteral("one"), false, 1);
        AddItem(QString(), true, 0);
        AddItem(QStringLiteral("two"), false, 2);
    }
    // 0 means that neither text item was chosen, since those carry 1 and 2.
    int chosen = 0;

protected:
    void ChooseItem(const PopupItem& item) override { chosen = item.value; }
};

TEST(PopupLayout, FourItemsAtScaleOneAndAHalf) {
    ScaleGuard scale(1.5f);
    TestDialog owner;
    CComboPollingRatePopup popup(&owner);
    popup.CreateItems();
    ASSERT_EQ(popup.Items().size(), 4u);
    EXPECT_EQ(popup.width(), 283);
    // Four items of 22 x 1.5 plus a margin of 1.5 above and below.
    EXPECT_EQ(popup.height(), int(1.5 + 4 * 33 + 1.5));
    // Fractions are dropped: the top is 1.5 + 33 = 34.5, giving 34, and the bottom is 1.5 + 66 =
    // 67.5, giving 67.
    EXPECT_EQ(popup.Items()[1].rect, (CRect{1, 34, 282, 67}));
}

TEST(PopupLayout, SeparatorsTakeFourDesignPixels) {
    TestDialog owner;
    ProbePopup popup(&owner);
    popup.CreateItems();
    // The first item ends at 1 + 22 = 23 and the separator takes 23 to 27, but its rectangle is
    // just the one-pixel line at 25.
    EXPECT_EQ(popup.Items()[1].rect, (CRect{1, 25, 188, 26}));
    EXPECT_EQ(popup.Items()[2].rect, (CRect{1, 27, 188, 49}));
    EXPECT_EQ(popup.width(), 189);
    // 1 + 22 + 4 + 22 + 1 = 50: the last item ends at 49 and the lower margin follows.
    EXPECT_EQ(popup.height(), 50);
}

TEST(PopupChoice, ReleaseOnSeparatorOrOutsideChoosesNothing) {
    TestDialog owner;
    ProbePopup popup(&owner);
    popup.CreateItems();
    // Item 0 covers y = 10, the separator line lies at 25 and item 2 starts at 27, which is why
    // the points below use 10, 25 and 30.
    popup.HandleMouseMove(QPoint(50, 10));
    EXPECT_EQ(popup.HoveredIndex(), 0);
    popup.HandleMouseMove(QPoint(50, 25)); // the separator
    EXPECT_EQ(popup.HoveredIndex(), -1);
    popup.HandleLButtonDown(QPoint(50, 25));
    popup.HandleLButtonUp(QPoint(50, 25));
    EXPECT_EQ(popup.chosen, 0);
    // Pressed on an item, released outside it: the highlight goes, nothing is chosen.
    popup.HandleMouseMove(QPoint(50, 30));
    EXPECT_EQ(popup.HoveredIndex(), 2);
    popup.HandleLButtonDown(QPoint(50, 30));
    popup.HandleLButtonUp(QPoint(50, 400));
    EXPECT_EQ(popup.chosen, 0);
    EXPECT_EQ(popup.HoveredIndex(), -1);
    // Leaving the popup clears the highlight.
    popup.HandleMouseMove(QPoint(50, 30));
    popup.HandleMouseLeave(QPoint(-10, -10));
    EXPECT_EQ(popup.HoveredIndex(), -1);
    popup.HandleMouseMove(QPoint(50, 30));
    popup.HandleLButtonDown(QPoint(50, 30));
    // The release is one pixel below the press but still inside item 2 (27 to 49), so it counts as
    // a choice.
    popup.HandleLButtonUp(QPoint(50, 31));
    EXPECT_EQ(popup.chosen, 2);
}

TEST(PopupChoice, PollingRateSelection) {
    TestDialog owner;
    const PopupSelection* received = nullptr;
    // The owner gets the popup's owner parameter in w and the address of a PopupSelection in l.
    // Just the pointer is kept, so the selection must still exist when it is read after the
    // release.
    owner.MapMessage(1135, [&](uintptr_t w, intptr_t l) {
        EXPECT_EQ(w, 3110u);
        received = reinterpret_cast<const PopupSelection*>(l);
        return 0;
    });
    CComboPollingRatePopup polling(&owner);
    // Create also fills the item list, so Items() can be read without a call to CreateItems.
    polling.Create(&owner, 0, 0, 300, 300, 1135, 3110);
    const CRect third = polling.Items()[2].rect;
    polling.HandleMouseMove(QPoint(third.left + 5, third.top + 5));
    polling.HandleLButtonDown(QPoint(third.left + 5, third.top + 5));
    polling.HandleLButtonUp(QPoint(third.left + 5, third.top + 5));
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->text, QStringLiteral("500Hz"));
    EXPECT_EQ(received->code, 2);
}

TEST(PopupChoice, MenuListReportsTheEntrysCaptionAndCodeAndItsHoverMessages) {
    TestDialog owner;
    owner.Record({1150, 1151});
    std::vector<PopupSelection> chosen;
    owner.MapMessage(1149, [&](uintptr_t w, intptr_t l) {
        EXPECT_EQ(w, 3130u);
        // Copied at once, because several choices are collected and compared after the loop.
        chosen.push_back(*reinterpret_cast<const PopupSelection*>(l));
        return 0;
    });
    CMenuListPopup menu(&owner, 140, 5,
                        {{QStringLiteral("quiet"), 4, 0x21},
                         {QStringLiteral("more"), 7, 0x22, true, 1150},
                         {QStringLiteral("last"), 9, 0x23, false, 1151}});
    menu.Create(&owner, 0, 0, 300, 300, 1149, 3130);
    EXPECT_EQ(menu.Kind(), 5);
    EXPECT_EQ(menu.width(), 141);
    ASSERT_EQ(menu.Items().size(), 3u);
    EXPECT_TRUE(menu.Items()[1].submenu);
    // The lookup goes by the entry's value, not its index: 9 finds the third entry, while 5, the
    // menu's kind, finds nothing.
    EXPECT_EQ(menu.EntryOf(9)->code, 0x23);
    EXPECT_EQ(menu.EntryOf(5), nullptr);
    const auto centreOf = [&menu](int index) { return menu.Items()[size_t(index)].rect.ToQRect().center(); };
    // Hovering says nothing for an entry without a hover message.
    for (int index : {0, 1, 2, 0}) {
        menu.HandleMouseMove(centreOf(index));
        menu.HandleLButtonDown(centreOf(index));
        menu.HandleLButtonUp(centreOf(index));
    }
    // A hover message carries the owner parameter and the entry's value, not its index or code.
    EXPECT_EQ(owner.received, (std::vector<Received>{{1150, 3130, 7}, {1151, 3130, 9}}));
    // The entry marked as a submenu reports a choice like the others, so four clicks give four
    // selections.
    ASSERT_EQ(chosen.size(), 4u);
    EXPECT_EQ(chosen[0].text, QStringLiteral("quiet"));
    EXPECT_EQ(chosen[0].code, 0x21);
    EXPECT_EQ(chosen[1].code, 0x22);
    EXPECT_EQ(chosen[2].text, QStringLiteral("last"));
    EXPECT_EQ(chosen[3].code, 0x21);
}

TEST(PopupNotices, DeactivationByKindAndClosedMessage) {
    const struct {
        int kind;
        unsigned message;
    } table[] = {{0, 1029}, {1, 1032}, {3, 1045}, {8, 1136}, {9, 1146}, {16, 1172}, {4, 0}, {17, 0}};
    // Kinds 4 and 17 have no deactivation message, which the function reports as 0.
    for (const auto& row : table)
        EXPECT_EQ(PopupDeactivationMessage(row.kind), row.message) << row.kind;

    TestDialog owner;
    owner.Record({1136, kPopupClosedMessage});
    // The test never deletes this popup: after close() it is destroyed from the event loop, and
    // the QPointer shows when that has happened.
    QPointer<CComboPollingRatePopup> popup = new CComboPollingRatePopup(&owner);
    popup->Create(&owner, 0, 0, 300, 300, 1135, 3110);
    // Gaining activation is silent. Losing it sends the owner parameter 3110 and the popup's kind,
    // 8.
    popup->HandleNcActivate(true);
    EXPECT_TRUE(owner.received.empty());
    popup->HandleNcActivate(false);
    EXPECT_EQ(owner.received, (std::vector<Received>{{1136, 3110, 8}}));
    popup->close();
    EXPECT_EQ(owner.received.back(), (Received{kPopupClosedMessage, 0, 0}));
    ProcessDeferred();
    EXPECT_TRUE(popup.isNull());
}

TEST(ComboOpening, SecondComboClosesTheFirstPopupAndChoiceUpdatesTheCombo) {
    TestDialog dialog([](TestDialog& d) {
        d.Create<CComboButton>(0, 3110, CRect{10, 10, 170, 31}, QString(), 1134);
        d.Create<CComboButton>(0, 3120, CRect{10, 40, 170, 61}, QString(), 1144);
    });
    dialog.EnsureControlsCreated();
    dialog.Record({kPopupClosedMessage});
    auto makePolling = [](CDlgBase* owner) -> CWndPopup* { return new CComboPollingRatePopup(owner); };

    // The dialog has no combo 9999, so nothing opens and the result is null.
    EXPECT_EQ(OpenComboPopup(dialog, 9999, 1135, makePolling), nullptr);
    QPointer<CWndPopup> first = OpenComboPopup(dialog, 3110, 1135, makePolling);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(dialog.Popup(kComboPopupSlot), first.data());
    EXPECT_TRUE(dialog.FindControlAs<CComboButton>(3110)->IsOpen());
    EXPECT_EQ(first->OwnerParam(), 3110u);
    // The popup starts at the combo's lower left corner: left 10 and bottom 31 of its rectangle.
    EXPECT_EQ(first->Origin(), dialog.mapToGlobal(QPoint(10, 31)));

    // The slot holds the new popup at once, while the object it replaced is checked for
    // destruction after the deferred work has run.
    QPointer<CWndPopup> second = OpenComboPopup(dialog, 3120, 1145, makePolling);
    EXPECT_EQ(dialog.Popup(kComboPopupSlot), second.data());
    ProcessDeferred();
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(second.isNull());
    EXPECT_EQ(dialog.EventsOf(kPopupClosedMessage).size(), 1u);

    // Called directly instead of through a click: it closes the popup, empties the slot, clears
    // the combo's open state and shows the chosen text.
    FinishComboChoice(dialog, 3120, QStringLiteral("250Hz"));
    ProcessDeferred();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(dialog.Popup(kComboPopupSlot), nullptr);
    EXPECT_FALSE(dialog.FindControlAs<CComboButton>(3120)->IsOpen());
    EXPECT_EQ(dialog.FindControlAs<CComboButton>(3120)->SelectedText(), QStringLiteral("250Hz"));
}

} // namespace
