/*
 * Checks the in-memory macro library: a tree of up to three levels with 60 positions in each list,
 * addressed by a stage and one index per level. AddMacro and AddFolder pick the position
 * themselves and refuse bad names or targets, while Place puts an item at a given location and
 * needs no parent folder there. The tests use Place to build trees with gaps, then check removal,
 * visiting order and the search by key index.
 */
#include "macros/macro_library.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

MacroLibraryItem MacroItem(const QString& name, int32_t keyIndex) {
    MacroLibraryItem item;
    item.name = name;
    item.macro = std::make_unique<MacroRecord>();
    item.macro->name = name;
    item.macro->macroKeyIndex = keyIndex;
    return item;
}

MacroLibraryItem FolderItem(const QString& name) {
    MacroLibraryItem item;
    item.name = name;
    item.isFolder = 1;
    return item;
}

// A freed position is used again, but a key index is not. The macros a and b take 1 and 2; c moves
// into position 0 after a is removed and still gets 3, so a binding to the removed macro cannot
// end up on c.
TEST(MacroLibrary, AddTakesFirstFreePositionAndIssuesIndices) {
    MacroLibrary lib;
    MacroLocation at;
    ASSERT_EQ(lib.AddMacro(MacroLocation::None(), "a", &at), LibraryResult::Added);
    EXPECT_EQ(at, MacroLocation::At(0));
    ASSERT_EQ(lib.AddMacro(MacroLocation::None(), "b", &at), LibraryResult::Added);
    EXPECT_EQ(at, MacroLocation::At(1));
    lib.Remove(MacroLocation::At(0));
    ASSERT_EQ(lib.AddMacro(MacroLocation::None(), "c", &at), LibraryResult::Added);
    EXPECT_EQ(at, MacroLocation::At(0));
    EXPECT_EQ(lib.Locate(at)->macro->macroKeyIndex, 3);
    EXPECT_EQ(lib.nextMacroIndex, 4);
    EXPECT_EQ(lib.Locate(at)->macro->loopType, 2);
}

TEST(MacroLibrary, NamesAreUniquePerFolderAndEmptyNamesRefused) {
    MacroLibrary lib;
    MacroLocation folder;
    ASSERT_EQ(lib.AddFolder(MacroLocation::None(), "games", &folder), LibraryResult::Added);
    // Macros and folders in one list share their names.
    EXPECT_EQ(lib.AddMacro(MacroLocation::None(), "games"), LibraryResult::NameExists);
    EXPECT_EQ(lib.AddMacro(folder, "games"), LibraryResult::Added); // another folder: fine
    EXPECT_EQ(lib.AddMacro(folder, "games"), LibraryResult::NameExists);
    EXPECT_EQ(lib.AddMacro(folder, ""), LibraryResult::EmptyName);
    // A name is one line of the library file.
    EXPECT_EQ(lib.AddMacro(folder, "two\nlines"), LibraryResult::LineBreak);
    EXPECT_EQ(lib.AddFolder(MacroLocation::None(), "carriage\rreturn"), LibraryResult::LineBreak);
    // Of all the calls above, one macro was added, so the index went from 1 to 2. Folders and
    // refused macros use up no index.
    EXPECT_EQ(lib.nextMacroIndex, 2);
}

// The deepest level holds macros only: a folder inside a folder inside a folder is refused, while
// a macro there is accepted.
TEST(MacroLibrary, FoldersOnlyAtLevelsZeroAndOne) {
    MacroLibrary lib;
    MacroLocation top, sub, deep;
    ASSERT_EQ(lib.AddFolder(MacroLocation::None(), "top", &top), LibraryResult::Added);
    ASSERT_EQ(lib.AddFolder(top, "sub", &sub), LibraryResult::Added);
    EXPECT_EQ(sub, MacroLocation::At(0, 0));
    EXPECT_EQ(lib.AddFolder(sub, "deeper"), LibraryResult::BadTarget);
    ASSERT_EQ(lib.AddMacro(sub, "m", &deep), LibraryResult::Added);
    EXPECT_EQ(deep, MacroLocation::At(0, 0, 0));
    EXPECT_EQ(lib.AddMacro(deep, "x"), LibraryResult::BadTarget); // a macro is no folder
}

TEST(MacroLibrary, FullLevelAddsNothing) {
    MacroLibrary lib;
    for (int i = 0; i < 60; ++i)
        ASSERT_EQ(lib.AddMacro(MacroLocation::None(), QString::number(i)), LibraryResult::Added);
    EXPECT_EQ(lib.AddMacro(MacroLocation::None(), "extra"), LibraryResult::Full);
    EXPECT_EQ(lib.Count(), 60u);
}

