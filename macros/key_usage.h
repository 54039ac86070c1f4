#pragma once

#include <array>
#include <cstdint>

// Keyboard usage (HID usage page 7) of each Windows virtual-key code, extended by the program's own
// codes: 0x0E keypad Enter, 0xE0..0xE7 the mouse actions of macros, 0xF0..0xFB international keys.
// Unlisted codes map to 0x00.
const std::array<uint8_t, 256>& VkToHidUsage();
