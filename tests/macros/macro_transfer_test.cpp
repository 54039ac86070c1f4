/*
 * Exports macros, folders and a whole library from one library to files in a temporary folder and
 * imports those files into a second library. SetUp fills only the source, so the target starts
 * empty in each test and holds just what the test adds or imports. The file is the sole link
 * between the two, which is why the tests stop at once when an export fails. Checks cover the
 * result code, the positions and names of the imported items, and what a refused or partly fitting
 * import leaves behind.
 */
#include "macros/macro_transfer.h"

#include "../settings/file_test_util.h"
#include "macros/macro_library_file.h"

using namespace testfiles;

namespace {

class MacroTransferTest : public TempFolder {
protected:
    // Source library: folder "Games" at 0 with macros "Jump" and "Run" and subfolder "Sub" holding
    // "Deep"; macro "Solo" at 1.
    void SetUp() override {
        // The counter is set apart from the target's, so an index carried over from the source
        // would be noticed. "Jump" takes 50 here, while the import test expects 8.
        source.nextMacroIndex = 50;
        MacroLocation games, sub, where;
        ASSERT_EQ(source.AddFolder(MacroLocation::None(), "Games", &games), LibraryResult::Added);
        ASSERT_EQ(source.AddMacro(games, "Jump", &where), LibraryResult::Added);
        // The reference into the library is used up before the next add, so it needn't stay valid
        // while the library grows.
        MacroRecord& jump = *source.Locate(where)->macro;
        jump.Insert(0, MacroAction::Key(0x20, false));
        jump.Insert(1, MacroAction::Key(0x20, true));
        // These three fields and the two actions above are read back after the import, which shows
        // that they travel through the file.
        jump.loopType = kLoopType4;
        jump.loopCount = 9;
        jump.deviceActionCount = 2;
        ASSERT_EQ(source.AddMacro(games, "Run", &where), LibraryResult::Added);
        ASSERT_EQ(source.AddFolder(games, "Sub", &sub), LibraryResult::Added);
        ASSERT_EQ(source.AddMacro(sub, "Deep", &where), LibraryResult::Added);
        ASSERT_EQ(source.AddMacro(MacroLocation::None(), "Solo", &where), LibraryResult::Added);
    }

