/*
 * Drives a CMacroManagerDlg over a temporary library and checks macro records, saved files and the
 * numbers of the notices it gives. A test usually fills the library, calls Open, selects a
 * location and then acts through clicks, window events or the numbered Run operations. The dialog
 * works on the fixture's own library and profile, so a test can read or change them between steps.
 * Answers to prompts must be set before the step that asks for them, and prompts.told collects the
 * notice numbers in order. Recorded delays come from event timestamps, so the tests need no real
 * waiting.
 */
#include "macro_manager_test_support.h"
#include "macros/function_codes.h"
#include "macros/gui/macro_lists.h"
#include "macros/gui/macro_manager_ids.h"
#include "macros/gui/show_lists.h"
#include "macros/macro_library_file.h"
#include "settings/profile_record.h"
#include "settings/text_file.h"
#include "tests/support/case_name.h"
#include "ui/check_button.h"
#include "ui/edit_box.h"

#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using Bytes = std::array<uint8_t, 4>;

// Copies only the first ValidCount() entries, so unused slots of the action array stay out of the
// comparison. In the expected values the first byte is the key, button or move code, and 0x80 in
// the second byte marks a release. First byte 0x03 is a delay, with its milliseconds in the last
// two bytes, high byte first: {0x03, 0, 0x01, 0x40} is 0x140 = 320 ms.
std::vector<Bytes> ActionsOf(const MacroRecord& macro) {
    std::vector<Bytes> out;
    for (uint32_t i = 0; i < macro.ValidCount(); ++i)
        out.push_back(macro.actions[i].b);
    return out;
}

