#pragma once

#include "sim/sim_mouse.h"

#include <cstdint>
#include <vector>

// One three-byte device action of a macro slot as the mouse reads it: the release bit, the kind
// (0x10 mouse button, 0x20 modifier, 0x30 keyboard key, 0x40 horizontal move, 0x50 vertical move,
// 0x60 wheel), the delay after it in milliseconds and the parameter byte.
struct SimMacroAction {
    bool release = false;
    uint8_t kind = 0;
    uint16_t delayMs = 0;
    uint8_t parameter = 0;

    bool operator==(const SimMacroAction&) const = default;
};

// The device actions a slot received, in order (a trailing partial action is left out).
std::vector<SimMacroAction> DecodeMacroActions(const SimMacroSlot& slot);
