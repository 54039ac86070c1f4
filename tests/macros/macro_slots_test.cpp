/*
 * Checks how the macros bound to a profile's buttons get slot numbers. NumberMacroSlots goes
 * through the buttons, looks up each macro in the library by its key index, and writes slot, loop
 * type and loop count into the button's function code. It reports the next free slot and whether
 * buttons changed, and it takes the macrosChanged flag by reference: when set, the library's
 * macros are copied into the buttons and the flag is cleared.
 */
#include "macros/function_codes.h"
#include "macros/macro_library.h"
#include "macros/macro_slots.h"
#include "settings/profile_record.h"
#include "settings/text_table.h"

#include <gtest/gtest.h>

namespace {

class MacroSlots : public ::testing::Test {
protected:
    void SetUp() override {
        // The name a button gets when its macro is missing from the library.
        texts.SetText(34, "Disabled");
        SetDefaults(profile, 0, texts, 0x3311);
        AddLibraryMacro(MacroLocation::At(0), "first", 10, kLoopCount, 3);
        AddLibraryMacro(MacroLocation::At(1), "second", 11, kLoopType4, 7);
    }

    void AddLibraryMacro(const MacroLocation& at, const QString& name, int32_t key, uint8_t loopType,
                         uint8_t loopCount) {
        MacroLibraryItem item;
        item.name = name;
        item.macro = std::make_unique<MacroRecord>();
        item.macro->name = name;
        item.macro->macroKeyIndex = key;
        item.macro->loopType = loopType;
        item.macro->loopCount = loopCount;
        // Four device actions and one action let a test tell which parts of the record were copied
        // to a button.
        item.macro->deviceActionCount = 4;
        item.macro->Insert(0, MacroAction::Key(0x41, false));
        library.Place(at, std::move(item));
    }

    // The slot and loop bytes start at zero, so what a test finds there later was written by the
    // numbering.
    void BindButton(int button, int32_t key) {
        profile.m_buttons[static_cast<size_t>(button)].functionCode = {FN_MACRO, 0, 0};
        profile.m_buttons[static_cast<size_t>(button)].macroKeyIndex = key;
    }

    TextTable texts;
    ProfileRecord profile;
    MacroLibrary library;
    bool macrosChanged = false;
};

// Slots follow the order of the buttons, starting at 1: key 11 on button 1 gets slot 1, key 10 on
// button 3 gets slot 2, and button 4 shares slot 1. The second byte holds the loop type in its
// high half and the slot in its low half, so type 4 in slot 1 is 0x41. The third byte carries the
// loop count for type 2 but stays 0 for type 4, although that macro has a count of 7.
TEST_F(MacroSlots, SharedMacroSharesASlotAndLoopBitsFollowTheLibrary) {
    BindButton(1, 11);
    BindButton(3, 10);
    BindButton(4, 11);
    const MacroSlotNumbering result = NumberMacroSlots(profile, library, texts, macrosChanged);
    EXPECT_EQ(result.nextFreeSlot, 3);
    EXPECT_EQ(profile.m_buttons[1].functionCode, (FunctionCode{0x90, 0x41, 0x00})); // loop type 4, slot 1
    EXPECT_EQ(profile.m_buttons[4].functionCode, (FunctionCode{0x90, 0x41, 0x00}));
    EXPECT_EQ(profile.m_buttons[3].functionCode, (FunctionCode{0x90, 0x22, 0x03})); // loop type 2, slot 2
    EXPECT_EQ(profile.m_buttons[3].macro.deviceActionCount, 4);
    EXPECT_EQ(profile.m_buttons[3].macro.actionCount, 0u); // not copied without the changed flag
    EXPECT_FALSE(result.buttonsChanged);
}

TEST_F(MacroSlots, MissingMacroDisablesTheButton) {
    BindButton(2, 99);
    const MacroSlotNumbering result = NumberMacroSlots(profile, library, texts, macrosChanged);
    EXPECT_EQ(profile.m_buttons[2].functionCode, (FunctionCode{0, 0, 0}));
    EXPECT_EQ(profile.m_buttons[2].name, "Disabled");
    EXPECT_TRUE(result.buttonsChanged);
    // A missing macro takes no slot.
    EXPECT_EQ(result.nextFreeSlot, 1);
}

TEST_F(MacroSlots, ChangedFlagCopiesLibraryMacrosAndIsCleared) {
    BindButton(0, 10);
    macrosChanged = true;
    const MacroSlotNumbering result = NumberMacroSlots(profile, library, texts, macrosChanged);
    EXPECT_FALSE(macrosChanged);
    EXPECT_TRUE(result.buttonsChanged);
    EXPECT_EQ(profile.m_buttons[0].macro.name, "first");
    EXPECT_EQ(profile.m_buttons[0].macro.actionCount, 1u);
}

TEST_F(MacroSlots, NoMacroButtonsLeaveEverythingAlone) {
    // A copy taken before the call, since the numbering works on the profile in place.
    const ProfileRecord before = profile;
    const MacroSlotNumbering result = NumberMacroSlots(profile, library, texts, macrosChanged);
    EXPECT_EQ(result.nextFreeSlot, 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(profile.m_buttons[static_cast<size_t>(i)].functionCode,
                  before.m_buttons[static_cast<size_t>(i)].functionCode);
}

} // namespace
