// Popups as platform popup windows: a menu and its submenu open together, the owner hears of a lost
// popup once and only while it is open, and a popup opened by a choice handler survives the close of
// the one it replaces.
#include "test_dialog.h"
#include "tests/support/run_events.h"
#include "ui/combo_button.h"
#include "ui/combo_popup_opening.h"
#include "ui/combo_popups.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// A two-entry list popup of a given kind that reports its choice with the owner message.
class ListPopup : public CItemListPopup {
public:
    ListPopup(CDlgBase* owner, int kind) : CItemListPopup(owner, 100) { m_nKind = kind; }
    void CreateItems() override {
        AddItem(QStringLiteral("one"), false, 1);
        AddItem(QStringLiteral("two"), false, 2);
    }

protected:
    void ChooseItem(const PopupItem& item) override { NotifyOwner(m_nOwnerMsg, item.value); }
};

constexpr unsigned kMenuDeactivated = 1029;    // kind 0
constexpr unsigned kSubmenuDeactivated = 1042; // kind 2
constexpr unsigned kMenuChoice = 1500;
constexpr unsigned kSubmenuChoice = 1501;

struct PopupWindows : ::testing::Test {
    TestDialog dialog{[](TestDialog& d) {
        d.Create<CComboButton>(0, 3110, CRect{10, 10, 170, 31}, QString(), 1134);
    }};
    void SetUp() override {
        dialog.EnsureControlsCreated();
        dialog.move(100, 100);
        dialog.show();
        dialog.Record(
            {kMenuDeactivated, kSubmenuDeactivated, kMenuChoice, kSubmenuChoice, kPopupClosedMessage, 1136});
    }
    void TearDown() override {
        for (int slot = 0; slot < CDlgBase::kPopupSlots; ++slot)
            dialog.ClosePopup(slot);
        ProcessDeferred();
    }

    // A menu in slot 0 under the combo and a submenu beside its second entry in slot 1.
    void OpenMenuAndSubmenu() {
        menu = static_cast<ListPopup*>(OpenComboPopup(
            dialog, 3110, kMenuChoice, [](CDlgBase* owner) { return new ListPopup(owner, 0); }));
        ASSERT_NE(menu, nullptr);
        submenu = static_cast<ListPopup*>(
            OpenSubmenuPopup(dialog, 1, *menu, 1, new ListPopup(&dialog, 2), kSubmenuChoice, 3110));
        ASSERT_NE(submenu, nullptr);
    }

    // A mouse event as Qt delivers it while popups are open: to the topmost popup, at a screen point.
    static void Send(QWidget* popup, QEvent::Type type, QPoint global,
                     Qt::MouseButton button = Qt::LeftButton) {
        const QPointF local = popup->mapFromGlobal(QPointF(global));
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, local, QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, Qt::NoModifier);
        QCoreApplication::sendEvent(popup, &event);
    }

    size_t Count(unsigned message) const { return dialog.EventsOf(message).size(); }

    QPointer<ListPopup> menu;
    QPointer<ListPopup> submenu;
};

TEST_F(PopupWindows, MenuAndSubmenuAreOpenTogether) {
    OpenMenuAndSubmenu();
    ProcessDeferred();
    EXPECT_EQ(menu->windowType(), Qt::Popup);
    EXPECT_EQ(submenu->windowType(), Qt::Popup);
    // The submenu is a child popup of the menu, placed right of it, level with its second entry.
    EXPECT_EQ(submenu->ParentPopup(), menu.data());
    EXPECT_EQ(submenu->pos(), menu->mapToGlobal(QPoint(menu->width(), menu->Items()[1].rect.top)));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(submenu->isVisible());
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_EQ(Count(kMenuDeactivated), 0u);
    EXPECT_EQ(Count(kSubmenuDeactivated), 0u);
}

