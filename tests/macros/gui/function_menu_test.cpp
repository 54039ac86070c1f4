/*
 * Checks the function menu popup in two steps: the entries that CreateItems builds from the text
 * table, then the messages its owner receives while the pointer moves over a created menu. The
 * owner is declared before the menu, which takes it as a pointer.
 */
#include "macros/gui/function_menus.h"
#include "settings/text_table.h"
#include "test_dialog.h"

#include <gtest/gtest.h>

namespace {

TEST(FunctionMenu, SeventeenEntriesWithFiveSubmenus) {
    TextTable texts;
    for (int n = 20; n <= 39; ++n)
        texts.SetText(n, QStringLiteral("t%1").arg(n));
    TestDialog owner;
    CFunctionMenuPopup menu(&owner, texts);
    menu.CreateItems();
    ASSERT_EQ(menu.Items().size(), 17u);
    // Text numbers do not follow the order of the entries: the fifteenth shows text 36 and the
    // seventeenth text 34.
    EXPECT_EQ(menu.Items()[14].text, QStringLiteral("t36"));
    EXPECT_EQ(menu.Items()[16].text, QStringLiteral("t34"));
    int submenus = 0;
    for (const PopupItem& item : menu.Items())
        submenus += item.submenu;
    EXPECT_EQ(submenus, 5);
    EXPECT_TRUE(menu.Items()[5].submenu);
    EXPECT_EQ(menu.width(), 162);
}

TEST(FunctionMenu, EntriesAskForTheirSubmenuOrToCloseIt) {
    TextTable texts;
    TestDialog owner;
    owner.Record({1033, 1040, 1043, 1154, 1157, 1160});
    CFunctionMenuPopup menu(&owner, texts);
    menu.Create(&owner, 0, 0, 300, 300, 1027, 2014);
    // Entry values start at 1, so value 6 is Items()[5], the entry the first test requires to have
    // a submenu.
    auto centreOf = [&menu](int value) { return menu.Items()[value - 1].rect.ToQRect().center(); };
    menu.HandleMouseMove(centreOf(6));
    menu.HandleMouseMove(centreOf(6) + QPoint(3, 2)); // still on the same entry: nothing new
    menu.HandleMouseMove(centreOf(1));
    menu.HandleMouseMove(QPoint(-5, -5)); // leaving says nothing: the pointer may be on its way
    menu.HandleMouseMove(centreOf(11));
    menu.HandleMouseMove(centreOf(12));
    menu.HandleMouseMove(centreOf(13));
    menu.HandleMouseMove(centreOf(15));
    menu.HandleMouseMove(centreOf(17));
    // Each row is the message, the 2014 given to Create and the entry's value. Entries 1 and 17
    // share 1033, while 6, 11, 12, 13 and 15 each have a message of their own.
    EXPECT_EQ(owner.received, (std::vector<Received>{{1040, 2014, 6},
                                                     {1033, 2014, 1},
                                                     {1043, 2014, 11},
                                                     {1160, 2014, 12},
                                                     {1157, 2014, 13},
                                                     {1154, 2014, 15},
                                                     {1033, 2014, 17}}));
    menu.close();
}

} // namespace
