/*
 * Holds the lighting rules as small tables indexed or searched by effect number, and applies them
 * to a profile's lighting record. Toggling a colour slot asks the deselect rule first; choosing an
 * effect rewrites only the mode bytes and the name, so the colours stored per effect survive.
 */
#include "app/lighting_rules.h"

namespace {

// Does no range check: effect must be valid and slotCount within the slots. A nonzero byte counts
// as selected.
int SelectedAmong(const LightingSetting& lighting, int effect, int slotCount) {
    int count = 0;
    for (int i = 0; i < slotCount; ++i)
        count += lighting.lighting1ColorSelected[size_t(effect)][size_t(i)] != 0 ? 1 : 0;
    return count;
}

// The deselect rule of one effect: refused always, or while exactly `keep` of the first `slotCount`
// slotCount are selected.
struct DeselectRule {
    int effect;
    bool always;
    int slotCount;
    int keep;
};
// Effects without a row may lose every colour.
constexpr DeselectRule kDeselectRules[] = {
    {3, true, 0, 0},
    {2, false, 7, 1},
    {6, false, 8, 2},
    {8, false, 2, 1},
};

bool ValidEffect(int effect) {
    return effect >= 0 && effect < LightingSetting::kEffects;
}

} // namespace

bool LightingDeselectRefused(const LightingSetting& lighting, int effect) {
    if (!ValidEffect(effect))
        return false;
    for (const DeselectRule& rule : kDeselectRules) {
        if (rule.effect == effect)
            return rule.always || SelectedAmong(lighting, effect, rule.slotCount) == rule.keep;
    }
    return false;
}

SlotToggle ToggleLightingSlot(LightingSetting& lighting, int effect, int slot) {
    // Both numbers are checked before they index the array.
    if (!ValidEffect(effect) || slot < 0 || slot >= LightingSetting::kColorSlots)
        return SlotToggle::Refused;
    uint8_t& selected = lighting.lighting1ColorSelected[size_t(effect)][size_t(slot)];
    if (selected == 0) {
        selected = 1;
        return SlotToggle::Selected;
    }
    // Asked while the slot is still set, so the count includes it. In effect 6 with two colours
    // selected the click is refused; with three it leaves two.
    if (LightingDeselectRefused(lighting, effect))
        return SlotToggle::Refused;
    selected = 0;
    return SlotToggle::Deselected;
}

void ChooseLightingEffect(LightingSetting& lighting, uint8_t effect, const QString& name) {
    lighting.lighting1ModeValue = {effect, 0, 0};
    lighting.lighting1Name = name;
}

int LightingEffectTextNumber(int effect) {
    static constexpr int kTexts[LightingSetting::kEffects] = {109, 100, 101, 102, 103,
                                                              110, 105, 108, 106, 111};
    // The check guards the index, since effect may be any int.
    return ValidEffect(effect) ? kTexts[effect] : -1;
}

LightingBlocks LightingBlocksOf(int effect) {
    // The colours each effect uses, as the factory profiles fill them and the deselect rules count them.
    static constexpr int kColorSlots[LightingSetting::kEffects] = {0, 0, 7, 1, 0, 0, 8, 0, 2, 0};
    // The values follow the field order of LightingBlocks. Effect 2 shows speed, no brightness and
    // seven slots; effect 6 shows brightness, no speed and eight.
    return {effect != 0 && effect != 3 && effect != 6, effect == 3 || effect == 6,
            effect == LightingSetting::kDirectionEffect, ValidEffect(effect) ? kColorSlots[effect] : 0};
}
