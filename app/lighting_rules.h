#pragma once

#include "settings/profile_record.h"

#include <cstdint>

// The rules of the lighting of zone 1 shared by the window's lighting section and the command-line
// tool. Each effect keeps its own speed, brightness, direction and colours in the profile.

inline constexpr int kLightingSpeedStops = 3;
inline constexpr int kLightingBrightnessStops = 4;
inline constexpr int kLightingColorButtons = 8;

// Whether a selected colour slot may be deselected in an effect: some effects need a number of
// colours (one of the first seven, exactly two of the first eight, one of the first two, or always).
bool LightingDeselectRefused(const LightingSetting& lighting, int effect);

enum class SlotToggle { Selected, Deselected, Refused };
// Toggles colour slot `slot` of effect `effect` under the deselect rule.
SlotToggle ToggleLightingSlot(LightingSetting& lighting, int effect, int slot);

// Makes effect the current one: the three mode bytes become the effect and two zeros.
void ChooseLightingEffect(LightingSetting& lighting, uint8_t effect, const QString& name);

// The language text naming an effect 0..9 (the one the effect list shows for it); -1 for others.
int LightingEffectTextNumber(int effect);

// Which blocks of the lighting section an effect shows.
struct LightingBlocks {
    bool speed;
    bool brightness;
    bool direction;
    // How many colour slots, from the first, the effect uses; the colour caption shows with them.
    int colorSlots;
};
LightingBlocks LightingBlocksOf(int effect);
