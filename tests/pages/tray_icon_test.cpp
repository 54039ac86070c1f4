/*
 * Drives the tray icon through its real QAction and QSystemTrayIcon objects and checks the menu,
 * callbacks, texts and tooltip. The fixture builds a tray with two texts and a red icon and points
 * its two callbacks at counters, so a test triggers an action or emits a signal and then reads the
 * counts. The counts are read right after the trigger, so the callbacks have to run before it
 * returns, without an event loop. Clicks on the icon itself go through a parameterized suite on
 * the same fixture. Later tests add their own menu items and check by position where they land.
 */
#include "pages/tray_icon.h"

#include "settings/text_table.h"
#include "tests/support/case_name.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>

#include <gtest/gtest.h>

#include <string>

namespace {

// GoogleTest builds a new fixture for each test, so the counters start at 0 and added items do not
// reach the next test. The menu is a widget and the icon holds a pixmap, so a QApplication must
// exist before the fixture is built.
class TrayIconFixture : public ::testing::Test {
protected:
    // The body runs after the member initialisers, so both counters are already 0 although they
    // are declared after tray. The callbacks hold this, which stays valid because tray is a member
    // of the same object.
    TrayIconFixture() {
        tray.onOpen = [this] { ++opens; };
        tray.onExit = [this] { ++exits; };
    }

    // Text 1 belongs to the open entry and text 2 to the exit entry. A changed number here shows
    // up as a wrong or missing menu text.
    static TextTable MenuTexts() {
        TextTable texts;
        texts.SetText(1, QStringLiteral("Open settings"));
        texts.SetText(2, QStringLiteral("Exit"));
        return texts;
    }

    // One flat colour lets a test recognise the icon from a single pixel.
    static QIcon RedIcon() {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        return QIcon(pixmap);
    }

