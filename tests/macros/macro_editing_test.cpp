/*
 * Exercises recording and editing of macros on plain records, without a window. The recorder is
 * started on a record and then fed key codes with time stamps, while the editing functions take a
 * record and a selected row and return the row to select next. Two limits run through the cases:
 * the number of stored actions, and the separate count of device actions, which delays do not add
 * to. Value tables cover the conversion of typed text to action bytes and loop counts.
 */
#include "macros/macro_editing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::array<uint8_t, 4>;

// Stops at ValidCount, so a comparison ignores whatever lies in the slots behind the last action.
std::vector<Bytes> ActionsOf(const MacroRecord& macro) {
    std::vector<Bytes> out;
    for (uint32_t i = 0; i < macro.ValidCount(); ++i)
        out.push_back(macro.actions[i].b);
    return out;
}

// A stamp carries the time in its low bits and marks a release with this flag; without the flag
// the same code is a press.
constexpr uint32_t Release(uint32_t ms) {
    return ms | kReleaseStampBit;
}

// A macro holding n key presses (n device actions) and nothing else.
MacroRecord WithDeviceActions(int n) {
    MacroRecord macro;
    for (int i = 0; i < n; ++i)
        macro.Insert(macro.ValidCount(), MacroAction::Key(uint8_t(0x41 + i % 20), false));
    // The device action count is a field of its own beside the stored actions, and the limit tests
    // need it to be exactly n.
    macro.deviceActionCount = uint8_t(n);
    return macro;
}

TEST(MacroRecorder, KeyPressAndReleaseWithDelay) {
    // Starts from a filled record, so the counts below also show that Start empties it.
    MacroRecord macro = WithDeviceActions(3);
    MacroRecorder recorder;
    recorder.Start(macro);
    EXPECT_EQ(macro.actionCount, 0u);
    EXPECT_EQ(recorder.Feed(macro, 0x41, 1000, true), MacroRecorder::Outcome::Recorded);
    EXPECT_EQ(recorder.Feed(macro, 0x41, Release(1030), true), MacroRecorder::Outcome::Recorded);
    // The first event gets no delay before it. The second is 1030 - 1000 = 30 ms later, stored as
    // 0x1E between press and release. The release is the same code with 0x80 in the second byte.
    EXPECT_EQ(ActionsOf(macro),
              (std::vector<Bytes>{{0x41, 0, 0, 0}, {0x03, 0, 0, 0x1E}, {0x41, 0x80, 0, 0}}));
    // Press and release count, the delay between them does not.
    EXPECT_EQ(macro.deviceActionCount, 2);
}

TEST(MacroRecorder, WithoutDelaysOnlyEventsAreStored) {
    MacroRecord macro;
    MacroRecorder recorder;
    recorder.Start(macro);
    recorder.Feed(macro, 0x41, 1000, false);
    recorder.Feed(macro, 0x41, Release(1030), false);
    EXPECT_EQ(ActionsOf(macro), (std::vector<Bytes>{{0x41, 0, 0, 0}, {0x41, 0x80, 0, 0}}));
}