TEST_F(PopupWindows, PointerOverTheMenuUnderASubmenuStillReachesTheMenu) {
    OpenMenuAndSubmenu();
    const QRect first = menu->ItemScreenRect(0);
    // Qt hands the events to the submenu, the topmost popup.
    Send(submenu, QEvent::MouseMove, first.center());
    EXPECT_EQ(menu->HoveredIndex(), 0);
    Send(submenu, QEvent::MouseButtonPress, first.center());
    Send(submenu, QEvent::MouseButtonRelease, first.center());
    EXPECT_EQ(dialog.EventsOf(kMenuChoice), (std::vector<intptr_t>{1}));
    EXPECT_EQ(Count(kMenuDeactivated) + Count(kSubmenuDeactivated), 0u);
    // And the submenu chooses its own entries.
    const QRect second = submenu->ItemScreenRect(1);
    Send(submenu, QEvent::MouseMove, second.center());
    Send(submenu, QEvent::MouseButtonPress, second.center());
    Send(submenu, QEvent::MouseButtonRelease, second.center());
    EXPECT_EQ(dialog.EventsOf(kSubmenuChoice), (std::vector<intptr_t>{2}));
}

TEST_F(PopupWindows, PressOutsideLosesTheWholeChainOnce) {
    OpenMenuAndSubmenu();
    dialog.MapMessage(kMenuDeactivated, [this](uintptr_t w, intptr_t l) {
        dialog.received.push_back({kMenuDeactivated, w, l});
        CancelComboPopup(dialog, w);
        return 0;
    });
    dialog.MapMessage(kSubmenuDeactivated, [this](uintptr_t w, intptr_t l) {
        dialog.received.push_back({kSubmenuDeactivated, w, l});
        dialog.ClosePopup(1);
        return 0;
    });
    const QPoint outside = menu->mapToGlobal(QPoint(-50, -50));
    Send(submenu, QEvent::MouseButtonPress, outside);
    EXPECT_EQ(dialog.EventsOf(kSubmenuDeactivated), (std::vector<intptr_t>{2}));
    EXPECT_EQ(dialog.EventsOf(kMenuDeactivated), (std::vector<intptr_t>{0}));
    EXPECT_FALSE(dialog.FindControlAs<CComboButton>(3110)->IsOpen());
    // Whatever happens to them afterwards reports nothing more.
    if (menu)
        menu->HandleNcActivate(false);
    if (submenu)
        submenu->HandleNcActivate(false);
    ProcessDeferred();
    EXPECT_TRUE(menu.isNull());
    EXPECT_TRUE(submenu.isNull());
    EXPECT_EQ(Count(kMenuDeactivated), 1u);
    EXPECT_EQ(Count(kSubmenuDeactivated), 1u);
    EXPECT_EQ(Count(kPopupClosedMessage), 2u);
}

TEST_F(PopupWindows, NoDeactivationAfterTheOwnerClosedThePopup) {
    QPointer<CWndPopup> popup = OpenComboPopup(
        dialog, 3110, 1135, [](CDlgBase* owner) -> CWndPopup* { return new CComboPollingRatePopup(owner); });
    ASSERT_FALSE(popup.isNull());
    CancelComboPopup(dialog, 3110);
    // Gone from the screen at once, closed from the event loop.
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->IsOpen());
    popup->HandleNcActivate(false);
    popup->Dismiss();
    ProcessDeferred();
    EXPECT_TRUE(popup.isNull());
    EXPECT_EQ(Count(1136), 0u);
    EXPECT_EQ(Count(kPopupClosedMessage), 1u);
}

TEST_F(PopupWindows, EscapeLosesThePopupAndReportsOnce) {
    QPointer<CWndPopup> popup = OpenComboPopup(
        dialog, 3110, 1135, [](CDlgBase* owner) -> CWndPopup* { return new CComboPollingRatePopup(owner); });
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &escape);
    popup->HandleNcActivate(false);
    ProcessDeferred();
    EXPECT_TRUE(popup.isNull());
    EXPECT_EQ(dialog.EventsOf(1136), (std::vector<intptr_t>{8}));
}

TEST_F(PopupWindows, EscapeOnTheDialogsWindowReachesTheOpenPopup) {
    // A compositor may keep the keyboard on the dialog's surface while a popup is open (weston): the
    // key arrives at the dialog's window, whose own rule swallows Escape, and must still reach the popup.
    dialog.InputHooks().AddKeyHook([](const KeyMessage& key) { return key.key == Qt::Key_Escape; });
    QPointer<CWndPopup> popup = OpenComboPopup(
        dialog, 3110, 1135, [](CDlgBase* owner) -> CWndPopup* { return new CComboPollingRatePopup(owner); });
    ASSERT_FALSE(popup.isNull());
    ASSERT_EQ(QApplication::activePopupWidget(), popup.data());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.windowHandle(), &escape);
    ProcessDeferred();
    EXPECT_TRUE(popup.isNull() || !popup->isVisible());
    EXPECT_EQ(Count(kPopupClosedMessage), 1u);
}