    // Initialised from static helpers, which need no other member to be ready.
    TrayIcon tray{MenuTexts(), RedIcon()};
    int opens = 0;
    int exits = 0;
};

TEST_F(TrayIconFixture, MenuHoldsOpenSeparatorExit) {
    const QList<QAction*> actions = tray.Menu().actions();
    // Stops the test before the indexes below could run past the end of a shorter list.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Open settings"));
    EXPECT_EQ(actions[0]->data().toInt(), TrayIcon::kOpenCommand);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Exit"));
    EXPECT_EQ(actions[2]->data().toInt(), TrayIcon::kExitCommand);
    EXPECT_EQ(tray.Icon().contextMenu(), &tray.Menu());
    // No test code has set a tooltip at this point, so this one comes from construction.
    EXPECT_EQ(tray.Icon().toolTip(), QStringLiteral("Gaming Mouse"));
    EXPECT_EQ(tray.Icon().icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
}

TEST_F(TrayIconFixture, MenuEntriesRunTheirCommand) {
    const QList<QAction*> actions = tray.Menu().actions();
    ASSERT_EQ(actions.size(), 3);
    // Both counters are checked after each trigger, so swapped callbacks, or an entry that ran
    // both, would fail.
    actions[2]->trigger();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(opens, 0);
    actions[0]->trigger();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(exits, 1);
}

// With the callbacks gone the counters cannot change, so the real check is that each trigger and
// the double click return normally.
TEST_F(TrayIconFixture, WithoutCallbacksNothingHappens) {
    tray.onOpen = nullptr;
    tray.onExit = nullptr;
    // The separator is an action too and is triggered along with the entries.
    for (QAction* action : tray.Menu().actions())
        action->trigger();
    emit tray.Icon().activated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(opens + exits, 0);
}

// Offscreen there is no notification area; the icon still builds and shows without harm.
TEST_F(TrayIconFixture, ShowsAndHidesWithOrWithoutANotificationArea) {
    tray.Show();
    // isVisible() tells whether the icon was asked to show, so it holds even where no notification
    // area displays it.
    EXPECT_TRUE(tray.Icon().isVisible());
    tray.Hide();
    EXPECT_FALSE(tray.Icon().isVisible());
}

// Here opens is the expected number of onOpen calls. The names contain spaces, which GoogleTest
// does not accept in test names, so they pass through CaseName() first.
struct ActivationCase {
    std::string name;
    QSystemTrayIcon::ActivationReason reason;
    int opens;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TrayActivationTest : public TrayIconFixture, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(TrayActivationTest, OpensOnSingleOrDoubleClickOnly) {
    const ActivationCase& c = GetParam();
    // As the system tray reports it.
    emit tray.Icon().activated(c.reason);
    // The left side is the fixture's counter, the right side the expected count of the case.
    EXPECT_EQ(opens, c.opens);
    EXPECT_EQ(exits, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrayActivationTest,
                         ::testing::Values(ActivationCase{"single click", QSystemTrayIcon::Trigger, 1},
                                           ActivationCase{"double click", QSystemTrayIcon::DoubleClick, 1},
                                           ActivationCase{"context click", QSystemTrayIcon::Context, 0},
                                           ActivationCase{"middle click", QSystemTrayIcon::MiddleClick, 0},
                                           ActivationCase{"unknown", QSystemTrayIcon::Unknown, 0}),
                         CaseName());

} // namespace

namespace {

TEST_F(TrayIconFixture, CheckItemFollowsTheOpenItemAndReportsItsState) {
    std::vector<bool> states;
    // The item starts checked and each trigger flips it before the callback runs: true, then
    // false, then true. The callback therefore reports {false, true}, and the initial state is not
    // reported.
    QAction* item =
        tray.AddCheckItem(QStringLiteral("Follow programs"), true, [&](bool on) { states.push_back(on); });
    const QList<QAction*> actions = tray.Menu().actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->data().toInt(), TrayIcon::kOpenCommand);
    EXPECT_EQ(actions[1], item);
    EXPECT_TRUE(item->isCheckable());
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[3]->data().toInt(), TrayIcon::kExitCommand);
    item->trigger();
    item->trigger();
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
    EXPECT_EQ(opens + exits, 0);
}

// Our own items go between open and the separator above exit, in the order they are added.
TEST_F(TrayIconFixture, OwnItemsKeepTheirOrderBetweenOpenAndExit) {
    // The empty callback is enough because this item is never triggered; only its position counts.
    QAction* first = tray.AddCheckItem(QStringLiteral("Show all"), false, {});
    std::vector<int> chosen;
    // Choice 1 is the current one at the start, so "B" begins checked.
    QMenu* languages =
        tray.AddChoiceMenu(QStringLiteral("Language"), {QStringLiteral("A"), QStringLiteral("B")}, 1,
                           [&](int choice) { chosen.push_back(choice); });
    QAction* last = tray.AddCheckItem(QStringLiteral("Follow programs"), true, {});
    const QList<QAction*> actions = tray.Menu().actions();
    ASSERT_EQ(actions.size(), 6);
    EXPECT_EQ(actions[0]->data().toInt(), TrayIcon::kOpenCommand);
    EXPECT_EQ(actions[1], first);
    // A submenu appears in its parent's action list as its menuAction().
    EXPECT_EQ(actions[2], languages->menuAction());
    EXPECT_EQ(actions[3], last);
    EXPECT_TRUE(actions[4]->isSeparator());
    EXPECT_EQ(actions[5]->data().toInt(), TrayIcon::kExitCommand);

    // The submenu's items are exclusive check items: a choice moves the check and is reported.
    const QList<QAction*> items = languages->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());
    items[0]->trigger();
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());
    // Only the new choice, index 0, is reported; neither the initial choice nor the unchecking of
    // "B" adds an entry.
    EXPECT_EQ(chosen, std::vector<int>{0});
    EXPECT_EQ(opens + exits, 0);
}

TEST_F(TrayIconFixture, OpenAndExitTakeTheTextsOfAnotherLanguage) {
    TextTable russian;
    russian.SetText(1, QStringLiteral("Открыть"));
    russian.SetText(2, QStringLiteral("Выход"));
    tray.AddCheckItem(QStringLiteral("Show all"), false, {});
    tray.SetTexts(russian);
    const QList<QAction*> actions = tray.Menu().actions();
    EXPECT_EQ(actions.front()->text(), QStringLiteral("Открыть"));
    EXPECT_EQ(actions.back()->text(), QStringLiteral("Выход"));
    // The added item keeps the text its caller gave it, since SetTexts reaches only the open and
    // exit entries here.
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Show all"));
}

TEST_F(TrayIconFixture, TheTooltipIsSetAsGiven) {
    tray.SetToolTip(QStringLiteral("Gaming Mouse\nGame selected for game.exe"));
    EXPECT_EQ(tray.Icon().toolTip(), QStringLiteral("Gaming Mouse\nGame selected for game.exe"));
    // The second call replaces the whole tooltip, including the line after the break.
    tray.SetToolTip(QStringLiteral("Gaming Mouse"));
    EXPECT_EQ(tray.Icon().toolTip(), QStringLiteral("Gaming Mouse"));
}

} // namespace
