/*
 * Checks the rules for editing a macro tree in memory: where a new macro or folder goes, which
 * names a rename accepts, when a button's macro blocks a deletion, and what an import from another
 * library copies or refuses. The functions under test are free functions that take a library and a
 * location, where None means the top level. Most tests start from the same small tree, so
 * positions such as (0, 0, 0) mean the same item throughout. The import tests use two libraries,
 * one as the source and one as the target, with no file between them.
 */
#include "macros/macro_tree_editing.h"

#include "macros/function_codes.h"
#include "settings/profile_record.h"

#include <gtest/gtest.h>

namespace {

// Top level: folder "F" (0) holding folder "G" (0,0) holding macro "m" (0,0,0); macro "top" (1).
MacroLibrary SampleLibrary() {
    // EXPECT is used because the function returns a value, and GoogleTest's ASSERT macros work
    // only in functions returning void.
    MacroLibrary lib;
    MacroLocation at;
    // The order of the adds fixes the positions: "F" must come first to be at 0, because the next
    // two adds name their parents by number and not through the returned location.
    EXPECT_EQ(lib.AddFolder(MacroLocation::None(), "F", &at), LibraryResult::Added);
    EXPECT_EQ(lib.AddFolder(MacroLocation::At(0), "G", &at), LibraryResult::Added);
    EXPECT_EQ(lib.AddMacro(MacroLocation::At(0, 0), "m", &at), LibraryResult::Added);
    EXPECT_EQ(lib.AddMacro(MacroLocation::None(), "top", &at), LibraryResult::Added);
    return lib;
}

TEST(MacroTreeEditing, NewMacroGoesIntoASelectedFolderElseTopLevel) {
    const MacroLibrary lib = SampleLibrary();
    EXPECT_EQ(NewMacroParent(lib, MacroLocation::None()), MacroLocation::None());
    EXPECT_EQ(NewMacroParent(lib, MacroLocation::At(0)), MacroLocation::At(0));
    EXPECT_EQ(NewMacroParent(lib, MacroLocation::At(0, 0)), MacroLocation::At(0, 0));
    // "m" lies in folder "G", yet selecting it doesn't select its folder: the new macro goes to
    // the top level.
    EXPECT_EQ(NewMacroParent(lib, MacroLocation::At(0, 0, 0)), MacroLocation::None());
    EXPECT_EQ(NewMacroParent(lib, MacroLocation::At(1)), MacroLocation::None());
}

TEST(MacroTreeEditing, NewFolderOnlyUnderTheTopOrALevel0Folder) {
    const MacroLibrary lib = SampleLibrary();
    EXPECT_EQ(NewFolderParent(lib, MacroLocation::None()), MacroLocation::None());
    EXPECT_EQ(NewFolderParent(lib, MacroLocation::At(0)), MacroLocation::At(0));
    EXPECT_EQ(NewFolderParent(lib, MacroLocation::At(1)), MacroLocation::None());
    // An empty result means that no folder can be made here, which differs from None, the top
    // level. "G" is already at level 1, so a folder inside it would stand at level 2.
    EXPECT_EQ(NewFolderParent(lib, MacroLocation::At(0, 0)), std::nullopt);
    // A macro inside "G" is refused too, whereas the top-level macro at 1 above leads to the top
    // level.
    EXPECT_EQ(NewFolderParent(lib, MacroLocation::At(0, 0, 0)), std::nullopt);
}

struct RenameCase {
    // This becomes part of the test's name, where GoogleTest accepts letters, digits and
    // underscores but no spaces.
    const char* name;
    const char* newName;
    RenameResult expected;
    // A refused rename must leave the old name, so the cases with an error expect "top" here.
    const char* nameAfter;
};

class RenameCases : public ::testing::TestWithParam<RenameCase> {};

TEST_P(RenameCases, RenamesUnlessTheNameIsEmptyMultiLineOrTakenInItsFolder) {
    MacroLibrary lib = SampleLibrary();
    // Lands at position 2, beside "top", and supplies the sibling name for the clash case.
    lib.AddMacro(MacroLocation::None(), "other");
    EXPECT_EQ(RenameItem(lib, MacroLocation::At(1), QString::fromUtf8(GetParam().newName)),
              GetParam().expected);
    EXPECT_EQ(lib.Locate(MacroLocation::At(1))->name, QString::fromUtf8(GetParam().nameAfter));
    // The name is stored twice, in the tree item and in the macro record, and both must change or
    // stay together.
    EXPECT_EQ(lib.Locate(MacroLocation::At(1))->macro->name, QString::fromUtf8(GetParam().nameAfter));
}

// Macros and folders of one parent share their names, so "F" is taken at the top level, while "m"
// is free there because it lies in "G". Keeping "top" counts as unchanged and not as a clash with
// itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenameCases,
    ::testing::Values(RenameCase{"renamed", "new", RenameResult::Renamed, "new"},
                      RenameCase{"unchanged", "top", RenameResult::Unchanged, "top"},
                      RenameCase{"empty", "", RenameResult::EmptyName, "top"},
                      RenameCase{"sibling_name", "other", RenameResult::NameExists, "top"},
                      RenameCase{"folder_name", "F", RenameResult::NameExists, "top"},
                      RenameCase{"name_in_other_folder", "m", RenameResult::Renamed, "m"},
                      RenameCase{"line_break", "a\nb", RenameResult::LineBreak, "top"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MacroTreeEditing, ButtonsHoldingAMacroBelowAnItemRefuseItsDeletion) {
    const MacroLibrary lib = SampleLibrary();
    // A button refers to its macro by index and not by tree position, so the index is read from
    // the library.
    const int32_t nested = lib.Locate(MacroLocation::At(0, 0, 0))->macro->macroKeyIndex;
    ProfileRecord profile;
    profile.m_buttons[4].functionCode = {FN_MACRO, 0x21, 1};
    profile.m_buttons[4].macroKeyIndex = nested;
    // The check goes down through the folders: "F" holds "G", which holds the macro, so all three
    // locations report the use. The macro "top" has another index and doesn't.
    EXPECT_TRUE(UsedByButton(lib, MacroLocation::At(0), profile));
    EXPECT_TRUE(UsedByButton(lib, MacroLocation::At(0, 0), profile));
    EXPECT_TRUE(UsedByButton(lib, MacroLocation::At(0, 0, 0), profile));
    EXPECT_FALSE(UsedByButton(lib, MacroLocation::At(1), profile));
    // A button that no longer holds a macro code does not count.
    profile.m_buttons[4].functionCode = {0x00, 0, 0};
    EXPECT_FALSE(UsedByButton(lib, MacroLocation::At(0), profile));
}

TEST(MacroTreeEditing, ImportMacroTakesANewIndexAndTheContents) {
    MacroLibrary scratch = SampleLibrary();
    // The scratch library stands in the place of a loaded file: its macro gets contents that the
    // copy must show.
    MacroRecord& source = *scratch.Locate(MacroLocation::At(0, 0, 0))->macro;
    source.Insert(0, MacroAction::Key(0x41, false));
    source.deviceActionCount = 1;
    source.loopType = kLoopType4;
    MacroLibrary target;
    target.nextMacroIndex = 40;
    MacroLocation added;
    EXPECT_EQ(ImportMacro(target, MacroLocation::None(), scratch, MacroLocation::At(0, 0, 0), &added),
              ImportResult::Imported);
    const MacroRecord& copy = *target.Locate(added)->macro;
    EXPECT_EQ(copy.name, "m");
    // The copy takes the target's counter value 40, whatever index the macro has in the scratch
    // library.
    EXPECT_EQ(copy.macroKeyIndex, 40);
    EXPECT_EQ(copy.actionCount, 1u);
    EXPECT_EQ(copy.deviceActionCount, 1);
    EXPECT_EQ(copy.loopType, kLoopType4);
    EXPECT_EQ(ImportMacro(target, MacroLocation::None(), scratch, MacroLocation::At(0, 0, 0)),
              ImportResult::NameExists);
    // Position 0 is a folder, so there is no macro to import from it.
    EXPECT_EQ(ImportMacro(target, MacroLocation::None(), scratch, MacroLocation::At(0)),
              ImportResult::NothingToImport);
}

TEST(MacroTreeEditing, ImportWholeLibraryBringsFoldersWithTheirContents) {
    const MacroLibrary scratch = SampleLibrary();
    MacroLibrary target;
    // None as the source location selects the whole library. As the target is empty, the items
    // keep the positions they had in the source.
    EXPECT_EQ(ImportFolder(target, MacroLocation::None(), scratch, MacroLocation::None()),
              ImportResult::Imported);
    // Stops the test before the next line would dereference a null item.
    ASSERT_NE(target.Locate(MacroLocation::At(0, 0, 0)), nullptr);
    EXPECT_EQ(target.Locate(MacroLocation::At(0, 0, 0))->name, "m");
    EXPECT_EQ(target.Locate(MacroLocation::At(1))->name, "top");
    // Again: the first name clashes and ends the import.
    EXPECT_EQ(ImportFolder(target, MacroLocation::None(), scratch, MacroLocation::None()),
              ImportResult::NameExists);
}

TEST(MacroTreeEditing, ImportOfAFolderWithFoldersIntoALevel1FolderIsTooDeep) {
    const MacroLibrary scratch = SampleLibrary();
    // Source and target have the same tree, so (0, 0) names "G" in both, and the depth check and
    // the name clash can be tried with the same positions.
    MacroLibrary target = SampleLibrary();
    // The file selects folder F, whose child G is a folder: it cannot go into G.
    EXPECT_EQ(ImportFolder(target, MacroLocation::At(0, 0), scratch, MacroLocation::At(0)),
              ImportResult::TooDeep);
    // The children of G (one macro) go into G's twin: a name clash with the macro already there.
    EXPECT_EQ(ImportFolder(target, MacroLocation::At(0, 0), scratch, MacroLocation::At(0, 0)),
              ImportResult::NameExists);
    // Position 1 is a macro, which has no children to bring: the counterpart of importing a single
    // macro from a folder.
    EXPECT_EQ(ImportFolder(target, MacroLocation::None(), scratch, MacroLocation::At(1)),
              ImportResult::NothingToImport);
}

TEST(MacroTreeEditing, ImportIntoAFullFolderSaysSo) {
    // The results of the adds aren't looked at one by one. The count at the end covers them: a
    // failed add would leave it below kPositions.
    MacroLibrary target;
    for (int i = 0; i < MacroLibrary::kPositions; ++i)
        target.AddMacro(MacroLocation::None(), QStringLiteral("x%1").arg(i));
    const MacroLibrary scratch = SampleLibrary();
    // The names "x0", "x1" and so on differ from "F" and "top", so the refusal comes from the lack
    // of room and not from a clash.
    EXPECT_EQ(ImportFolder(target, MacroLocation::None(), scratch, MacroLocation::None()),
              ImportResult::Full);
    EXPECT_EQ(target.Count(), size_t(MacroLibrary::kPositions));
}

} // namespace
