/*
 * Pins the byte layout that EncodeDeviceMacroImage gives a recorded macro: a four-byte header with
 * the slot in byte 2 and the action count in byte 3, then three bytes per device action. A triple
 * holds a release flag, a type, a 12-bit delay and a parameter. Delays take no triple of their own
 * but go into the action before them. Macro builds the records and Actions cuts the triples out
 * for comparison.
 */
#include "macros/device_macro_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// deviceActionCount is given by hand because delays do not count towards it: press, delay, release
// is three actions but two device actions.
MacroRecord Macro(std::initializer_list<MacroAction> actions, uint8_t deviceActions) {
    MacroRecord m;
    for (const MacroAction& a : actions)
        m.Insert(m.actionCount, a);
    m.deviceActionCount = deviceActions;
    return m;
}

std::vector<uint8_t> Actions(const MacroImage& image, int count) {
    return std::vector<uint8_t>(image.begin() + 4, image.begin() + 4 + 3 * count);
}

TEST(DeviceMacroImage, PressDelayReleaseFoldsTheDelay) {
    const MacroRecord m =
        Macro({MacroAction::Key(0x41, false), MacroAction::Delay(10), MacroAction::Key(0x41, true)}, 2);
    MacroImage image;
    // Filling with junk first shows that the encoder clears the tail itself; two triples end at 4
    // + 3 * 2 = 10.
    image.fill(0xCC);
    ASSERT_EQ(EncodeDeviceMacroImage(m, 5, image), 2);
    EXPECT_EQ(image[0], 0x09);
    EXPECT_EQ(image[1], 0x90);
    EXPECT_EQ(image[2], 5);
    EXPECT_EQ(image[3], 2);
    EXPECT_EQ(Actions(image, 2), (std::vector<uint8_t>{0x30, 0x0A, 0x04, 0xB0, 0x00, 0x04}));
    for (size_t i = 10; i < image.size(); ++i)
        ASSERT_EQ(image[i], 0) << i;
}

TEST(DeviceMacroImage, EachActionKindEncodesItsTypeDelayAndParameter) {
    // The first byte is 0x80 for a release, plus the type in bits 4 to 6, plus the top four delay
    // bits, so delay 0x123 on a modifier gives 0x21, 0x23.
    const struct {
        MacroAction action;
        uint32_t delay;
        std::array<uint8_t, 3> bytes;
    } cases[] = {
        {MacroAction::Key(0x41, false), 5000, {0x3F, 0xFF, 0x04}},    // delay capped at 4095
        {MacroAction::Key(0xE0, false), 0, {0x10, 0x00, 0x01}},       // left button
        {MacroAction::Key(0xE4, true), 0, {0x90, 0x00, 0x10}},        // fifth button release
        {MacroAction::Key(0xA2, false), 0, {0x20, 0x00, 0x01}},       // left Ctrl
        {MacroAction::Key(0xA5, false), 0, {0x30, 0x00, 0x46}},       // right Alt maps to a key
        {MacroAction::Key(0x5C, false), 0x123, {0x21, 0x23, 0x80}},   // right Win: modifier bit 7
        {MacroAction::Key(0xE5, false, 0xFD), 0, {0x40, 0x00, 0xFD}}, // move left 3
        {MacroAction::Key(0xE6, false, 0x05), 0, {0x50, 0x00, 0x05}}, // move down 5
        {MacroAction::Key(0xE7, false, 0xE0), 0, {0x60, 0x00, 0xE0}}, // wheel
        {MacroAction::Key(0xF0, false), 0, {0x30, 0x00, 0x81}},       // international key
        {MacroAction::Key(0x07, false), 0, {0x30, 0x00, 0x00}},       // unlisted code: usage 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeDeviceAction(c.action, c.delay), c.bytes) << int(c.action.b[0]);
}

TEST(DeviceMacroImage, LeadingAndDoubledDelaysAreDropped) {
    const MacroRecord m =
        Macro({MacroAction::Delay(100), MacroAction::Key(0x42, false), MacroAction::Delay(20),
               MacroAction::Delay(30), MacroAction::Key(0x42, true)},
              2);
    MacroImage image;
    // The 100 has no action before it, and the press keeps the first delay that follows, 20; the
    // 30 is not added to it.
    ASSERT_EQ(EncodeDeviceMacroImage(m, 1, image), 2);
    EXPECT_EQ(Actions(image, 2), (std::vector<uint8_t>{0x30, 20, 0x05, 0xB0, 0x00, 0x05}));
}

TEST(DeviceMacroImage, AtMost125DeviceActionsAndSlotInFourBits) {
    MacroRecord m;
    for (int i = 0; i < 200; ++i)
        m.Insert(m.actionCount, MacroAction::Key(0x41, i % 2 == 1));
    m.deviceActionCount = 200;
    MacroImage image;
    // Slot 0x13 keeps its low nibble, 3, and the byte after the 125th triple, at 4 + 375 = 379,
    // must stay zero.
    EXPECT_EQ(EncodeDeviceMacroImage(m, 0x13, image), 125);
    EXPECT_EQ(image[2], 0x03);
    EXPECT_EQ(image[3], 125);
    EXPECT_EQ(image[4 + 3 * 125], 0);
}

TEST(DeviceMacroImage, ActionsBeyondTheCountAreIgnored) {
    MacroRecord m = Macro({MacroAction::Key(0x41, false)}, 1);
    m.actions[1] = MacroAction::Delay(50); // stale slot past actionCount
    MacroImage image;
    // Reading past actionCount would fold the 50 into the press and turn its middle byte into
    // 0x32.
    ASSERT_EQ(EncodeDeviceMacroImage(m, 1, image), 1);
    EXPECT_EQ(Actions(image, 1), (std::vector<uint8_t>{0x30, 0x00, 0x04}));
}

} // namespace