// A second press of a code without a release in between is a repeat and is dropped. Wheel events
// have no release, so two in a row are both kept.
TEST(MacroRecorder, HeldKeyRepeatsAreDroppedButTheWheelIsNot) {
    MacroRecord macro;
    MacroRecorder recorder;
    recorder.Start(macro);
    EXPECT_EQ(recorder.Feed(macro, 0x42, 100, false), MacroRecorder::Outcome::Recorded);
    EXPECT_EQ(recorder.Feed(macro, 0x42, 130, false), MacroRecorder::Outcome::Ignored);
    EXPECT_EQ(recorder.Feed(macro, 0x42, 160, false), MacroRecorder::Outcome::Ignored);
    EXPECT_EQ(recorder.Feed(macro, 0x42, Release(190), false), MacroRecorder::Outcome::Recorded);
    // No key is held at this point, so this code is ignored for its own sake and not as a repeat.
    EXPECT_EQ(recorder.Feed(macro, 0x05, 200, false), MacroRecorder::Outcome::Ignored);
    EXPECT_EQ(recorder.Feed(macro, kRecordWheel, 210, false), MacroRecorder::Outcome::Recorded);
    EXPECT_EQ(recorder.Feed(macro, kRecordWheel, 220, false), MacroRecorder::Outcome::Recorded);
    EXPECT_EQ(ActionsOf(macro), (std::vector<Bytes>{{0x42, 0, 0, 0},
                                                    {0x42, 0x80, 0, 0},
                                                    {kRecordWheel, 0, 0, kRecordedWheelAmount},
                                                    {kRecordWheel, 0, 0, kRecordedWheelAmount}}));
    // Press, release and two wheel steps.
    EXPECT_EQ(macro.deviceActionCount, 4);
}

struct DelayCase {
    // Becomes part of the gtest name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    uint32_t first;
    uint32_t second;
    uint32_t expectedMs;
};

class RecordedDelay : public ::testing::TestWithParam<DelayCase> {};

