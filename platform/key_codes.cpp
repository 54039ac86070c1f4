#include "platform/key_codes.h"

#include <algorithm>
#include <array>

namespace {

struct EvdevKey {
    int evdev;
    std::uint8_t vk;
};

// Sorted by evdev code. Letters, digits and punctuation are the keys of their US-layout places.
constexpr EvdevKey kEvdevKeys[] = {
    {1, 0x1B},   // Esc
    {2, 0x31},   // 1
    {3, 0x32},   // 2
    {4, 0x33},   // 3
    {5, 0x34},   // 4
    {6, 0x35},   // 5
    {7, 0x36},   // 6
    {8, 0x37},   // 7
    {9, 0x38},   // 8
    {10, 0x39},  // 9
    {11, 0x30},  // 0
    {12, 0xBD},  // -
    {13, 0xBB},  // =
    {14, 0x08},  // Backspace
    {15, 0x09},  // Tab
    {16, 'Q'},   // Q
    {17, 'W'},   // W
    {18, 'E'},   // E
    {19, 'R'},   // R
    {20, 'T'},   // T
    {21, 'Y'},   // Y
    {22, 'U'},   // U
    {23, 'I'},   // I
    {24, 'O'},   // O
    {25, 'P'},   // P
    {26, 0xDB},  // [
    {27, 0xDD},  // ]
    {28, 0x0D},  // Enter
    {29, 0xA2},  // left Ctrl
    {30, 'A'},   // A
    {31, 'S'},   // S
    {32, 'D'},   // D
    {33, 'F'},   // F
    {34, 'G'},   // G
    {35, 'H'},   // H
    {36, 'J'},   // J
    {37, 'K'},   // K
    {38, 'L'},   // L
    {39, 0xBA},  // ;
    {40, 0xDE},  // '
    {41, 0xC0},  // `
    {42, 0xA0},  // left Shift
    {43, 0xDC},  // backslash (also the non-US # key, which evdev does not tell apart)
    {44, 'Z'},   // Z
    {45, 'X'},   // X
    {46, 'C'},   // C
    {47, 'V'},   // V
    {48, 'B'},   // B
    {49, 'N'},   // N
    {50, 'M'},   // M
    {51, 0xBC},  // ,
    {52, 0xBE},  // .
    {53, 0xBF},  // /
    {54, 0xA1},  // right Shift
    {55, 0x6A},  // keypad *
    {56, 0xA4},  // left Alt
    {57, 0x20},  // Space
    {58, 0x14},  // Caps Lock
    {59, 0x70},  // F1
    {60, 0x71},  // F2
    {61, 0x72},  // F3
    {62, 0x73},  // F4
    {63, 0x74},  // F5
    {64, 0x75},  // F6
    {65, 0x76},  // F7
    {66, 0x77},  // F8
    {67, 0x78},  // F9
    {68, 0x79},  // F10
    {69, 0x90},  // Num Lock
    {70, 0x91},  // Scroll Lock
    {71, 0x67},  // keypad 7
    {72, 0x68},  // keypad 8
    {73, 0x69},  // keypad 9
    {74, 0x6D},  // keypad -
    {75, 0x64},  // keypad 4
    {76, 0x65},  // keypad 5
    {77, 0x66},  // keypad 6
    {78, 0x6B},  // keypad +
    {79, 0x61},  // keypad 1
    {80, 0x62},  // keypad 2
    {81, 0x63},  // keypad 3
    {82, 0x60},  // keypad 0
    {83, 0x6E},  // keypad .
    {86, 0xF3},  // the extra key beside left Shift on ISO keyboards (< > on German ones)
    {87, 0x7A},  // F11
    {88, 0x7B},  // F12
    {89, 0xF5},  // Ro
    {92, 0xF8},  // Henkan
    {93, 0xF6},  // Katakana/Hiragana
    {94, 0xF9},  // Muhenkan
    {96, 0x0E},  // keypad Enter
    {97, 0xA3},  // right Ctrl
    {98, 0x6F},  // keypad /
    {99, 0x2C},  // Print Screen
    {100, 0xA5}, // right Alt (AltGr)
    {102, 0x24}, // Home
    {103, 0x26}, // Up
    {104, 0x21}, // Page Up
    {105, 0x25}, // Left
    {106, 0x27}, // Right
    {107, 0x23}, // End
    {108, 0x28}, // Down
    {109, 0x22}, // Page Down
    {110, 0x2D}, // Insert
    {111, 0x2E}, // Delete
    {119, 0x13}, // Pause
    {121, 0xF4}, // keypad ,
    {122, 0xFA}, // Hangeul
    {123, 0xFB}, // Hanja
    {124, 0xF7}, // Yen
    {125, 0x5B}, // left Windows key
    {126, 0x5C}, // right Windows key
    {127, 0x5D}, // Menu
    {142, 0x5F}, // Sleep
};

static_assert(std::is_sorted(std::begin(kEvdevKeys), std::end(kEvdevKeys),
                             [](const EvdevKey& a, const EvdevKey& b) { return a.evdev < b.evdev; }),
              "the evdev key table is searched by halves and must stay sorted");

} // namespace

std::uint8_t VirtualKeyFromEvdev(int evdevCode) {
    const auto* end = std::end(kEvdevKeys);
    const auto* found = std::lower_bound(std::begin(kEvdevKeys), end, evdevCode,
                                         [](const EvdevKey& key, int code) { return key.evdev < code; });
    return found != end && found->evdev == evdevCode ? found->vk : 0;
}
