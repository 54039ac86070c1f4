/*
 * Checks how clicks on colour slots and the choice of an effect change a LightingSetting.
 * Selections, speeds and fixed colours are stored per effect, so a click touches only the row of
 * its effect, and switching effects must leave the other rows alone. Each test starts from a fresh
 * setting.
 */
#include "app/lighting_rules.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct DeselectCase {
    const char* name;
    int effect;
    std::vector<int> selected;
    int clicked;
    SlotToggle outcome;
};

class LightingSlotTest : public ::testing::TestWithParam<DeselectCase> {};

TEST_P(LightingSlotTest, FollowsTheDeselectRuleOfTheEffect) {
    const DeselectCase& c = GetParam();
    LightingSetting lighting;
    for (int slot : c.selected)
        lighting.lighting1ColorSelected[size_t(c.effect)][size_t(slot)] = 1;
    // Read before the click, because the toggle changes this same entry.
    const bool wasSelected = lighting.lighting1ColorSelected[size_t(c.effect)][size_t(c.clicked)] != 0;
    EXPECT_EQ(ToggleLightingSlot(lighting, c.effect, c.clicked), c.outcome);
    const bool selected = lighting.lighting1ColorSelected[size_t(c.effect)][size_t(c.clicked)] != 0;
    EXPECT_EQ(selected, c.outcome == SlotToggle::Refused ? wasSelected : !wasSelected);
}

// The minimum depends on the effect and on which slots count. Effect 2 needs one of slots 0 to 6:
// with {4, 7} slot 7 does not count, so 4 is the last and stays. Effect 6 needs two and does count
// slot 7, so {0, 7} refuses while {0, 3, 7} lets 7 go.
INSTANTIATE_TEST_SUITE_P(
    Cases, LightingSlotTest,
    ::testing::Values(
        DeselectCase{"effect 2 keeps its only colour", 2, {4}, 4, SlotToggle::Refused},
        DeselectCase{"effect 2 lets one of two go", 2, {4, 5}, 4, SlotToggle::Deselected},
        DeselectCase{"effect 2 counts only the first seven slots", 2, {4, 7}, 4, SlotToggle::Refused},
        DeselectCase{"effect 3 never deselects", 3, {0, 1, 2}, 1, SlotToggle::Refused},
        DeselectCase{"effect 3 still selects", 3, {0}, 1, SlotToggle::Selected},
        DeselectCase{"effect 6 keeps two colours", 6, {0, 7}, 7, SlotToggle::Refused},
        DeselectCase{"effect 6 lets the third go", 6, {0, 3, 7}, 7, SlotToggle::Deselected},
        DeselectCase{"effect 8 keeps one of the first two", 8, {1}, 1, SlotToggle::Refused},
        DeselectCase{"effect 8 lets one of two go", 8, {0, 1}, 0, SlotToggle::Deselected},
        DeselectCase{"other effects let the last colour go", 4, {2}, 2, SlotToggle::Deselected}),
    CaseName());

TEST(LightingRules, ChoosingAnEffectSetsTheModeBytesAndKeepsEachEffectsSettings) {
    LightingSetting lighting;
    lighting.lighting1Speed[2] = 1;
    lighting.lighting1ColorSelected[2][4] = 1;
    lighting.lighting1FixedColor[2][4] = 0x123456;
    // The two 9s are leftovers that the choice must overwrite with zeros; only the first byte
    // carries the effect.
    lighting.lighting1ModeValue = {2, 9, 9};
    ChooseLightingEffect(lighting, 3, QStringLiteral("Static"));
    EXPECT_EQ(lighting.lighting1ModeValue, (std::array<uint8_t, 3>{3, 0, 0}));
    EXPECT_EQ(lighting.lighting1Name, QStringLiteral("Static"));
    // A different speed for effect 3 would show up below if the effects shared one value.
    lighting.lighting1Speed[3] = 2;
    ChooseLightingEffect(lighting, 2, QStringLiteral("Breathing"));
    EXPECT_EQ(lighting.EffectRow(), 2);
    EXPECT_EQ(lighting.lighting1Speed[2], 1);
    EXPECT_EQ(lighting.lighting1ColorSelected[2][4], 1);
    EXPECT_EQ(lighting.lighting1FixedColor[2][4], 0x123456u);
    ChooseLightingEffect(lighting, 0, QStringLiteral("Rainbow Wave"));
    EXPECT_EQ(lighting.lighting1ModeValue, (std::array<uint8_t, 3>{0, 0, 0}));
}

} // namespace