    MacroLibrary source;
    MacroLibrary target;
};

TEST_F(MacroTransferTest, ExportAndImportOfOneMacro) {
    const QString path = Path("jump.mkf");
    EXPECT_EQ(MacroExportFileName(source, MacroLocation::At(0, 0)), "Jump.mkf");
    // Position 0 is the folder "Games", which the single-macro export refuses.
    EXPECT_EQ(ExportMacro(source, MacroLocation::At(0), path), TransferResult::NotAMacro);
    ASSERT_EQ(ExportMacro(source, MacroLocation::At(0, 0), path), TransferResult::Done);

    // "Other" takes index 7, the imported "Jump" takes 8, and the counter is left at 9.
    target.nextMacroIndex = 7;
    MacroLocation other;
    ASSERT_EQ(target.AddMacro(MacroLocation::None(), "Other", &other), LibraryResult::Added);
    MacroLocation added;
    // A selected macro is no folder: the import goes to the top level.
    ASSERT_EQ(ImportMacro(target, other, path, &added), TransferResult::Done);
    // "Other" already stands at 0, so the import is appended behind it.
    EXPECT_EQ(added, MacroLocation::At(1));
    const MacroRecord& m = *target.Locate(added)->macro;
    EXPECT_EQ(m.name, "Jump");
    EXPECT_EQ(m.macroKeyIndex, 8) << "a new index from the target library";
    EXPECT_EQ(target.nextMacroIndex, 9);
    EXPECT_EQ(m.actionCount, 2u);
    EXPECT_EQ(m.actions[1], MacroAction::Key(0x20, true));
    EXPECT_EQ(m.loopType, kLoopType4);
    EXPECT_EQ(m.loopCount, 9);
    EXPECT_EQ(m.deviceActionCount, 2);

    // "Jump" is now at the target's top level, so a second import clashes by name and the count
    // stays at 2.
    EXPECT_EQ(ImportMacro(target, MacroLocation::None(), path), TransferResult::NameExists);
    EXPECT_EQ(target.Count(), 2u);
    EXPECT_EQ(ImportMacro(target, MacroLocation::None(), Path("missing.mkf")), TransferResult::Unreadable);
}

// With a folder selected, the macro goes inside it: "Mine" is at 0, so "Solo" lands at (0, 0). The
// folder must then be marked open.
TEST_F(MacroTransferTest, ImportIntoASelectedFolderOpensIt) {
    const QString path = Path("solo.mkf");
    ASSERT_EQ(ExportMacro(source, MacroLocation::At(1), path), TransferResult::Done);
    MacroLocation folder;
    ASSERT_EQ(target.AddFolder(MacroLocation::None(), "Mine", &folder), LibraryResult::Added);
    MacroLocation added;
    ASSERT_EQ(ImportMacro(target, folder, path, &added), TransferResult::Done);
    EXPECT_EQ(added, MacroLocation::At(0, 0));
    EXPECT_EQ(target.Locate(folder)->isOpen, 1);
}

// The exported folder itself isn't recreated. Its children move up to the target's top level:
// "Jump" at 0, "Run" at 1 and "Sub" at 2, with "Deep" still inside "Sub".
TEST_F(MacroTransferTest, FolderImportBringsItsItemsWithContents) {
    const QString path = Path("Games.mbf");
    EXPECT_EQ(LibraryExportFileName(source, MacroLocation::At(0)), "Games.mbf");
    ASSERT_EQ(ExportFolderOrLibrary(source, MacroLocation::At(0), path), TransferResult::Done);
    ASSERT_EQ(ImportFolderOrLibrary(target, MacroLocation::None(), path), TransferResult::Done);
    // Count includes nested items: three at the top level plus "Deep".
    ASSERT_EQ(target.Count(), 4u);
    EXPECT_EQ(target.Locate(MacroLocation::At(0))->name, "Jump");
    EXPECT_EQ(target.Locate(MacroLocation::At(1))->name, "Run");
    EXPECT_EQ(target.Locate(MacroLocation::At(2))->isFolder, 1);
    EXPECT_EQ(target.Locate(MacroLocation::At(2, 0))->name, "Deep");
    EXPECT_EQ(target.Locate(MacroLocation::At(0))->macro->actionCount, 2u);

    // Again: every name clashes and nothing more is imported.
    EXPECT_EQ(ImportFolderOrLibrary(target, MacroLocation::None(), path), TransferResult::NameExists);
    EXPECT_EQ(target.Count(), 4u);
}

TEST_F(MacroTransferTest, LibraryImportAndFolderDepthRule) {
    const QString path = Path("AllMacroKey.mbf");
    // With no item selected the whole library is meant, and the file gets a fixed name instead of
    // an item's name.
    EXPECT_EQ(LibraryExportFileName(source, MacroLocation::None()), "AllMacroKey.mbf");
    ASSERT_EQ(ExportFolderOrLibrary(source, MacroLocation::None(), path), TransferResult::Done);

    MacroLocation top;
    MacroLocation level1;
    ASSERT_EQ(target.AddFolder(MacroLocation::None(), "Top", &top), LibraryResult::Added);
    ASSERT_EQ(target.AddFolder(top, "Inner", &level1), LibraryResult::Added);
    // "Games" holds a folder: inside a top-level folder its folder would stand at level 2.
    EXPECT_EQ(ImportFolderOrLibrary(target, top, path), TransferResult::BadTarget);
    EXPECT_EQ(ImportFolderOrLibrary(target, level1, path), TransferResult::BadTarget);
    // Both refusals happen before anything is added, so just "Top" and "Inner" are there.
    EXPECT_EQ(target.Count(), 2u);

    ASSERT_EQ(ImportFolderOrLibrary(target, MacroLocation::None(), path), TransferResult::Done);
    // The six are "Games", "Jump", "Run", "Sub", "Deep" and "Solo".
    EXPECT_EQ(target.Count(), 2u + 6u);
    EXPECT_EQ(target.Locate(MacroLocation::At(1))->name, "Games");
    // "Top" holds position 0, so "Games" moves to 1. "Sub" is its third child, at (1, 2), and
    // "Deep" the first item in that.
    EXPECT_EQ(target.Locate(MacroLocation::At(1, 2, 0))->name, "Deep");
    EXPECT_EQ(target.Locate(MacroLocation::At(2))->name, "Solo");
}

TEST_F(MacroTransferTest, FullTargetDropsTheRestSilently) {
    // The 59 macros leave one of the 60 top-level positions free, and their number names can't
    // clash with the imported ones.
    for (int i = 0; i < 59; ++i)
        ASSERT_EQ(target.AddMacro(MacroLocation::None(), QString::number(i)), LibraryResult::Added);
    const QString path = Path("Games.mbf");
    ASSERT_EQ(ExportFolderOrLibrary(source, MacroLocation::At(0), path), TransferResult::Done);
    // "Jump" takes the last position and stays there, although the result is Full because "Run"
    // and "Sub" no longer fit.
    EXPECT_EQ(ImportFolderOrLibrary(target, MacroLocation::None(), path), TransferResult::Full);
    EXPECT_EQ(target.Count(), 60u);
}

} // namespace
