/*
 * Checks the two lists of the macro window: the tree of folders and macros, and the rows of one
 * macro's actions. Row texts are compared directly, while the lists run inside a test dialog that
 * takes clicks and renders to an image. Rows are 20 pixels high, and the click and pixel positions
 * rest on that.
 */
#include "macros/gui/show_lists.h"
#include "skin_folder.h"
#include "test_dialog.h"
#include "ui/ui_globals.h"

#include <gtest/gtest.h>

namespace {

// The third argument of Key is read as a signed byte for moves and the wheel: 0xFD is -3 and gives
// "Move Left 3", 0xE0 is -32 and gives "Wheel Down 32". A delay puts its high byte first, so 1, 2
// is 1 * 256 + 2 = 258.
TEST(MacroActionText, RowTextsOfEveryKind) {
    const struct {
        MacroAction action;
        const char* text;
    } cases[] = {
        {MacroAction::Delay(50), "50ms"},
        {MacroAction{{0x05, 0, 1, 2}}, "258ms"},
        {MacroAction::Key(0xE5, false, 3), "Move Right 3"},
        {MacroAction::Key(0xE5, false, 0xFD), "Move Left 3"},
        {MacroAction::Key(0xE6, false, 7), "Move Down 7"},
        {MacroAction::Key(0xE6, false, 0xFF), "Move Up 1"},
        {MacroAction::Key(0xE7, false, 2), "Wheel Up 2"},
        {MacroAction::Key(0xE7, false, 0xE0), "Wheel Down 32"},
        {MacroAction::Key(0x41, true), "A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MacroActionText(c.action), QString::fromLatin1(c.text)) << c.text;
}

TEST(ShowLists, TreeRowsFollowOpenFoldersAndSelectionIsRecorded) {
    MacroLibrary library;
    MacroLocation folder;
    ASSERT_EQ(library.AddFolder(MacroLocation::None(), QStringLiteral("Games"), &folder),
              LibraryResult::Added);
    ASSERT_EQ(library.AddMacro(folder, QStringLiteral("Combo")), LibraryResult::Added);
    ASSERT_EQ(library.AddMacro(MacroLocation::None(), QStringLiteral("Copy")), LibraryResult::Added);
    CEditShowList* list = nullptr;
    TestDialog dialog([&](TestDialog& d) { list = d.Create<CEditShowList>(0, CRect{0, 0, 140, 100}); });
    dialog.EnsureControlsCreated();
    list->SetLibrary(&library);
    EXPECT_EQ(list->VisibleRowCount(), 5);
    // The closed folder and the macro beside it; the macro inside the folder has no row yet.
    ASSERT_EQ(list->RowCount(), 2);
    // A press on the folder icon opens it and shows its macro below it.
    dialog.Click(8, 10);
    ASSERT_EQ(list->RowCount(), 3);
    EXPECT_EQ(list->Rows()[1].text, QStringLiteral("Combo"));
    EXPECT_EQ(list->Rows()[1].depth, 1);
    // y 30 falls in the second row, now the folder's first macro, so the recorded location carries
    // the folder index and then 0.
    dialog.Click(80, 30);
    EXPECT_EQ(g_macroTreeSelection.row, 1);
    EXPECT_EQ(g_macroTreeSelection.location, MacroLocation::At(folder.stage0Index, 0));
    // A press below the last row selects nothing new.
    dialog.Click(80, 90);
    EXPECT_EQ(list->SelectedRow(), 1);
}

TEST_F(SkinFolder, ActionRowsShowAnIconOfTheirKind) {
    const struct {
        const char* picture;
        MacroAction action;
        QColor color;
    } rows[] = {
        {"macro_down.png", MacroAction::Key(0x41, false), QColor(0, 200, 0)},
        {"macro_up.png", MacroAction::Key(0x41, true), QColor(200, 120, 0)},
        {"macro_time.png", MacroAction::Delay(20), QColor(0, 120, 220)},
        {"macro_move.png", MacroAction::Key(0xE5, false, 4), QColor(200, 0, 200)},
        {"macro_wheel.png", MacroAction::Key(0xE7, false, 1), QColor(220, 220, 220)},
    };
    // Declared before the dialog because the list is given a pointer to it.
    MacroRecord macro;
    for (size_t i = 0; i < std::size(rows); ++i) {
        // The pictures have to be on disk before LoadDefaultImages runs.
        Write(QString::fromLatin1(rows[i].picture), {16, 16}, rows[i].color);
        macro.Insert(static_cast<uint32_t>(i), rows[i].action);
    }
    TestDialog dialog([&](TestDialog& d) {
        auto* list = d.Create<CImageShowList>(0, CRect{0, 0, 140, 120});
        list->LoadDefaultImages();
        list->SetMacro(&macro);
    });
    dialog.EnsureControlsCreated();
    const QImage image = dialog.Render();
    // Samples the middle of each row, y 10 for the first and 90 for the fifth, at an x inside the
    // icon.
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(image.pixelColor(12, 20 * static_cast<int>(i) + 10), rows[i].color) << rows[i].picture;
}

} // namespace