TEST(MacroLibrary, LocationsOutsideTheRangesAreRejected) {
    MacroLibrary lib;
    // The order is stage, then the three indices. The first four entries each break the index
    // their own stage uses, on either side of 0 to 59 for stage 0; the last two have a stage
    // outside 0 to 2.
    const MacroLocation bad[] = {{0, 60, 0, 0}, {0, -1, 0, 0}, {1, 0, 60, 0},
                                 {2, 0, 0, 60}, {3, 0, 0, 0},  {-1, 0, 0, 0}};
    for (const MacroLocation& l : bad) {
        EXPECT_FALSE(lib.Place(l, MacroItem("x", 1)));
        EXPECT_EQ(lib.Locate(l), nullptr);
    }
    EXPECT_EQ(lib.Count(), 0u);
}

// Removing At(2, 0) must take the macro at At(2, 0, 5) with it, but not its neighbour At(2, 1),
// nor At(3, 0, 5), which differs just in the first index. Removing At(2) then leaves that one
// item.
TEST(MacroLibrary, RemoveTakesEverythingBelow) {
    MacroLibrary lib;
    lib.Place(MacroLocation::At(2), FolderItem("f"));
    lib.Place(MacroLocation::At(2, 0), FolderItem("g"));
    lib.Place(MacroLocation::At(2, 0, 5), MacroItem("m", 1));
    lib.Place(MacroLocation::At(3, 0, 5), MacroItem("other", 2));
    lib.Place(MacroLocation::At(2, 1), MacroItem("n", 3));
    ASSERT_TRUE(lib.Remove(MacroLocation::At(2, 0)));
    EXPECT_EQ(lib.Locate(MacroLocation::At(2, 0, 5)), nullptr);
    EXPECT_NE(lib.Locate(MacroLocation::At(2, 1)), nullptr);
    EXPECT_NE(lib.Locate(MacroLocation::At(3, 0, 5)), nullptr);
    ASSERT_TRUE(lib.Remove(MacroLocation::At(2)));
    EXPECT_EQ(lib.Count(), 1u);
}

// Items are placed in a mixed order to show that the visit does not follow insertion. The stage
// decides first: deep comes last although its first index is the lowest, and folder at 2 comes
// before later at 5.
TEST(MacroLibrary, ForEachIsLevelByLevel) {
    MacroLibrary lib;
    lib.Place(MacroLocation::At(2, 0), MacroItem("inner", 1));
    lib.Place(MacroLocation::At(5), MacroItem("later", 2));
    lib.Place(MacroLocation::At(2), FolderItem("folder"));
    lib.Place(MacroLocation::At(0, 0, 0), MacroItem("deep", 3));
    std::vector<QString> order;
    lib.ForEach([&](const MacroLocation&, const MacroLibraryItem& item) { order.push_back(item.name); });
    EXPECT_EQ(order, (std::vector<QString>{"folder", "later", "inner", "deep"}));
}

// The search goes level by level and stops reading a list at its first free position, but goes on
// with the next list.
TEST(MacroLibrary, SearchOrderGapsAndFolders) {
    MacroLibrary lib;
    lib.Place(MacroLocation::At(0), FolderItem("f"));
    lib.Place(MacroLocation::At(1), MacroItem("top", 7));
    lib.Place(MacroLocation::At(3), MacroItem("after gap", 8)); // position 2 is free: never searched
    lib.Place(MacroLocation::At(0, 0), MacroItem("second", 7)); // same index, found later than "top"
    lib.Place(MacroLocation::At(0, 1), MacroItem("second b", 9));
    // Position 59 of the top level is itself free, as are 2 and 4 to 58. The macro is still found,
    // so a gap at the top does not end the search through the lists below.
    lib.Place(MacroLocation::At(59, 0), MacroItem("last folder", 10));
    lib.Place(MacroLocation::At(0, 1, 0), MacroItem("third", 11));
    // Position 0 of this list is free, so index 12 at position 1 is not found.
    lib.Place(MacroLocation::At(0, 2, 1), MacroItem("third gap", 12));

    MacroLocation where;
    ASSERT_NE(lib.FindMacroByKeyIndex(7, &where), nullptr);
    // Index 7 exists twice; the top level is searched before the folder, so At(1) wins over At(0,
    // 0).
    EXPECT_EQ(where, MacroLocation::At(1));
    EXPECT_EQ(lib.FindMacroByKeyIndex(8), nullptr);
    ASSERT_NE(lib.FindMacroByKeyIndex(9, &where), nullptr);
    EXPECT_EQ(where, MacroLocation::At(0, 1));
    ASSERT_NE(lib.FindMacroByKeyIndex(10, &where), nullptr);
    EXPECT_EQ(where, MacroLocation::At(59, 0));
    ASSERT_NE(lib.FindMacroByKeyIndex(11, &where), nullptr);
    EXPECT_EQ(where, MacroLocation::At(0, 1, 0));
    EXPECT_EQ(lib.FindMacroByKeyIndex(12), nullptr);
    EXPECT_EQ(lib.FindMacroByKeyIndex(0), nullptr); // the folder carries no macro
}

// sizeof leaves out allocated memory, so this holds only while the positions are not stored in the
// object itself. Three full levels have 60 + 3600 + 216000 places.
TEST(MacroLibrary, EmptyLibraryIsSmall) {
    EXPECT_LT(sizeof(MacroLibrary), 1024u);
}

} // namespace
