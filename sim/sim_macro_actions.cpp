/*
 * Cuts the slot's bytes into three-byte actions: 0xB1 0x2C 0x04 gives release, kind 0x30, delay
 * 0x12C (300 ms) and parameter 4.
 */
#include "sim/sim_macro_actions.h"

std::vector<SimMacroAction> DecodeMacroActions(const SimMacroSlot& slot) {
    std::vector<SimMacroAction> actions;
    for (size_t i = 0; i + 3 <= slot.bytes.size(); i += 3) {
        const uint8_t head = slot.bytes[i];
        actions.push_back(SimMacroAction{(head & 0x80) != 0, uint8_t(head & 0x70),
                                         uint16_t(((head & 0x0F) << 8) | slot.bytes[i + 1]),
                                         slot.bytes[i + 2]});
    }
    return actions;
}