// The delay between two events is their stamp difference, at most 4095 ms. Stamps wrap at 31 bits:
// from 0x7FFFFFF0 to 0x10 is 0x20, or 32 ms, not a huge or negative span.
TEST_P(RecordedDelay, IsTheStampDifferenceCapped) {
    MacroRecord macro;
    MacroRecorder recorder;
    recorder.Start(macro);
    recorder.Feed(macro, 0x41, GetParam().first, true);
    recorder.Feed(macro, 0x41, Release(GetParam().second), true);
    // Press, delay, release: the delay read below is at index 1.
    ASSERT_EQ(macro.actionCount, 3u);
    EXPECT_EQ(macro.actions[1].DelayMs(), GetParam().expectedMs);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordedDelay,
                         ::testing::Values(DelayCase{"thirty", 5000, 5030, 30},
                                           DelayCase{"ten_seconds", 5000, 15000, 4095},
                                           DelayCase{"just_capped", 0, 4096, 4095},
                                           DelayCase{"wraps_at_31_bits", 0x7FFFFFF0u, 0x10, 0x20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MacroRecorder, TheEventAfter125DeviceActionsEndsRecording) {
    MacroRecord macro;
    MacroRecorder recorder;
    recorder.Start(macro);
    uint32_t t = 0;
    for (int i = 0; i < 125; ++i) {
        // Two consecutive events share a code, even i pressing and odd i releasing it, so no press
        // is taken for a repeat. The last event, i = 124, is a press left without its release.
        const uint8_t code = uint8_t(0x41 + (i / 2) % 20);
        ASSERT_EQ(recorder.Feed(macro, code, (i % 2 ? Release(t) : t), true),
                  MacroRecorder::Outcome::Recorded)
            << i;
        t += 10;
    }
    EXPECT_EQ(macro.deviceActionCount, 125);
    // 125 events with a delay before each but the first: 125 + 124 = 249.
    EXPECT_EQ(macro.actionCount, 249u);
    // 0x5A lies outside the codes used in the loop (0x41 to 0x54), so it cannot be dropped as a
    // repeat and has to meet the limit. Neither the event nor its delay is stored.
    EXPECT_EQ(recorder.Feed(macro, 0x5A, t, true), MacroRecorder::Outcome::Full);
    EXPECT_EQ(macro.deviceActionCount, 125);
    EXPECT_EQ(macro.actionCount, 249u);
}

// A click adds two device actions, press and release, and 125 is the most a macro may hold: 123 +
// 2 fits, 124 + 2 does not. A refused insert leaves the record as it was.
TEST(MacroEditing, ClickGroupLimitsAt123And124) {
    MacroRecord at123 = WithDeviceActions(123);
    ASSERT_TRUE(InsertClick(at123, -1, kRecordLeftButton).has_value());
    EXPECT_EQ(at123.deviceActionCount, 125);
    MacroRecord at124 = WithDeviceActions(124);
    EXPECT_FALSE(InsertClick(at124, -1, kRecordLeftButton).has_value());
    EXPECT_EQ(at124.actionCount, 124u);
    // A key group is refused on the same bound, although its two device actions are counted only
    // on confirmation.
    EXPECT_FALSE(InsertKeyGroup(at124, -1).has_value());
}

// A move is a single device action, so it still fits at 124, where a click does not.
TEST(MacroEditing, MoveAt124IsAcceptedAndAt125Refused) {
    MacroRecord at124 = WithDeviceActions(124);
    const std::optional<int> row = InsertMove(at124, -1, kMoveUp);
    ASSERT_TRUE(row.has_value());
    // A new move starts with an amount of 1; up is negative, hence 0xFF.
    EXPECT_EQ(at124.actions[size_t(*row)].b, (Bytes{0xE6, 0, 0, 0xFF}));
    // InsertMove stores the action without counting it, so the count has to be raised on
    // confirmation.
    ++at124.deviceActionCount; // the amount dialog's OK
    EXPECT_EQ(at124.deviceActionCount, 125);
    EXPECT_FALSE(InsertMove(at124, -1, kMoveRight).has_value());
}

TEST(MacroEditing, GroupsNeedRoomForThreeStoredActions) {
    // Delays add no device actions, so only the number of stored actions can cause the refusal:
    // 248 + 3 = 251 is too many.
    MacroRecord macro;
    for (int i = 0; i < 248; ++i)
        macro.Insert(macro.ValidCount(), MacroAction::Delay(1));
    EXPECT_FALSE(InsertClick(macro, -1, kRecordRightButton).has_value());
    EXPECT_EQ(macro.actionCount, 248u);
}

// With row 0 selected, press, delay and release land in rows 1, 2 and 3, and the old row 1 moves
// to row 4. The returned row is that of the release.
TEST(MacroEditing, ClickGoesAfterTheSelectionAndSelectsTheRelease) {
    MacroRecord macro = WithDeviceActions(2);
    const std::optional<int> release = InsertClick(macro, 0, kRecordMiddleButton);
    ASSERT_EQ(release, 3);
    EXPECT_EQ(ActionsOf(macro),
              (std::vector<Bytes>{
                  {0x41, 0, 0, 0}, {0xE2, 0, 0, 0}, {0x03, 0, 0, 50}, {0xE2, 0x80, 0, 0}, {0x42, 0, 0, 0}}));
    EXPECT_EQ(macro.deviceActionCount, 4);
}

// Inserting a key group stores three placeholder rows and returns the row of the press, leaving
// the count alone. Confirming writes the chosen code into press and release and adds 2; a group
// given up is taken out again with RemoveGroup.
TEST(MacroEditing, KeyGroupCountsOnlyWhenConfirmed) {
    MacroRecord macro;
    const std::optional<int> press = InsertKeyGroup(macro, -1);
    ASSERT_EQ(press, 0);
    EXPECT_EQ(macro.deviceActionCount, 0);
    ConfirmKeyGroup(macro, *press, 0x70);
    EXPECT_EQ(ActionsOf(macro), (std::vector<Bytes>{{0x70, 0, 0, 0}, {0x03, 0, 0, 50}, {0x70, 0x80, 0, 0}}));
    EXPECT_EQ(macro.deviceActionCount, 2);
    const std::optional<int> second = InsertKeyGroup(macro, -1);
    RemoveGroup(macro, *second, 3);
    EXPECT_EQ(macro.actionCount, 3u);
}

// A selected delay is handed back for editing instead of getting a second one next to it.
// Otherwise a delay of 100 ms is inserted after the selection. The inserted flag tells the caller
// which of the two happened.
TEST(MacroEditing, DelayInsertedAfterAKeyEditedAfterADelay) {
    MacroRecord macro;
    std::optional<DelayTarget> empty = PrepareDelay(macro, -1);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->row, 0);
    EXPECT_TRUE(empty->inserted);
    EXPECT_EQ(macro.actions[0].DelayMs(), 100u);

    std::optional<DelayTarget> again = PrepareDelay(macro, 0);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->row, 0);
    EXPECT_FALSE(again->inserted);
    EXPECT_EQ(macro.actionCount, 1u);

    macro.Insert(1, MacroAction::Key(0x41, false));
    std::optional<DelayTarget> afterKey = PrepareDelay(macro, 1);
    ASSERT_TRUE(afterKey);
    EXPECT_EQ(afterKey->row, 2);
    EXPECT_TRUE(afterKey->inserted);
}

