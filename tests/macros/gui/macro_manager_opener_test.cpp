#include "macros/function_codes.h"
#include "macros/gui/macro_manager_opener.h"
#include "macros/macro_library_file.h"
#include "settings/data_folder.h"
#include "settings/profile_record.h"
#include "settings/text_table.h"
#include "test_dialog.h"
#include "tests/doubles/recording_scheduler.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MacroManagerOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(folder.ConfigFolder()));
    }
    MacroManagerOpener MakeOpener(MacroManagerOpener::RunManager run) {
        return MacroManagerOpener(MacroManagerOpenerParts{library, folder, texts,
                                                          [this]() -> ProfileRecord& { return profile; },
                                                          scheduler, macrosChanged, [this] { ++refreshes; },
                                                          [this] { ++libraryAwaits; }},
                                  std::move(run));
    }

    QTemporaryDir dir;
    // Initialised from dir's path, so dir has to stay declared above it.
    DataFolder folder = DataFolder::At(dir.path());
    MacroLibrary library;
    TextTable texts;
    ProfileRecord profile;
    RecordingScheduler scheduler;
    bool macrosChanged = false;
    int refreshes = 0;
    int libraryAwaits = 0; // the library is loaded before the manager opens
    TestDialog window;
};

// The manager saves the library it edits; the window then reads the file back, so what the manager
// left unsaved does not count.
TEST_F(MacroManagerOpenerTest, AfterTheManagerTheLibraryIsReadBackAndMacroButtonsAreWritten) {
    // This one macro button is why a Buttons write is expected below; the next test leaves the
    // profile at its defaults and expects none.
    profile.m_buttons[2].functionCode = {FN_MACRO, 0x21, 1};
    bool flagWhileOpen = false;
    MacroManagerOpener opener = MakeOpener([&](CDlgBase&) {
        flagWhileOpen = macrosChanged;
        library.AddMacro(MacroLocation::None(), QStringLiteral("saved"));
        // A failed ASSERT here leaves only the lambda, and the test body carries on after the
        // manager returns.
        ASSERT_TRUE(SaveMacroLibrary(MacroLibraryPath(folder), library, MacroLocation::None()));
        library.AddMacro(MacroLocation::None(), QStringLiteral("not saved"));
    });
    opener.MapMessages(window);
    window.SendMessage(MacroManagerOpener::kButtonId, MacroManagerOpener::kButtonId, CtrlEvent_Clicked);
    EXPECT_TRUE(flagWhileOpen);
    EXPECT_TRUE(macrosChanged) << "cleared by the write pass that copies the macros";
    ASSERT_EQ(library.Count(), 1u);
    EXPECT_EQ(library.Locate(MacroLocation::At(0))->name, "saved");
    EXPECT_EQ(scheduler.groups, std::vector<WriteGroup>{WriteGroup::Buttons});
    EXPECT_EQ(refreshes, 1);
}

TEST_F(MacroManagerOpenerTest, WithoutMacroButtonsNothingIsWritten) {
    int runs = 0;
    MacroManagerOpener opener = MakeOpener([&](CDlgBase&) {
        // Still 1 after the earlier press, so a press does not even await the library.
        EXPECT_EQ(libraryAwaits, 1);
        ++runs;
    });
    opener.MapMessages(window);
    window.SendMessage(MacroManagerOpener::kButtonId, MacroManagerOpener::kButtonId, CtrlEvent_Pressed);
    EXPECT_EQ(runs, 0) << "only a click opens it";
    opener.Open(window);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(scheduler.groups.empty());
    EXPECT_EQ(refreshes, 1);
}

} // namespace
