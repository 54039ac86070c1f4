/*
 * Walks the profile's macro buttons twice. The first walk refreshes the slot shadows and learns
 * whether an image changed; if one did and sending is allowed, the shadows are zeroed to mirror
 * the erase, and the second walk queues each image that differs from zero.
 */
#include "device/write/macro_sender.h"

#include "device/commands/commands.h"
#include "macros/function_codes.h"
#include "settings/profile_record.h"

#include <algorithm>
#include <span>

namespace {

// Encodes the button's macro for its slot and refreshes the slot's shadow; true when it differed.
bool RefreshSlot(const ButtonAssignment& button, ShadowSet& shadows, uint8_t& slot) {
    // The low four bits give slots 0 to 15, inside the 20 shadow areas; a byte of 0x13 selects
    // slot 3.
    slot = button.functionCode[1] & 0x0F;
    MacroImage image;
    EncodeDeviceMacroImage(button.macro, slot, image);
    auto& shadow = shadows.m_macroShadow[slot];
    return RefreshShadow(std::span(shadow).first(kMacroImageComparedBytes),
                         std::span<const uint8_t>(image).first(kMacroImageComparedBytes));
}

} // namespace

bool SendMacros(const ProfileRecord& profile, ShadowSet& shadows, bool send, IoBatch& batch) {
    bool mustSend = false;
    uint8_t slot = 0;
    // RefreshSlot stands before send in the condition, so the shadows are updated even when
    // nothing may be sent.
    for (const ButtonAssignment& button : profile.m_buttons)
        if (button.functionCode[0] == FN_MACRO && RefreshSlot(button, shadows, slot) && send)
            mustSend = true;
    if (!mustSend)
        return false;

    batch.push_back(IoStep::Command(BuildMacroErase()));
    batch.push_back(IoStep::Pause(kMacroEraseSettle));
    // Without this, unchanged macros would match their shadows and not be sent again after the
    // erase.
    for (auto& area : shadows.m_macroShadow)
        std::fill(area.begin(), area.begin() + kMacroImageComparedBytes, uint8_t{0});

    // A second button with the same slot finds its shadow already refreshed and sends nothing.
    for (const ButtonAssignment& button : profile.m_buttons) {
        if (button.functionCode[0] != FN_MACRO || !RefreshSlot(button, shadows, slot))
            continue;
        const auto& shadow = shadows.m_macroShadow[slot];
        for (const CommandForm& form : BuildMacroData(
                 slot, shadow[3], std::span<const uint8_t>(shadow).first(kMacroImageComparedBytes)))
            batch.push_back(IoStep::Command(form));
    }
    return true;
}
