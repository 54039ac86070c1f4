/*
 * Checks the factory values a profile record is filled with and the rules its accessors keep
 * afterwards. SetDefaults runs with a numbered text table and a sensor id, and the resulting
 * names, buttons, lighting and DPI fields are compared with literal values; ApplySensorDpiDefaults
 * runs alone where only the DPI block matters. The later tests set the option list or the DPI
 * fields directly and then call the accessors with negative, unparsable or out-of-range arguments.
 * Each test builds its own records, so their order does not matter.
 */
#include "settings/profile_record.h"
#include "settings/sensor_dpi_table.h"
#include "settings/text_table.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Entry 88 reads "T88", so an expected name in the tests shows which text number was looked up.
TextTable NumberedTexts() {
    TextTable texts;
    for (int i = 0; i < TextTable::kSize; ++i)
        texts.SetText(i, QStringLiteral("T%1").arg(i));
    return texts;
}

TEST(ProfileDefaults, NamesComeFromTextsOrTheIndex) {
    const TextTable texts = NumberedTexts();
    ProfileRecord p;
    SetDefaults(p, 3, texts, 0x3311);
    EXPECT_EQ(p.ProfileName(), "T88");
    // Index 7 gets no text from the table: its name is built from the index counted from one,
    // hence "Profile8".
    SetDefaults(p, 7, texts, 0x3311);
    EXPECT_EQ(p.ProfileName(), "Profile8");
    EXPECT_EQ(p.OptionKey(kOptRippleControl), "RippleControl");
    EXPECT_EQ(p.OptionValue(kOptKeyDebounce), "2");
}

TEST(ProfileDefaults, ButtonsRateLightingAndDpiBlock) {
    const TextTable texts = NumberedTexts();
    ProfileRecord p;
    SetDefaults(p, 0, texts, 0x3311);
    // The second byte is not simply 1 shifted by the button index: button 3 holds 0x10 and button
    // 4 holds 0x08. Button 5 differs in the first byte as well.
    const std::array<uint8_t, 3> expected[6] = {{0x10, 0x01, 0}, {0x10, 0x02, 0}, {0x10, 0x04, 0},
                                                {0x10, 0x10, 0}, {0x10, 0x08, 0}, {0x40, 0x01, 0}};
    const char* names[6] = {"T20", "T21", "T22", "T23", "T24", "T42"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(p.Button(i)->functionCode, expected[i]) << i;
        EXPECT_EQ(p.Button(i)->name, names[i]);
        EXPECT_EQ(p.Button(i)->macro.loopType, 2);
        EXPECT_EQ(p.Button(i)->macro.loopCount, 1);
    }
    // The valid indices are 0 to 5. One past the end yields a null pointer, so a caller with an
    // unchecked index must test the result before using it.
    EXPECT_EQ(p.Button(6), nullptr);
    EXPECT_EQ(p.m_pollingRate.name, "1000HZ");
    EXPECT_EQ(p.m_pollingRate.value[0], 3);
    EXPECT_EQ(p.m_lighting.lighting1Name, "T109");
    // Effect 6 slot 7 is FA46FF in RGB, stored red in the low byte.
    EXPECT_EQ(p.m_lighting.lighting1FixedColor[6][7], RgbColor(0xFA, 0x46, 0xFF));
    EXPECT_EQ(p.m_lighting.lighting2ModeValue[0], 1);
    // 0x3F has the six low bits set, so levels 0 to 5 start enabled and levels 6 and 7 start
    // disabled.
    EXPECT_EQ(p.dpiOffOnFlag, 0x3F);
    EXPECT_EQ(p.currentDPILevel, 1);
    // These are step indices, not DPI values. Sensor 0x3311 starts at 100 DPI and rises by 100 per
    // step, so step 7 is 800 DPI, step 15 is 1600 and step 119 is 12000.
    EXPECT_EQ(p.xySettingX, (std::array<uint16_t, 8>{7, 15, 23, 31, 63, 119, 119, 119}));
    EXPECT_EQ(p.xySettingY, p.xySettingX);
    EXPECT_EQ(p.dpiLevelIndication[1], RgbColor(0, 0, 0xFF));
    EXPECT_EQ(p.liftDetectionValue, 1);
}

// Effects are numbered from 0: effect e has row e of every lighting array.
TEST(ProfileDefaults, LightingRowsAreTheEffectNumbers) {
    ProfileRecord p;
    SetDefaults(p, 0, NumberedTexts(), 0x3311);
    const LightingSetting& light = p.m_lighting;
    struct Case {
        const char* name;
        int effect;
        uint8_t direction;
        std::vector<uint32_t> rgb; // the colours of slots 0.., each of them selected
    };
    const Case cases[] = {
        {"effect 0 plain", 0, 0, {}},
        {"effect 1 has the direction", 1, 1, {}},
        {"effect 2 seven colours",
         2,
         0,
         {0xFF0000, 0x00FF00, 0x0000FF, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0xFFFFFF}},
        {"effect 3 one colour", 3, 0, {0xFF00FF}},
        {"effect 5 plain", 5, 0, {}},
        {"effect 6 eight colours",
         6,
         0,
         {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFA00FA, 0xFFFFFF, 0xFA46FF}},
        {"effect 7 plain", 7, 0, {}},
        {"effect 8 two colours", 8, 0, {0x00FF00, 0xFA006A}},
        {"effect 9 plain", 9, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t e = size_t(c.effect);
        EXPECT_EQ(light.lighting1Direction[e], c.direction);
        // Goes through all slots rather than just the listed ones: a slot past the end of the list
        // must be unselected and also hold colour 0, so a leftover default shows up as a failure.
        for (size_t slot = 0; slot < size_t(LightingSetting::kColorSlots); ++slot) {
            const bool on = slot < c.rgb.size();
            EXPECT_EQ(light.lighting1ColorSelected[e][slot], on ? 1 : 0) << "slot " << slot;
            const uint32_t rgb = on ? c.rgb[slot] : 0;
            // The table writes colours as red, green, blue from the high byte down, while the
            // record stores red lowest. 0xFA006A is therefore split into 0xFA, 0x00 and 0x6A
            // before RgbColor packs it.
            EXPECT_EQ(light.lighting1FixedColor[e][slot],
                      RgbColor(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)))
                << "slot " << slot;
        }
    }
}

