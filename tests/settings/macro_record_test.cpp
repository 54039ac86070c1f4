/*
 * Pins the slot arithmetic of a macro's 250 fixed action slots and the copying of one macro into
 * another. The tests build records through Insert and also look into the actions array directly,
 * because shifting moves slots beyond actionCount too. Each test makes its own records, so they
 * can run in any order.
 */
#include "settings/macro_record.h"

#include <gtest/gtest.h>

namespace {

MacroAction Key(uint8_t vk) {
    return MacroAction::Key(vk, false);
}

// Slot i gets key code i, so an action that has moved shows which slot it came from. Counts up to
// 250 keep i within a byte.
MacroRecord Filled(uint32_t count) {
    MacroRecord m;
    for (uint32_t i = 0; i < count; ++i)
        EXPECT_TRUE(m.Insert(i, Key(static_cast<uint8_t>(i))));
    return m;
}

TEST(MacroActions, InsertShiftsUpAndDropsTheLastSlot) {
    MacroRecord m = Filled(3);
    m.actions[249] = Key(0x99);
    m.actions[248] = Key(0x98);
    // Slots 1 to 248 move up by one, past the count of 3 as well: 248 lands in 249 and the former
    // 249 falls out.
    ASSERT_TRUE(m.Insert(1, Key(0x41)));
    EXPECT_EQ(m.actionCount, 4u);
    EXPECT_EQ(m.Get(0), Key(0));
    EXPECT_EQ(m.Get(1), Key(0x41));
    EXPECT_EQ(m.Get(2), Key(1));
    EXPECT_EQ(m.Get(3), Key(2));
    EXPECT_EQ(m.actions[249], Key(0x98)); // 249's old content is gone, 248 moved up
}

TEST(MacroActions, InsertBeyondTheCountAppendsAndAFullMacroRefuses) {
    MacroRecord m = Filled(2);
    // Index 100 is beyond the count of 2, so the action lands in slot 2 and leaves no gap.
    ASSERT_TRUE(m.Insert(100, Key(0x42)));
    EXPECT_EQ(m.Get(2), Key(0x42));
    MacroRecord full = Filled(250);
    EXPECT_FALSE(full.Insert(0, Key(1)));
    EXPECT_EQ(full.actionCount, 250u);
}

TEST(MacroActions, RemoveShiftsDownAndZeroesTheLastSlot) {
    MacroRecord m = Filled(3);
    m.actions[249] = Key(0x99);
    EXPECT_FALSE(m.Remove(3));
    ASSERT_TRUE(m.Remove(0));
    EXPECT_EQ(m.actionCount, 2u);
    EXPECT_EQ(m.Get(0), Key(1));
    EXPECT_EQ(m.Get(1), Key(2));
    EXPECT_EQ(m.actions[248], Key(0x99));
    EXPECT_EQ(m.actions[249], MacroAction{});
}

TEST(MacroActions, GetAndSetBounds) {
    MacroRecord m = Filled(2);
    EXPECT_EQ(m.Get(250), Key(0));
    EXPECT_EQ(m.Get(100000), Key(0));
    // Set is bounded by the 250 slots, not by the count, which stays at 2.
    EXPECT_TRUE(m.Set(249, Key(5)));
    EXPECT_FALSE(m.Set(250, Key(5)));
    EXPECT_EQ(m.actionCount, 2u);
}

TEST(MacroActions, ValueIsLittleEndianWithB0Low) {
    const MacroAction a = MacroAction::Delay(10);
    // b[0] is 3 for a delay, and the low byte of the 10 ms is in b[3]. Value() takes b[0] as its
    // lowest byte, which gives 0x0A000003.
    EXPECT_EQ(a.b, (std::array<uint8_t, 4>{0x03, 0x00, 0x00, 0x0A}));
    EXPECT_EQ(a.Value(), 0x0A000003u);
    EXPECT_EQ(MacroAction::FromValue(0x0A000003u), a);
    EXPECT_EQ(MacroAction::Delay(0x123456).DelayMs(), 0x123456u);
}

TEST(MacroCopy, CopyIntoButtonTakesContentsNotIdentity) {
    MacroRecord source = Filled(3);
    source.name = "combo";
    source.macroKeyIndex = 17;
    source.loopType = 4;
    source.loopCount = 9;
    source.deviceActionCount = 3;
    MacroRecord button = Filled(10);
    button.CopyIntoButton(&source);
    EXPECT_EQ(button.name, "combo");
    EXPECT_EQ(button.macroKeyIndex, 17);
    EXPECT_EQ(button.actionCount, 3u);
    EXPECT_EQ(button.loopType, 4);
    EXPECT_EQ(button.loopCount, 9);
    EXPECT_EQ(button.deviceActionCount, 3);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(button.Get(i), source.Get(i));
    source.actions[0] = Key(0x55);
    EXPECT_EQ(button.Get(0), Key(0)); // an independent copy

    button.CopyIntoButton(&button); // onto itself: unchanged
    EXPECT_EQ(button.actionCount, 3u);
    button.CopyIntoButton(nullptr); // no source: emptied, the rest kept
    EXPECT_EQ(button.actionCount, 0u);
    EXPECT_EQ(button.name, "combo");
}

TEST(MacroCopy, HandEditedCountAbove250CopiesOnly250) {
    MacroRecord source = Filled(250);
    source.actionCount = 4000;
    MacroRecord button;
    button.CopyIntoButton(&source);
    EXPECT_EQ(button.actionCount, 250u);
}

} // namespace
