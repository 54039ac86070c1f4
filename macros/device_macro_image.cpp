#include "macros/device_macro_image.h"

#include "macros/key_usage.h"

#include <algorithm>

namespace {

struct KindAndParameter {
    uint8_t kind;
    uint8_t parameter;
};

// Device kind (bits 4..6 of byte 0) and parameter by the internal key code k = VkToHidUsage[b0].
KindAndParameter KindOf(uint8_t k, uint8_t amount) {
    if (k <= 0x90)
        return {0x30, k}; // keyboard key: its usage
    if (k <= 0xE7)
        return {0x20, static_cast<uint8_t>(1u << (k & 7))}; // modifier bit
    if (k >= 0xF0 && k <= 0xF4)
        return {0x10, static_cast<uint8_t>(1u << (k & 7))}; // mouse button bit
    if (k == 0xF5)
        return {0x40, amount}; // horizontal move
    if (k == 0xF6)
        return {0x50, amount}; // vertical move
    if (k == 0xF7)
        return {0x60, amount}; // wheel
    return {0x00, k};
}

} // namespace

std::array<uint8_t, 3> EncodeDeviceAction(const MacroAction& action, uint32_t delayMs) {
    const uint32_t delay = std::min(delayMs, kMaxDeviceDelayMs);
    const KindAndParameter kp = KindOf(VkToHidUsage()[action.b[0]], action.b[3]);
    return {static_cast<uint8_t>((action.b[1] & 0x80) | kp.kind | ((delay >> 8) & 0x0F)),
            static_cast<uint8_t>(delay & 0xFF), kp.parameter};
}

int EncodeDeviceMacroImage(const MacroRecord& macro, uint8_t slot, MacroImage& image) {
    image.fill(0);
    image[0] = 0x09;
    image[1] = 0x90;
    image[2] = slot & 0x0F;
    // The stored count is sent; above 125 it could not be described by 15 packets, so it is capped.
    image[3] = std::min<uint8_t>(macro.deviceActionCount, MacroRecord::kMaxDeviceActions);

    const uint32_t count = macro.ValidCount();
    int written = 0;
    for (uint32_t i = 0; i < count && written < MacroRecord::kMaxDeviceActions; ++i) {
        const MacroAction& action = macro.actions[i];
        if (action.IsDelay())
            continue; // folded into the action before it, or dropped when leading or doubled
        const bool delayFollows = i + 1 < count && macro.actions[i + 1].IsDelay();
        const auto bytes = EncodeDeviceAction(action, delayFollows ? macro.actions[i + 1].DelayMs() : 0);
        std::copy(bytes.begin(), bytes.end(), image.begin() + 4 + 3 * written);
        ++written;
    }
    return written;
}