// DeleteAction returns the row to select next: the same row while an action still follows, else
// the one above, and -1 once the macro is empty.
TEST(MacroEditing, DeleteMovesTheSelectionAndCountsDeviceActions) {
    MacroRecord macro;
    InsertClick(macro, -1, kRecordLeftButton); // press, delay, release
    EXPECT_EQ(DeleteAction(macro, 1), 1);      // the delay: the release takes its row
    EXPECT_EQ(macro.deviceActionCount, 2);
    EXPECT_EQ(DeleteAction(macro, 1), 0); // the last row: the selection goes up
    EXPECT_EQ(macro.deviceActionCount, 1);
    EXPECT_EQ(DeleteAction(macro, 0), -1); // empty
    EXPECT_EQ(macro.deviceActionCount, 0);
    // Deleting from an empty macro changes nothing and gives -1 again.
    EXPECT_EQ(DeleteAction(macro, 0), -1);
}

struct MoveCase {
    const char* name;
    int row;
    MoveTo where;
    // The row where the moved action ends up, which becomes the selection.
    int expectedRow;
    std::vector<uint8_t> expectedCodes;
};

class MoveActionCases : public ::testing::TestWithParam<MoveCase> {};

// Moving to the top or bottom shifts the actions in between by one and keeps their order; it does
// not swap two rows. From 41 42 43 44, row 2 to the top gives 43 41 42 44. A move past either end
// changes nothing and returns the same row.
TEST_P(MoveActionCases, ReordersTheActionsAndTheSelectionFollows) {
    MacroRecord macro = WithDeviceActions(4); // codes 41 42 43 44
    EXPECT_EQ(MoveAction(macro, GetParam().row, GetParam().where), GetParam().expectedRow);
    std::vector<uint8_t> codes;
    for (uint32_t i = 0; i < macro.ValidCount(); ++i)
        codes.push_back(macro.actions[i].b[0]);
    EXPECT_EQ(codes, GetParam().expectedCodes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveActionCases,
    ::testing::Values(MoveCase{"to_top", 2, MoveTo::Top, 0, {0x43, 0x41, 0x42, 0x44}},
                      MoveCase{"up", 2, MoveTo::Up, 1, {0x41, 0x43, 0x42, 0x44}},
                      MoveCase{"down", 1, MoveTo::Down, 2, {0x41, 0x43, 0x42, 0x44}},
                      MoveCase{"to_bottom", 0, MoveTo::Bottom, 3, {0x42, 0x43, 0x44, 0x41}},
                      MoveCase{"up_at_top", 0, MoveTo::Up, 0, {0x41, 0x42, 0x43, 0x44}},
                      MoveCase{"down_at_bottom", 3, MoveTo::Down, 3, {0x41, 0x42, 0x43, 0x44}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ValueCase {
    const char* name;
    // Any other value is passed on to MoveFromText, so none of the move and wheel constants may be
    // 0.
    int kind; // 0: delay
    const char* text;
    Bytes expected;
};

class ValueDialogCases : public ::testing::TestWithParam<ValueCase> {};

// Delays are stored in the last three bytes, high byte first: 1000 is 0x03E8. Text too large for
// 64 bits still ends at the cap, 0xE975A0 or 15300000 ms. Empty delay text gives 0.
TEST_P(ValueDialogCases, TextGivesTheActionWithItsValueCappedToItsRange) {
    const ValueCase& c = GetParam();
    const MacroAction action = c.kind == 0 ? DelayFromText(QString::fromLatin1(c.text))
                                           : MoveFromText(c.kind, QString::fromLatin1(c.text));
    EXPECT_EQ(action.b, c.expected);
}

// Move and wheel amounts are a signed last byte. Left, up and wheel down are negative, so left 5
// is 0xFB. Moves are capped at 127 and wheel steps at 7, and a move of 0 becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueDialogCases,
    ::testing::Values(ValueCase{"delay_plain", 0, "1000", {0x03, 0x00, 0x03, 0xE8}},
                      ValueCase{"delay_capped", 0, "99999999999999999999", {0x03, 0xE9, 0x75, 0xA0}},
                      ValueCase{"delay_empty", 0, "", {0x03, 0, 0, 0}},
                      ValueCase{"left", kMoveLeft, "5", {0xE5, 0, 0, 0xFB}},
                      ValueCase{"right_capped", kMoveRight, "300", {0xE5, 0, 0, 127}},
                      ValueCase{"up_zero_is_one", kMoveUp, "0", {0xE6, 0, 0, 0xFF}},
                      ValueCase{"down", kMoveDown, "9", {0xE6, 0, 0, 9}},
                      ValueCase{"wheel_up_capped", kWheelUp, "8", {0xE7, 0, 0, 7}},
                      ValueCase{"wheel_down", kWheelDown, "3", {0xE7, 0, 0, 0xFD}}),
    [](const auto& info) { return std::string(info.param.name); });

// 0xE0 and 0xE7 open no editor, while 0xE8, the next code up, is edited as a key again.
TEST(MacroEditing, MouseActionsAreNotEditable) {
    EXPECT_EQ(EditorOf(MacroAction::Delay(5)), ActionEditor::Delay);
    EXPECT_EQ(EditorOf(MacroAction::Key(0x41, true)), ActionEditor::Key);
    EXPECT_EQ(EditorOf(MacroAction::Key(0xE0, false)), ActionEditor::None);
    EXPECT_EQ(EditorOf(MacroAction::Key(0xE7, false)), ActionEditor::None);
    EXPECT_EQ(EditorOf(MacroAction::Key(0xE8, false)), ActionEditor::Key);
}

struct LoopCase {
    const char* name;
    const char* text;
    // Empty when the text holds no number, which is kept apart from a typed 0.
    std::optional<uint8_t> count;
    const char* shown;
};

class LoopCountCases : public ::testing::TestWithParam<LoopCase> {};

// The edit returns the count together with the text to show, so an out-of-range entry is replaced
// on screen too: "999" gives 255 and "255", "0" gives 1 and "1". Empty text stays empty.
TEST_P(LoopCountCases, TextIsClampedTo1Through255AndEmptyGivesNone) {
    const LoopCountEdit edit = ReadLoopCount(QString::fromLatin1(GetParam().text));
    EXPECT_EQ(edit.count, GetParam().count);
    EXPECT_EQ(edit.text, QString::fromLatin1(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopCountCases,
                         ::testing::Values(LoopCase{"zero", "0", uint8_t(1), "1"},
                                           LoopCase{"too_many", "999", uint8_t(255), "255"},
                                           LoopCase{"edge_255", "255", uint8_t(255), "255"},
                                           LoopCase{"edge_256", "256", uint8_t(255), "255"},
                                           LoopCase{"plain", "17", uint8_t(17), "17"},
                                           LoopCase{"empty", "", std::nullopt, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
