#include "platform/key_codes.h"

#include "macros/key_usage.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Highest key code of linux/input-event-codes.h (KEY_MAX).
constexpr int kEvdevKeyMax = 0x2ff;

TEST(VirtualKeyFromEvdev, EveryKeyWithACodeIsOneTheMouseCanSend) {
    int keys = 0;
    for (int code = 0; code <= kEvdevKeyMax; ++code) {
        const std::uint8_t vk = VirtualKeyFromEvdev(code);
        if (vk == 0)
            continue;
        ++keys;
        EXPECT_NE(VkToHidUsage()[vk], 0) << "evdev " << code << " gives 0x" << std::hex << int(vk);
    }
    // The main block, the editing and arrow keys, the keypad and the international keys.
    EXPECT_GE(keys, 110);
}

TEST(VirtualKeyFromEvdev, EveryPhysicalKeyHasItsOwnCode) {
    std::set<std::uint8_t> seen;
    for (int code = 0; code <= kEvdevKeyMax; ++code) {
        const std::uint8_t vk = VirtualKeyFromEvdev(code);
        if (vk == 0)
            continue;
        EXPECT_TRUE(seen.insert(vk).second) << "evdev " << code << " repeats 0x" << std::hex << int(vk);
    }
}

TEST(VirtualKeyFromEvdev, CodesOutsideTheTableHaveNone) {
    EXPECT_EQ(VirtualKeyFromEvdev(0), 0); // KEY_RESERVED
    EXPECT_EQ(VirtualKeyFromEvdev(-1), 0);
    EXPECT_EQ(VirtualKeyFromEvdev(113), 0);   // KEY_MUTE: a media key, not a keyboard key of the mouse
    EXPECT_EQ(VirtualKeyFromEvdev(0x110), 0); // BTN_LEFT
    EXPECT_EQ(VirtualKeyFromEvdev(100000), 0);
}

} // namespace