// Fixture that owns everything the dialog is built on. SelectedMacro, Click, KeyA and MouseAt all
// dereference the dialog, so Open must come first.
class MacroManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The UI scale and g_radioWord are globals that outlive a test. Without the reset, a test
        // could start with the radio bits or the scale left by the one before it.
        SetUiScale(1);
        g_radioWord = 0;
    }
    // The dialog goes first because it was constructed over the library, profile, texts and
    // prompts held in this fixture.
    void TearDown() override { dialog.reset(); }

    // Builds and shows the manager over the library as it is now.
    CMacroManagerDlg& Open() {
        dialog =
            std::make_unique<CMacroManagerDlg>(library, profile, texts, LibraryFile(), nullptr, &prompts);
        // The controls must exist before a test looks one up by id, as Click does. Showing the
        // dialog also gives it the native window that MouseAt sends its events to.
        dialog->EnsureControlsCreated();
        dialog->show();
        return *dialog;
    }
    // Nothing creates this file up front: it appears when the dialog saves or a test commits one,
    // and it goes with the temporary directory.
    QString LibraryFile() const { return dir.filePath(QStringLiteral("MacroLibraryFile.mlf")); }
    // Clicks the centre of a control by calling the dialog's mouse handlers in the order a real
    // click would: move, press, release, leave. No QMouseEvent is made, unlike in MouseAt. The id
    // must belong to an existing control, since the result of FindControl is used unchecked.
    void Click(unsigned id) {
        const CRect r = dialog->FindControl(id)->GetRect();
        const QPoint p((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        dialog->HandleMouseMove(0, p);
        dialog->HandleLButtonDown(MK_LBUTTON, p);
        dialog->HandleLButtonUp(0, p);
        dialog->HandleMouseLeave();
    }
    void KeyA(bool release, ulong ms) { SendKey(*dialog, Qt::Key_A, QStringLiteral("a"), release, ms); }
    // A mouse button event at the dialog's window, as the platform delivers it.
    void MouseAt(QPoint client, Qt::MouseButton button, bool release, ulong ms) {
        // The button state follows Qt's convention: a press lists its own button as held, while a
        // release no longer does.
        QMouseEvent event(release ? QEvent::MouseButtonRelease : QEvent::MouseButtonPress, QPointF(client),
                          QPointF(dialog->mapToGlobal(client)), button, release ? Qt::NoButton : button,
                          Qt::NoModifier);
        // The timestamp is what recording measures delays from, so it has to be set before the
        // event is sent.
        event.setTimestamp(ms);
        QCoreApplication::sendEvent(dialog->windowHandle(), &event);
    }
    // Valid only while a macro is selected. With a folder or nothing selected there is no macro to
    // refer to, so such tests ask the dialog or the library instead.
    MacroRecord& SelectedMacro() { return *dialog->SelectedMacro(); }

    QTemporaryDir dir;
    MacroLibrary library;
    ProfileRecord profile;
    TextTable texts;
    ScriptedMacroPrompts prompts;
    // Declared last, so it is also destroyed first if the fixture is torn down without TearDown.
    std::unique_ptr<CMacroManagerDlg> dialog;
};

// --- recording -------------------------------------------------------------------------------------

TEST_F(MacroManagerTest, RecordingAKeyThirtyMillisecondsApartStoresPressDelayRelease) {
    // The macro starts with five key presses so that the test also shows that a new recording
    // replaces the old actions instead of adding to them.
    FillDeviceActions(*AddSampleMacro(library, "m"), 5);
    Open().SelectLocation(MacroLocation::At(0));
    Click(CMacroManagerDlg::kRecord);
    ASSERT_TRUE(dialog->IsRecording());
    KeyA(false, 1000);
    KeyA(true, 1030);
    Click(CMacroManagerDlg::kRecord);
    EXPECT_FALSE(dialog->IsRecording());
    // The delay is 1030 - 1000 = 30 ms = 0x1E, placed between the two events. Nothing comes before
    // the first press, because there is no earlier event to measure from.
    EXPECT_EQ(ActionsOf(SelectedMacro()),
              (std::vector<Bytes>{{0x41, 0, 0, 0}, {0x03, 0, 0, 0x1E}, {0x41, 0x80, 0, 0}}));
    // Only the press and the release count as device actions; the delay takes a place in the list
    // but not in this count.
    EXPECT_EQ(SelectedMacro().deviceActionCount, 2);
    // Stopping saved the library.
    MacroLibrary saved;
    ASSERT_TRUE(ReadMacroLibraryFile(LibraryFile(), saved));
    EXPECT_EQ(ActionsOf(*saved.Locate(MacroLocation::At(0))->macro), ActionsOf(SelectedMacro()));
}

TEST_F(MacroManagerTest, AHeldKeyGivesOnePressAndOneRelease) {
    AddSampleMacro(library, "m");
    Open().SelectLocation(MacroLocation::At(0));
    Click(CMacroManagerDlg::kRecord);
    KeyA(false, 100);
    // These presses carry the autorepeat flag and must leave no trace, neither as actions nor in
    // the timing. The one delay runs from the first press to the real release: 420 - 100 = 320 ms
    // = 0x0140.
    for (ulong t = 130; t < 400; t += 30)
        SendKey(*dialog, Qt::Key_A, QStringLiteral("a"), false, t, true);
    KeyA(true, 420);
    Click(CMacroManagerDlg::kRecord);
    EXPECT_EQ(ActionsOf(SelectedMacro()),
              (std::vector<Bytes>{{0x41, 0, 0, 0}, {0x03, 0, 0x01, 0x40}, {0x41, 0x80, 0, 0}}));
}

// X's key autorepeat sends a release and a press, both marked as repeated, for every repeat of a held
// key: holding Q for 1.5 s is still one press and one release.
TEST_F(MacroManagerTest, AHeldKeyRepeatedByXGivesOnePressAndOneRelease) {
    AddSampleMacro(library, "m");
    Open().SelectLocation(MacroLocation::At(0));
    Click(CMacroManagerDlg::kRecord);
    SendKey(*dialog, Qt::Key_Q, QStringLiteral("q"), false, 1000);
    for (ulong t = 1500; t < 2500; t += 33) {
        SendKey(*dialog, Qt::Key_Q, QStringLiteral("q"), true, t, true);
        SendKey(*dialog, Qt::Key_Q, QStringLiteral("q"), false, t, true);
    }
    // Only this release is not marked as repeated, so it is the one that ends the press made at
    // 1000.
    SendKey(*dialog, Qt::Key_Q, QStringLiteral("q"), true, 2500);
    Click(CMacroManagerDlg::kRecord);
    // 1500 ms = 0x05DC.
    EXPECT_EQ(ActionsOf(SelectedMacro()),
              (std::vector<Bytes>{{0x51, 0, 0, 0}, {0x03, 0, 0x05, 0xDC}, {0x51, 0x80, 0, 0}}));
    EXPECT_EQ(SelectedMacro().deviceActionCount, 2);
}

TEST_F(MacroManagerTest, ATenSecondPauseRecordsTheLongestDelay) {
    AddSampleMacro(library, "m");
    Open().SelectLocation(MacroLocation::At(0));
    Click(CMacroManagerDlg::kRecord);
    KeyA(false, 2000);
    KeyA(true, 12000);
    Click(CMacroManagerDlg::kRecord);
    ASSERT_EQ(SelectedMacro().actionCount, 3u);
    // The pause is 12000 - 2000 = 10000 ms, but the stored delay stops at 4095 (0xFFF), and it
    // remains a single action instead of being split into several.
    EXPECT_EQ(SelectedMacro().actions[1].DelayMs(), 4095u);
}

TEST_F(MacroManagerTest, WithoutTheDelayBoxOnlyTheEventsAreStored) {
    AddSampleMacro(library, "m");
    Open().SelectLocation(MacroLocation::At(0));
    // The delay box is on when the dialog opens, as the other recording tests rely on, so one
    // click turns it off.
    Click(CMacroManagerDlg::kRecordDelays);
    Click(CMacroManagerDlg::kRecord);
    KeyA(false, 2000);
    KeyA(true, 2100);
    // Recording is still running here: events are written to the macro as they arrive, not when
    // recording stops.
    EXPECT_EQ(ActionsOf(SelectedMacro()), (std::vector<Bytes>{{0x41, 0, 0, 0}, {0x41, 0x80, 0, 0}}));
}

TEST_F(MacroManagerTest, The126thDeviceActionEndsRecording) {
    AddSampleMacro(library, "m");
    Open().SelectLocation(MacroLocation::At(0));
    Click(CMacroManagerDlg::kRecord);
    const Qt::Key keys[] = {Qt::Key_A, Qt::Key_B, Qt::Key_C};
    ulong t = 0;
    // Even steps press and odd steps release the same key: A down, A up, B down, B up, C down, C
    // up, and round again. Step 124 is a press of C, so 125 device actions are stored and t ends
    // at 625. The 5 ms steps put a delay between every two events.
    for (int i = 0; i < 125; ++i, t += 5)
        SendKey(*dialog, keys[(i / 2) % 3], QString(), i % 2 == 1, t);
    ASSERT_TRUE(dialog->IsRecording());
    EXPECT_TRUE(prompts.told.empty());
    // This press would be device action 126. It is dropped, and recording ends by itself with
    // notice 235, the button unchecked and the library saved, without a click.
    SendKey(*dialog, Qt::Key_Z, QString(), false, t);
    EXPECT_FALSE(dialog->IsRecording());
    EXPECT_FALSE(dialog->FindControlAs<CCheckButton>(CMacroManagerDlg::kRecord)->IsChecked());
    EXPECT_EQ(prompts.told, std::vector<int>{235});
    EXPECT_EQ(SelectedMacro().deviceActionCount, 125);
    // 125 events with a delay in each of the 124 gaps make 249 entries. The refused press leaves
    // no trailing delay behind.
    EXPECT_EQ(SelectedMacro().actionCount, 249u);
    MacroLibrary saved;
    ASSERT_TRUE(ReadMacroLibraryFile(LibraryFile(), saved));
    EXPECT_EQ(saved.Locate(MacroLocation::At(0))->macro->deviceActionCount, 125);
    // Keys after the stop go nowhere.
    KeyA(false, t + 10);
    EXPECT_EQ(SelectedMacro().deviceActionCount, 125);
}

TEST_F(MacroManagerTest, MouseButtonsAreRecordedExceptTheClickOnTheRecordButton) {
    AddSampleMacro(library, "m");
    Open().SelectLocation(MacroLocation::At(0));
    Click(CMacroManagerDlg::kRecord);
    // A point away from the record button, where a click counts as input to the macro.
    const QPoint inside = ScaledRect(60, 300, 61, 301).ToQRect().topLeft();
    MouseAt(inside, Qt::RightButton, false, 500);
    MouseAt(inside, Qt::RightButton, true, 560);
    MouseAt(inside, Qt::MiddleButton, false, 600);
    MouseAt(inside, Qt::MiddleButton, true, 610);
    // The back button is not recorded and does not restart the clock: the next delay is 800 - 610
    // = 190 ms, measured from the middle button's release and not from this event at 620.
    MouseAt(inside, Qt::BackButton, false, 620);
    MouseAt(inside, Qt::LeftButton, false, 800);
    MouseAt(inside, Qt::LeftButton, true, 850);
    // The click that stops recording is not part of the macro.
    const CRect record = dialog->FindControl(CMacroManagerDlg::kRecord)->GetRect();
    MouseAt(QPoint(record.left + 3, record.top + 3), Qt::LeftButton, false, 900);
    MouseAt(QPoint(record.left + 3, record.top + 3), Qt::LeftButton, true, 910);
    // The click sent through the window may already have stopped the recording. Clicking without
    // this check would then start a new one and wipe the macro.
    if (dialog->IsRecording())
        Click(CMacroManagerDlg::kRecord);
    EXPECT_EQ(ActionsOf(SelectedMacro()), (std::vector<Bytes>{{0xE1, 0, 0, 0},
                                                              {0x03, 0, 0, 60},
                                                              {0xE1, 0x80, 0, 0},
                                                              {0x03, 0, 0, 40},
                                                              {0xE2, 0, 0, 0},
                                                              {0x03, 0, 0, 10},
                                                              {0xE2, 0x80, 0, 0},
                                                              {0x03, 0, 0, 190},
                                                              {0xE0, 0, 0, 0},
                                                              {0x03, 0, 0, 50},
                                                              {0xE0, 0x80, 0, 0}}));
    // Three buttons pressed and released give six device actions; with the five delays between
    // them the macro has eleven entries.
    EXPECT_EQ(SelectedMacro().deviceActionCount, 6);
    // Not recording: mouse buttons are only mouse buttons.
    MouseAt(inside, Qt::RightButton, false, 1000);
    // The count is unchanged from the recording: neither this press nor a delay before it was
    // added.
    EXPECT_EQ(SelectedMacro().actionCount, 11u);
}

TEST_F(MacroManagerTest, RecordingNeedsASelectedMacro) {
    // A folder is selected, which is a valid location but has no macro to record into.
    ASSERT_EQ(library.AddFolder(MacroLocation::None(), "f"), LibraryResult::Added);
    Open().SelectLocation(MacroLocation::At(0));
    Click(CMacroManagerDlg::kRecord);
    EXPECT_FALSE(dialog->IsRecording());
    // The click alone would leave the button checked, so the refusal has to uncheck it again.
    EXPECT_FALSE(dialog->FindControlAs<CCheckButton>(CMacroManagerDlg::kRecord)->IsChecked());
    EXPECT_EQ(prompts.told, std::vector<int>{234});
}

TEST_F(MacroManagerTest, WhileRecordingOnlyTheRecordButtonWorks) {
    AddSampleMacro(library, "m");
    Open().SelectLocation(MacroLocation::At(0));
    Click(CMacroManagerDlg::kRecord);
    Click(CMacroManagerDlg::kNewMacro);
    // A name is asked for when a new macro is made, so an empty list shows that the click did not
    // reach the operation.
    EXPECT_TRUE(prompts.askedWith.empty());
    EXPECT_TRUE(dialog->FindControl(CMacroManagerDlg::kTree)->IsDisabled());
    Click(CMacroManagerDlg::kRecord);
    EXPECT_FALSE(dialog->FindControl(CMacroManagerDlg::kTree)->IsDisabled());
}

// --- action editing ----------------------------------------------------------------------------------

struct InsertCase {
    const char* name;
    int deviceActions;
    // The code given to RunInsert. In these tests 0 and 1 insert a click, 3 a delay, 4 a key, and
    // 5, 7 and 8 are moves that ask for an amount.
    int operation;
    bool accepted;
    int deviceActionsAfter;
};

class MacroManagerInsert : public MacroManagerTest, public ::testing::WithParamInterface<InsertCase> {};

// The limit is 125 device actions, checked against all that an operation would add. A refused
// insertion adds nothing, not even the part that would still fit, and gives notice 237.
TEST_P(MacroManagerInsert, LimitsOfTheDeviceActions) {
    const InsertCase& c = GetParam();
    FillDeviceActions(*AddSampleMacro(library, "m"), c.deviceActions);
    // Both answers are prepared because the cases share this body: moves take the amount and the
    // key case takes the key.
    prompts.amountText = QStringLiteral("3");
    prompts.key = uint8_t(0x70);
    Open().SelectLocation(MacroLocation::At(0));
    dialog->RunInsert(c.operation);
    EXPECT_EQ(SelectedMacro().deviceActionCount, c.deviceActionsAfter);
    EXPECT_EQ(prompts.told, c.accepted ? std::vector<int>{} : std::vector<int>{237});
}

// A click or a key adds a press and a release, so 123 + 2 = 125 fits and 124 + 2 = 126 does not. A
// move adds one: 124 + 1 = 125 fits, 125 + 1 does not.
INSTANTIATE_TEST_SUITE_P(Cases, MacroManagerInsert,
                         ::testing::Values(InsertCase{"click_at_123", 123, 0, true, 125},
                                           InsertCase{"click_at_124", 124, 1, false, 124},
                                           InsertCase{"key_at_124", 124, 4, false, 124},
                                           InsertCase{"key_at_123", 123, 4, true, 125},
                                           InsertCase{"move_at_124", 124, 5, true, 125},
                                           InsertCase{"move_at_125", 125, 8, false, 125}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MacroManagerTest, InsertedActionsGoAfterTheSelectionAndCancelledOnesGoAgain) {
    AddSampleMacro(library, "m");
    Open().SelectLocation(MacroLocation::At(0));
    prompts.amountText = QStringLiteral("5");
    dialog->RunInsert(5); // move left 5
    EXPECT_EQ(dialog->SelectedAction(), 0);
    prompts.key = uint8_t(0x70);
    dialog->RunInsert(4); // key F1 after it
    // The key goes in as press, delay and release at places 1 to 3, and the selection ends on the
    // last of them, so the next insertion follows the whole group.
    EXPECT_EQ(dialog->SelectedAction(), 3);
    prompts.delayText = QStringLiteral("250");
    dialog->RunInsert(3); // after the release: a new delay
    // An answer without a value stands for a cancelled prompt. The cancelled move and key must
    // leave no entry and no change in the count.
    prompts.amountText.reset();
    dialog->RunInsert(7); // cancelled
    prompts.key.reset();
    dialog->RunInsert(4); // cancelled
    // Moving left by 5 is stored as -5 in one byte: 256 - 5 = 251 = 0xFB. The 50 ms between press
    // and release comes with the inserted key, not from a prompt.
    EXPECT_EQ(
        ActionsOf(SelectedMacro()),
        (std::vector<Bytes>{
            {0xE5, 0, 0, 0xFB}, {0x70, 0, 0, 0}, {0x03, 0, 0, 50}, {0x70, 0x80, 0, 0}, {0x03, 0, 0, 250}}));
    // One move, one press and one release; the two delays are not counted.
    EXPECT_EQ(SelectedMacro().deviceActionCount, 3);
}

TEST_F(MacroManagerTest, EditAndDeleteOfTheSelectedAction) {
    MacroRecord& macro = *AddSampleMacro(library, "m");
    macro.Insert(0, MacroAction::Key(0x41, false));
    macro.Insert(1, MacroAction::Delay(10));
    macro.Insert(2, MacroAction::Key(0xE0, false));
    // The actions are put in directly, so the count is set here to match them: the key press and
    // the mouse button, without the delay.
    macro.deviceActionCount = 2;
    Open().SelectLocation(MacroLocation::At(0));
    prompts.delayText = QStringLiteral("77");
    prompts.key = uint8_t(0x42);
    // The delay takes its new value from delayText and the key from prompts.key. For the mouse
    // button the key answer 0x42 is still waiting, so a wrongly allowed edit would show up in the
    // last entry.
    dialog->SelectAction(1);
    Click(CMacroManagerDlg::kEditAction);
    dialog->SelectAction(0);
    Click(CMacroManagerDlg::kEditAction);
    dialog->SelectAction(2);
    Click(CMacroManagerDlg::kEditAction); // a mouse button: not editable
    EXPECT_EQ(ActionsOf(macro), (std::vector<Bytes>{{0x42, 0, 0, 0}, {0x03, 0, 0, 77}, {0xE0, 0, 0, 0}}));
    Click(CMacroManagerDlg::kDeleteAction);
    // The deleted action was the last one, so the selection steps back from 2 to 1, and the count
    // drops because a mouse button is a device action.
    EXPECT_EQ(dialog->SelectedAction(), 1);
    EXPECT_EQ(macro.deviceActionCount, 1);
    // Entry 0 of the action menu moves the selected action up by one. The delay at place 1 changes
    // places with the key at 0, and the selection goes with it.
    dialog->RunActionMenu(0);
    EXPECT_EQ(dialog->SelectedAction(), 0);
    EXPECT_EQ(ActionsOf(macro), (std::vector<Bytes>{{0x03, 0, 0, 77}, {0x42, 0, 0, 0}}));
}

TEST_F(MacroManagerTest, InsertWithoutAMacroIsRefused) {
    Open();
    dialog->RunInsert(0);
    // Notice 236 means there is no macro to insert into; 237 is used when there is one but it has
    // no room.
    EXPECT_EQ(prompts.told, std::vector<int>{236});
}

TEST_F(MacroManagerTest, AFullMacroAcceptsNothingAndShows) {
    MacroRecord& macro = *AddSampleMacro(library, "m");
    // Delays do not count as device actions, so the refusal below can come only from the limit of
    // 250 entries in total, not from the limit of 125.
    for (int i = 0; i < MacroRecord::kMaxActions; ++i)
        macro.Insert(macro.ValidCount(), MacroAction::Delay(uint32_t(i)));
    Open().SelectLocation(MacroLocation::At(0));
    dialog->SelectAction(249);
    dialog->RunInsert(3); // the delay before the insertion point is edited, nothing inserted
    dialog->RunInsert(5);
    // A single notice: the delay operation was accepted because it changes an existing entry, and
    // only the move was refused.
    EXPECT_EQ(prompts.told, std::vector<int>{237});
    EXPECT_EQ(macro.actionCount, 250u);
    // Drawing must also cope with a completely filled action list.
    EXPECT_FALSE(dialog->Render().isNull());
}

// --- loop mode -------------------------------------------------------------------------------------

struct LoopTyping {
    const char* name;
    const char* typed;
    // The text left in the edit box once the typed characters have been corrected; stored is the
    // loop count the macro then holds.
    const char* shown;
    uint8_t stored;
};

class MacroManagerLoop : public MacroManagerTest, public ::testing::WithParamInterface<LoopTyping> {};

TEST_P(MacroManagerLoop, TypedCountIsRepaired) {
    MacroRecord& macro = *AddSampleMacro(library, "m");
    // Starts in another loop mode so that the count box is disabled at first and the radio click
    // has to enable it.
    macro.loopType = kLoopType1;
    Open().SelectLocation(MacroLocation::At(0));
    CEditBox* edit = dialog->LoopCountEdit();
    EXPECT_FALSE(edit->isEnabled());
    Click(CMacroManagerDlg::kLoopCountRadio);
    EXPECT_EQ(macro.loopType, kLoopCount);
    ASSERT_TRUE(edit->isEnabled());
    EXPECT_EQ(edit->text(), "1");
    // The box already shows "1", so without clearing it "42" would be added to that digit.
    edit->clear();
    QTest::keyClicks(edit, QString::fromLatin1(GetParam().typed));
    EXPECT_EQ(edit->text(), QString::fromLatin1(GetParam().shown));
    // The macro is changed as the text is typed, without a confirming step. Out of range input
    // goes to the nearest limit: 0 becomes 1 and 999 becomes 255.
    EXPECT_EQ(macro.loopCount, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, MacroManagerLoop,
                         ::testing::Values(LoopTyping{"zero", "0", "1", 1},
                                           LoopTyping{"too_many", "999", "255", 255},
                                           LoopTyping{"some", "42", "42", 42}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MacroManagerTest, LoopRadiosStoreTheLoopType) {
    MacroRecord& macro = *AddSampleMacro(library, "m");
    Open().SelectLocation(MacroLocation::At(0));
    // The mask 0xE000 picks the top three bits, which show the chosen loop radio. A new macro
    // starts in count mode, which is 0x8000; once is 0x2000.
    EXPECT_EQ(g_radioWord & 0xE000, 0x8000u);
    Click(CMacroManagerDlg::kLoopHeld);
    EXPECT_EQ(macro.loopType, kLoopType4);
    EXPECT_FALSE(dialog->LoopCountEdit()->isEnabled());
    Click(CMacroManagerDlg::kLoopOnce);
    EXPECT_EQ(macro.loopType, kLoopType1);
    EXPECT_EQ(g_radioWord & 0xE000, 0x2000u);
    dialog->SelectLocation(MacroLocation::None());
    // With no macro selected, no loop radio may stay marked.
    EXPECT_EQ(g_radioWord & 0xE000, 0u);
}

TEST_F(MacroManagerTest, LettersInTheLoopCountAreRefused) {
    AddSampleMacro(library, "m");
    Open().SelectLocation(MacroLocation::At(0));
    QTest::keyClicks(dialog->LoopCountEdit(), QStringLiteral("x"));
    // The letter is refused with a notice, and the old text stays, so the count is not lost.
    EXPECT_EQ(prompts.told, std::vector<int>{175});
    EXPECT_EQ(dialog->LoopCountEdit()->text(), "1");
}

// --- library tree ------------------------------------------------------------------------------------

TEST_F(MacroManagerTest, NewMacroGoesIntoTheSelectedFolderAndIsSelected) {
    MacroLocation folder;
    ASSERT_EQ(library.AddFolder(MacroLocation::None(), "f", &folder), LibraryResult::Added);
    Open().SelectLocation(folder);
    // The scripted names are used in order, one for each prompt: accepted, already taken, and
    // empty.
    prompts.names = {QStringLiteral("a"), QStringLiteral("a"), QString()};
    Click(CMacroManagerDlg::kNewMacro);
    EXPECT_EQ(dialog->CurrentLocation(), MacroLocation::At(0, 0));
    // The folder is opened so that the new macro in it can be seen.
    EXPECT_EQ(library.Locate(folder)->isOpen, 1);
    // The new macro is selected now, so the folder has to be chosen again for the next one to go
    // into it.
    dialog->SelectLocation(folder);
    Click(CMacroManagerDlg::kNewMacro); // the same name in the same folder
    Click(CMacroManagerDlg::kNewMacro); // no name
    EXPECT_EQ(prompts.told, (std::vector<int>{241, 242}));
    // Folders are counted too: the folder and the one macro accepted.
    EXPECT_EQ(library.Count(), 2u);
}

TEST_F(MacroManagerTest, NewFolderIsRefusedBelowLevel1) {
    MacroLocation folder;
    library.AddFolder(MacroLocation::None(), "f", &folder);
    library.AddFolder(folder, "g");
    // The selected item is itself a folder inside a folder, and a new folder there would be one
    // level too deep.
    Open().SelectLocation(MacroLocation::At(0, 0));
    prompts.names = {QStringLiteral("h")};
    dialog->RunLibraryOperation(1);
    EXPECT_EQ(prompts.told, std::vector<int>{243});
    EXPECT_EQ(library.Count(), 2u);
}

TEST_F(MacroManagerTest, AFullFolderSaysSo) {
    // Fills all kPositions places at the top level. Nothing is selected after Open, so the new
    // macro would go there as well.
    for (int i = 0; i < MacroLibrary::kPositions; ++i)
        AddSampleMacro(library, QStringLiteral("m%1").arg(i));
    Open();
    prompts.names = {QStringLiteral("one more")};
    Click(CMacroManagerDlg::kNewMacro);
    EXPECT_EQ(prompts.told, std::vector<int>{255});
}

TEST_F(MacroManagerTest, RenameToATakenOrEmptyNameIsRefusedWithANotice) {
    AddSampleMacro(library, "a");
    AddSampleMacro(library, "b");
    Open().SelectLocation(MacroLocation::At(1));
    prompts.names = {QStringLiteral("a"), QString(), QStringLiteral("c")};
    dialog->RunLibraryOperation(4);
    dialog->RunLibraryOperation(4);
    dialog->RunLibraryOperation(4);
    // The prompt is offered the current name each time. It is still "b" on the third call, which
    // shows that the refused names changed nothing.
    EXPECT_EQ(prompts.askedWith, (std::vector<QString>{"b", "b", "b"}));
    EXPECT_EQ(prompts.told, (std::vector<int>{241, 242}));
    EXPECT_EQ(library.Locate(MacroLocation::At(1))->name, "c");
    // The name is held twice, in the library item and in the macro record, and renaming has to
    // change both.
    EXPECT_EQ(library.Locate(MacroLocation::At(1))->macro->name, "c");
}

TEST_F(MacroManagerTest, DeletingAFolderWithAMacroInUseIsRefused) {
    MacroLocation folder;
    library.AddFolder(MacroLocation::None(), "f", &folder);
    const int32_t used = AddSampleMacro(library, "m", folder)->macroKeyIndex;
    // A button uses a macro when its function code is FN_MACRO and its index is that of the macro.
    // The button points at a macro inside the folder, so the check has to look below the item
    // being deleted.
    profile.m_buttons[4].functionCode = {FN_MACRO, 0x21, 1};
    profile.m_buttons[4].macroKeyIndex = used;
    Open().SelectLocation(folder);
    Click(CMacroManagerDlg::kDeleteItem);
    // Notice 232 comes before the check for use, so the refusal 257 follows it.
    EXPECT_EQ(prompts.told, (std::vector<int>{232, 257}));
    EXPECT_EQ(library.Count(), 2u);
    // Only the function code is cleared and the index stays. A leftover index alone does not count
    // as use, and the open dialog sees the change because it reads this same profile.
    profile.m_buttons[4].functionCode = {0, 0, 0};
    prompts.told.clear();
    Click(CMacroManagerDlg::kDeleteItem);
    EXPECT_EQ(prompts.told, std::vector<int>{232});
    // Deleting the folder takes the macro inside it along.
    EXPECT_EQ(library.Count(), 0u);
    EXPECT_EQ(dialog->CurrentLocation(), MacroLocation::None());
    Click(CMacroManagerDlg::kDeleteItem);
    EXPECT_EQ(prompts.told, (std::vector<int>{232, 233}));
}

TEST_F(MacroManagerTest, ExportAndImportOfAMacroGoRoundTrip) {
    MacroRecord& macro = *AddSampleMacro(library, "combo");
    FillDeviceActions(macro, 7);
    macro.loopType = kLoopType4;
    Open().SelectLocation(MacroLocation::At(0));
    prompts.savePath = dir.filePath(QStringLiteral("combo.mkf"));
    dialog->RunLibraryOperation(2);
    EXPECT_EQ(prompts.suggested, "combo.mkf");
    // Copied before the deletion below, after which the reference named macro must not be used.
    const std::vector<Bytes> exported = ActionsOf(macro);
    dialog->RunLibraryOperation(5); // delete it
    ASSERT_EQ(library.Count(), 0u);

    prompts.openPath = prompts.savePath;
    dialog->RunLibraryOperation(3);
    ASSERT_NE(dialog->SelectedMacro(), nullptr);
    EXPECT_EQ(SelectedMacro().name, "combo");
    EXPECT_EQ(ActionsOf(SelectedMacro()), exported);
    EXPECT_EQ(SelectedMacro().deviceActionCount, 7);
    EXPECT_EQ(SelectedMacro().loopType, kLoopType4);
    // Buttons refer to macros by this index, so an imported macro gets one of its own and does not
    // take back that of the deleted macro.
    EXPECT_EQ(SelectedMacro().macroKeyIndex, 2) << "a new index";
    // A second import of the same name is refused.
    dialog->RunLibraryOperation(3);
    // 232 comes from the deletion and 241 from the second import; the export and the first import
    // gave no notice.
    EXPECT_EQ(prompts.told, (std::vector<int>{232, 241}));
}

TEST_F(MacroManagerTest, ExportAndImportOfTheLibraryGoRoundTrip) {
    MacroLocation folder;
    library.AddFolder(MacroLocation::None(), "f", &folder);
    FillDeviceActions(*AddSampleMacro(library, "inner", folder), 3);
    AddSampleMacro(library, "outer");
    Open();
    prompts.savePath = dir.filePath(QStringLiteral("all.mbf"));
    dialog->RunLibraryOperation(7);
    EXPECT_EQ(prompts.suggested, "AllMacroKey.mbf");

    MacroLibrary before;
    ASSERT_TRUE(ReadMacroLibraryFile(prompts.savePath, before));
    library.Clear();
    // The library was emptied without the dialog knowing, so its selection is cleared to keep it
    // from pointing at an item that is gone.
    dialog->SelectLocation(MacroLocation::None());
    prompts.openPath = prompts.savePath;
    dialog->RunLibraryOperation(6);
    EXPECT_EQ(prompts.told, std::vector<int>{256});
    // The import must keep the structure and the order: the folder first with its macro inside,
    // then the outer macro.
    ASSERT_NE(library.Locate(MacroLocation::At(0, 0)), nullptr);
    EXPECT_EQ(library.Locate(MacroLocation::At(0, 0))->name, "inner");
    EXPECT_EQ(library.Locate(MacroLocation::At(0, 0))->macro->deviceActionCount, 3);
    EXPECT_EQ(library.Locate(MacroLocation::At(1))->name, "outer");
}

// An export that cannot be written says why; one that would grow the library past what its file can
// hold is refused when it is imported (see the library file's tests for the limit itself).
TEST_F(MacroManagerTest, AnExportThatCannotBeWrittenSaysWhy) {
    AddSampleMacro(library, "combo");
    Open().SelectLocation(MacroLocation::At(0));
    // The directory "missing" does not exist, so the file cannot be created, and the system's own
    // reason has to reach the user.
    prompts.savePath = dir.filePath(QStringLiteral("missing/combo.mkf"));
    dialog->RunLibraryOperation(2);
    EXPECT_EQ(prompts.told, std::vector<int>{433});
    ASSERT_EQ(prompts.details.size(), 1u);
    EXPECT_TRUE(prompts.details[0].contains("No such file or directory")) << prompts.details[0].toStdString();

    // The library's own file, when it cannot be saved on closing, says why too.
    ASSERT_TRUE(QDir().mkpath(LibraryFile()));
    Click(CMacroManagerDlg::kClose);
    EXPECT_EQ(prompts.told, (std::vector<int>{433, 433}));
    ASSERT_EQ(prompts.details.size(), 2u);
    EXPECT_TRUE(prompts.details[1].contains("not a regular file")) << prompts.details[1].toStdString();
}

TEST_F(MacroManagerTest, ClosingSavesWithNoSelection) {
    AddSampleMacro(library, "m");
    Open().SelectLocation(MacroLocation::At(0));
    Click(CMacroManagerDlg::kClose);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->CurrentLocation(), MacroLocation::None());
    MacroLibrary saved;
    // Starts from a location that is not the expected result, so None can only come from the file.
    // The same start value is used when closing during a recording.
    MacroLocation selection = MacroLocation::At(5);
    ASSERT_TRUE(ReadMacroLibraryFile(LibraryFile(), saved, &selection));
    EXPECT_EQ(selection, MacroLocation::None());
    EXPECT_EQ(saved.Count(), 1u);
}

// A library read with a damaged entry is saved on close only after its file is kept beside it, so the
// entry that could not be read is not lost.
TEST_F(MacroManagerTest, ClosingKeepsALibraryFileReadWithErrors) {
    AddSampleMacro(library, "first");
    AddSampleMacro(library, "second");
    QStringList lines = MacroLibraryLines(library, MacroLocation::None());
    const qsizetype second = lines.indexOf(QStringLiteral("++++++++MacroItemName=second"));
    ASSERT_GE(second, 0);
    // Spoils one line inside the entry of "second". The entry of "first" stays readable, so the
    // read gives a library with one macro and one unread part.
    lines[second + 5] = QStringLiteral("MacroKeyLoopType0");
    TextFileWriter writer;
    writer.AddLines(lines);
    ASSERT_TRUE(writer.Commit(LibraryFile()));
    const QByteArray original = writer.Bytes();
    // False means that something was left out, not that nothing was read: the library now holds
    // the readable part and names the rest in unreadParts.
    EXPECT_FALSE(ReadMacroLibraryFile(LibraryFile(), library));
    ASSERT_EQ(library.unreadParts, QStringList{"\"second\""});

    Open();
    Click(CMacroManagerDlg::kClose);
    QFile kept(LibraryFile() + ".bak");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), original);
    MacroLibrary saved;
    ASSERT_TRUE(ReadMacroLibraryFile(LibraryFile(), saved));
    // The new file holds only "first"; what is left of "second" is now found only in the .bak
    // copy.
    EXPECT_EQ(saved.Count(), 1u);
}

// While recording only the record button works; the window closed by the program (when it quits)
// still saves.
TEST_F(MacroManagerTest, ClosingWhileRecordingStopsAndSaves) {
    AddSampleMacro(library, "m");
    Open().SelectLocation(MacroLocation::At(0));
    Click(CMacroManagerDlg::kRecord);
    KeyA(false, 10);
    Click(CMacroManagerDlg::kClose);
    EXPECT_TRUE(dialog->IsRecording()) << "the close button is disabled while recording";
    // Closing the window itself does not go through the disabled button, so it has to end the
    // recording on its own before saving.
    dialog->close();
    EXPECT_FALSE(dialog->IsRecording());
    EXPECT_EQ(dialog->CurrentLocation(), MacroLocation::None());
    MacroLibrary saved;
    MacroLocation selection = MacroLocation::At(5);
    ASSERT_TRUE(ReadMacroLibraryFile(LibraryFile(), saved, &selection));
    EXPECT_EQ(selection, MacroLocation::None());
    EXPECT_EQ(saved.Count(), 1u);
    // The press made before closing is kept although its release never came.
    EXPECT_EQ(saved.Locate(MacroLocation::At(0))->macro->actionCount, 1u);
}

struct LibraryMenuCase {
    const char* name;
    bool sampleMacro;
    bool onRow;   // right-click on the first row, else below the rows
    bool menuKey; // the menu key on the focused tree instead of a right click
    std::vector<int> captions;
};

class MacroManagerLibraryMenu : public MacroManagerTest,
                                public ::testing::WithParamInterface<LibraryMenuCase> {};

// The library menu opens on a row with every operation, beside the rows (an empty library) with the
// four that need no chosen item.
TEST_P(MacroManagerLibraryMenu, OpensWithTheOperationsThePlaceAllows) {
    const LibraryMenuCase& c = GetParam();
    // Gives each caption its own text number as its text, so the menu entries can be read back as
    // numbers and compared.
    for (int n = 245; n <= 252; ++n)
        texts.SetText(n, QString::number(n));
    if (c.sampleMacro)
        AddSampleMacro(library, "a");
    Open();
    const CRect tree = dialog->Tree()->GetRect();
    if (c.menuKey) {
        if (c.onRow)
            dialog->SelectLocation(MacroLocation::At(0));
        // The menu key acts on the control that has the focus, so the tree needs it before the
        // event is sent.
        dialog->SetFocusControl(dialog->Tree());
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog->windowHandle(), &press);
    } else {
        // Five pixels below the top edge lies in the first row. Five above the bottom edge is past
        // the rows, as there is at most one.
        const QPoint point(tree.left + 20, c.onRow ? tree.top + 5 : tree.bottom - 5);
        dialog->HandleMouseMove(0, point);
        MouseAt(point, Qt::RightButton, false, 1);
        MouseAt(point, Qt::RightButton, true, 2);
    }
    // The cast gives null both when no popup is open and when it is of another kind, so the check
    // below covers both.
    const auto* menu = dynamic_cast<CMacroListPopup*>(dialog->Popup(0));
    ASSERT_NE(menu, nullptr);
    std::vector<int> shown;
    for (const PopupItem& item : menu->Items())
        shown.push_back(item.text.toInt());
    EXPECT_EQ(shown, c.captions);
    // Each entry runs its own operation: the caption's number is 245 + the operation code.
    for (const PopupItem& item : menu->Items())
        EXPECT_EQ(item.value, item.text.toInt() - 245);
}