TEST(ProfileDefaults, UnknownSensorKeepsStepIndices) {
    ProfileRecord p;
    // X and Y get different fillers, so a copy from one axis to the other would be noticed. The
    // flag and the level start away from their defaults to prove that these are reset even though
    // the sensor id is not known.
    p.xySettingX.fill(42);
    p.xySettingY.fill(17);
    p.dpiOffOnFlag = 0x01;
    p.currentDPILevel = 5;
    ApplySensorDpiDefaults(p, 0x1234);
    EXPECT_EQ(p.xySettingX, (std::array<uint16_t, 8>{42, 42, 42, 42, 42, 42, 42, 42}));
    EXPECT_EQ(p.xySettingY[7], 17);
    EXPECT_EQ(p.dpiOffOnFlag, 0x3F);
    EXPECT_EQ(p.currentDPILevel, 1);
    EXPECT_EQ(p.dpiLevelIndication[0], RgbColor(0xFF, 0, 0));
}

TEST(ProfileDefaults, SensorsSharingAStepList) {
    ProfileRecord a, b;
    ApplySensorDpiDefaults(a, 0x3950);
    ApplySensorDpiDefaults(b, 0x0070);
    EXPECT_EQ(a.xySettingX, b.xySettingX);
    // Both sensors have 600 steps, so 599 is the last one: level 5 defaults to the sensor's
    // highest DPI.
    EXPECT_EQ(a.xySettingX[5], 599);
}

struct OptionCase {
    const char* name;
    int pos;
    int value;
    const char* stored;
};

class OptionStoring : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionStoring, FollowsTheOptionsRule) {
    ProfileRecord p;
    // The default list is put in place first, so that the position under test exists and its text
    // afterwards comes from the one SetOptionInt call.
    p.m_options = DefaultOptions();
    p.SetOptionInt(GetParam().pos, GetParam().value);
    EXPECT_EQ(p.OptionValue(GetParam().pos), GetParam().stored);
}

// Switch options store just "0" or "1", but they disagree on negatives: -1 turns angle snap off
// and acceleration on. Numeric options keep the number as given, so -4 is stored as "-4".
INSTANTIATE_TEST_SUITE_P(
    Rules, OptionStoring,
    ::testing::Values(OptionCase{"angle snap negative", kOptAngleSnap, -1, "0"},
                      OptionCase{"angle snap 5", kOptAngleSnap, 5, "1"},
                      OptionCase{"acceleration negative", kOptAccelerationEnable, -1, "1"},
                      OptionCase{"scroll page 0", kOptScrollWheelPageEnable, 0, "0"},
                      OptionCase{"motion wakeup 0", kOptMotionWakeup, 0, "0"},
                      OptionCase{"ripple 2", kOptRippleControl, 2, "1"},
                      OptionCase{"move lighting negative", kOptMoveLightingOnOffMode, -3, "0"},
                      OptionCase{"power down time negative", kOptPowerDownTime, -4, "-4"},
                      OptionCase{"key debounce 12", kOptKeyDebounce, 12, "12"},
                      OptionCase{"double click speed 0", kOptDoubleClickSpeed, 0, "0"}),
    CaseName());

TEST(ProfileOptions, ReadingAndOutOfRangePositions) {
    ProfileRecord p;
    p.m_options = DefaultOptions();
    // Reading skips the leading space and stops at the first character that is not part of the
    // number, so " 12ms" gives 12. Text without a leading number gives 0.
    p.SetOptionText(kOptKeyDebounce, " 12ms");
    EXPECT_EQ(p.OptionInt(kOptKeyDebounce), 12);
    p.SetOptionText(kOptKeyDebounce, "ms");
    EXPECT_EQ(p.OptionInt(kOptKeyDebounce), 0);
    EXPECT_EQ(p.OptionKey(23), QString());
    EXPECT_EQ(p.OptionValue(-1), QString());
    p.SetOptionInt(23, 5); // ignored, no out-of-bounds write
    EXPECT_EQ(p.OptionInt(100), 0);
}

TEST(ProfileDpiLevels, IndexAboveSevenAddressesLevelZero) {
    ProfileRecord p;
    p.xySettingX = {10, 11, 12, 13, 14, 15, 16, 17};
    // An index above 7 becomes 0 and does not wrap around: wrapping 9 by eight would select level
    // 1 and return 11.
    EXPECT_EQ(p.DpiStepX(9), 10);
    EXPECT_EQ(p.DpiStepX(7), 17);
    p.SetDpiColor(200, 0x123456);
    EXPECT_EQ(p.dpiLevelIndication[0], 0x123456u);
    p.currentDPILevel = 12;
    EXPECT_EQ(p.CurrentDpiLevel(), 0);
    p.dpiOffOnFlag = 0;
    // Level 2 sets bit 0x04. Level 9 counts as level 0 and sets bit 0x01, which together make
    // 0x05.
    p.SetDpiLevelEnabled(2, true);
    p.SetDpiLevelEnabled(9, true);
    EXPECT_EQ(p.dpiOffOnFlag, 0x05);
}

} // namespace