TEST_F(PopupWindows, ChoiceHandlerThatOpensANewPopupKeepsIt) {
    auto makeList = [](CDlgBase* owner) -> CWndPopup* { return new ListPopup(owner, 0); };
    QPointer<CWndPopup> next;
    // As every owner does, a lost popup closes its slot.
    dialog.MapMessage(kMenuDeactivated, [this](uintptr_t w, intptr_t l) {
        dialog.received.push_back({kMenuDeactivated, w, l});
        CancelComboPopup(dialog, w);
        return 0;
    });
    // Choosing in the first popup closes slot 0 and opens the next list in its place.
    dialog.MapMessage(kMenuChoice, [&](uintptr_t w, intptr_t) {
        dialog.ClosePopup(kComboPopupSlot);
        next = OpenComboPopup(dialog, w, kMenuChoice + 10, makeList);
        return 0;
    });
    QPointer<ListPopup> first = static_cast<ListPopup*>(OpenComboPopup(dialog, 3110, kMenuChoice, makeList));
    const QRect entry = first->ItemScreenRect(0);
    Send(first, QEvent::MouseMove, entry.center());
    Send(first, QEvent::MouseButtonPress, entry.center());
    Send(first, QEvent::MouseButtonRelease, entry.center());
    ASSERT_FALSE(next.isNull());
    ProcessDeferred();
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(next.isNull());
    EXPECT_TRUE(next->isVisible());
    EXPECT_TRUE(next->IsOpen());
    EXPECT_EQ(dialog.Popup(kComboPopupSlot), next.data());
    EXPECT_EQ(Count(kMenuDeactivated), 0u);
}

TEST(PopupIcons, IconsAreDrawnCentredInTheirColumn) {
    TestDialog owner;
    SkinImage icon;
    // No file: an empty slot gives no icon.
    ListPopup popup(&owner, 0);
    popup.CreateItems();
    popup.SetItemIcon(0, &icon);
    EXPECT_EQ(popup.Items()[0].icon, nullptr);

    QTemporaryDir dir;
    QImage red(9, 9, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("icon.png"))));
    ASSERT_TRUE(icon.LoadPath(dir.filePath(QStringLiteral("icon.png"))));
    for (float scale : {1.0f, 2.0f}) {
        ScaleGuard guard(scale);
        ListPopup scaled(&owner, 0);
        scaled.CreateItems();
        scaled.SetItemIcon(1, &icon);
        scaled.Render();
        const QImage image = scaled.Rendered();
        const CRect item = scaled.Items()[1].rect;
        // A 9-pixel icon (times the scale) centred in the 25-pixel column, centred vertically.
        const int left = item.left + (Scaled(25) - Scaled(9)) / 2;
        const int top = item.top + (item.Height() - Scaled(9)) / 2;
        EXPECT_EQ(image.pixelColor(left + 1, top + 1), QColor(Qt::red)) << scale;
        EXPECT_EQ(image.pixelColor(left + Scaled(9) - 1, top + Scaled(9) - 1), QColor(Qt::red)) << scale;
        EXPECT_NE(image.pixelColor(left + Scaled(9) + 1, top + 1), QColor(Qt::red)) << scale;
        EXPECT_NE(image.pixelColor(left + 1, item.top + 1 - 2), QColor(Qt::red)) << scale;
    }
}

TEST(PopupPlacement, BesideTheAnchorInsideTheScreen) {
    const QRect area(0, 0, 1000, 800);
    const QSize size(100, 200);
    EXPECT_EQ(PlaceBeside(QRect(200, 100, 150, 22), size, area), QPoint(350, 100));
    // No room on the right: left of the anchor.
    EXPECT_EQ(PlaceBeside(QRect(800, 100, 150, 22), size, area), QPoint(700, 100));
    // No room below: moved up to end at the bottom of the screen.
    EXPECT_EQ(PlaceBeside(QRect(200, 700, 150, 22), size, area), QPoint(350, 600));
}

} // namespace
