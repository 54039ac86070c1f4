#pragma once

#include <cstdint>

// The Windows virtual-key code the model stores for the physical key with this Linux evdev key code
// (linux/input-event-codes.h), whatever the keyboard layout: the key in the place of the US "Z" gives
// 0x5A on every layout. Left and right Shift, Ctrl, Alt and the Windows keys stay apart (0xA0..0xA5,
// 0x5B, 0x5C); keypad Enter and the international keys give the program's own codes (0x0E,
// 0xF3..0xFB). 0 when the key has no code the mouse can send as a keyboard key (media keys, F13..F24).
std::uint8_t VirtualKeyFromEvdev(int evdevCode);