const std::vector<int> kEveryOperation{245, 246, 247, 248, 249, 250, 251, 252};
// Less 245 these are operations 0, 1, 3 and 6; among them 1 makes a folder, 3 imports a macro and
// 6 imports a library.
const std::vector<int> kNoItemNeeded{245, 246, 248, 251};

INSTANTIATE_TEST_SUITE_P(
    Cases, MacroManagerLibraryMenu,
    ::testing::Values(LibraryMenuCase{"empty library", false, false, false, kNoItemNeeded},
                      LibraryMenuCase{"below the rows", true, false, false, kNoItemNeeded},
                      LibraryMenuCase{"on a row", true, true, false, kEveryOperation},
                      LibraryMenuCase{"menu key, empty library", false, false, true, kNoItemNeeded},
                      LibraryMenuCase{"menu key on the selected row", true, true, true, kEveryOperation}),
    CaseName());

TEST_F(MacroManagerTest, AnEmptyLibraryShowsNothingAndRefusesWhatNeedsASelection) {
    Open();
    EXPECT_TRUE(dialog->Tree()->Rows().empty());
    dialog->RunLibraryOperation(2);
    dialog->RunLibraryOperation(4);
    dialog->EditSelectedAction();
    dialog->DeleteSelectedAction();
    dialog->RunActionMenu(3);
    // The export (2) and the rename (4) answer with different notices, 234 and 233. The calls on
    // actions do nothing and stay silent when there is no macro.
    EXPECT_EQ(prompts.told, (std::vector<int>{234, 233}));
    EXPECT_FALSE(dialog->Render().isNull());
}

} // namespace

namespace {

// A menu choice runs its operation from the event loop, once the menu has gone.
TEST_F(MacroManagerTest, MenuChoicesRunAfterTheMenuHasGone) {
    AddSampleMacro(library, "a");
    Open().SelectLocation(MacroLocation::At(0));
    prompts.names = {QStringLiteral("renamed")};
    dialog->SendMessage(1169, 0, 4); // library menu: rename
    // The message only queues the operation; nothing may run until the event loop is entered
    // below.
    EXPECT_TRUE(prompts.askedWith.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(library.Locate(MacroLocation::At(0))->name, "renamed");
    prompts.amountText = QStringLiteral("2");
    dialog->SendMessage(1167, 0, 8); // insert menu: move down
    QCoreApplication::processEvents();
    ASSERT_EQ(SelectedMacro().actionCount, 1u);
    // The vertical move has code 0xE6 with the amount in the last byte, and a positive value is
    // down.
    EXPECT_EQ(SelectedMacro().actions[0].b, (Bytes{0xE6, 0, 0, 2}));
}

} // namespace

namespace {

// A library file cut short imports what could be read and says so: the macros that came in and those
// that did not, never a plain "imported".
TEST_F(MacroManagerTest, ALibraryFileReadInPartSaysWhatCameInAndWhatWasLeftOut) {
    MacroLibrary two;
    for (const char* name : {"Whole", "Halved"}) {
        MacroLocation at;
        ASSERT_EQ(two.AddMacro(MacroLocation::None(), name, &at), LibraryResult::Added);
    }
    QStringList lines = MacroLibraryLines(two, MacroLocation::None());
    // Cuts the end off the last entry, "Halved", while the entry of "Whole" before it stays
    // complete.
    lines = lines.mid(0, lines.size() - 3);
    TextFileWriter cut;
    cut.AddLines(lines);
    const QString path = dir.filePath(QStringLiteral("cut.mbf"));
    ASSERT_TRUE(cut.Commit(path));

    Open().SelectLocation(MacroLocation::None());
    prompts.openPath = path;
    dialog->RunLibraryOperation(6);
    EXPECT_EQ(prompts.told, std::vector<int>{kTextImportedInPart});
    // The first text lists what came in and the second what was left out, both with quoted names.
    EXPECT_EQ(prompts.details, (std::vector<QString>{"\"Whole\"", "\"Halved\""}));
    ASSERT_NE(library.Locate(MacroLocation::At(0)), nullptr);
    EXPECT_EQ(library.Locate(MacroLocation::At(0))->name, "Whole");
    const MacroLibraryItem* second = library.Locate(MacroLocation::At(1));
    // The place may be missing or hold an item without a name; either way, the half-read macro
    // must not appear as if it were complete.
    EXPECT_TRUE(second == nullptr || second->name.isEmpty());
}

} // namespace
