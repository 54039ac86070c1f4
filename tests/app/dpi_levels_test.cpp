/*
 * Checks the arithmetic of DPI levels, held as an eight-bit mask, and of typed numbers turned into
 * steps of a sensor's table. Each test calls free functions and compares their results, so no
 * state passes between cases. The step tests first build the sensor's table, because the same
 * typed number can fall on different steps on different sensors.
 */
#include "app/dpi_levels.h"
#include "settings/sensor_dpi_table.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace {

// Levels are bits: level k is bit k (the user's "level 1" is bit 0).
struct LevelSwitchCase {
    const char* name;
    uint8_t mask;
    int current;
    int clicked;
    bool accepted;
    // A refused click changes nothing, so in those rows this equals mask and currentAfter equals
    // current.
    uint8_t maskAfter;
    int currentAfter;
};

class DpiLevelSwitchTest : public ::testing::TestWithParam<LevelSwitchCase> {};

TEST_P(DpiLevelSwitchTest, KeepsOneLevelOnAndTheCurrentLevelOnALevelThatIsOn) {
    const LevelSwitchCase& c = GetParam();
    const DpiLevelSwitch result = SwitchDpiLevel(c.mask, c.current, c.clicked);
    EXPECT_EQ(result.accepted, c.accepted);
    EXPECT_EQ(result.mask, c.maskAfter);
    EXPECT_EQ(result.current, c.currentAfter);
}

// When the current level goes off, the next one on is sought upward among the first six, then from
// bit 0; bits 6 and 7 count only when none of the six is on. Clicking level 7 off in 0b11000010
// leaves bits 1 and 6, and bit 1 is taken. A refusal does not repair a current level that is off:
// the second row keeps 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, DpiLevelSwitchTest,
    ::testing::Values(
        LevelSwitchCase{"the only level on stays on", 0b10, 1, 1, false, 0b10, 1},
        LevelSwitchCase{"the only level on stays on even when another is current", 0b10, 5, 1, false, 0b10,
                        5},
        LevelSwitchCase{"current level off moves to the next level on", 0b10101, 2, 2, true, 0b10001, 4},
        LevelSwitchCase{"current level off wraps to the first level on", 0b101, 2, 2, true, 0b001, 0},
        LevelSwitchCase{"current last level off wraps round", 0b10000001, 7, 7, true, 0b00000001, 0},
        LevelSwitchCase{"another level off keeps the current level", 0b111, 0, 2, true, 0b011, 0},
        LevelSwitchCase{"a level on keeps the current level", 0b1, 0, 3, true, 0b1001, 0},
        LevelSwitchCase{"a level outside the eight is refused", 0b11, 0, 8, false, 0b11, 0},
        LevelSwitchCase{"level 6 can be switched on", 0b1, 0, 5, true, 0b100001, 0},
        LevelSwitchCase{"level 7 cannot be switched on", 0b1, 0, 6, false, 0b1, 0},
        LevelSwitchCase{"level 8 cannot be switched on", 0b11, 1, 7, false, 0b11, 1},
        LevelSwitchCase{"level 7 on from a file can be switched off", 0b1000001, 0, 6, true, 0b1, 0},
        LevelSwitchCase{"current level 8 from a file off goes to the first six", 0b11000010, 7, 7, true,
                        0b01000010, 1},
        LevelSwitchCase{"current level off skips level 7 for level 1", 0b1000101, 2, 2, true, 0b1000001, 0},
        LevelSwitchCase{"current level off goes to level 7 when no other of the six is on", 0b1000100, 2, 2,
                        true, 0b1000000, 6}),
    CaseName());

// A whole new mask, as korvexctl's dpi-enable gives it: levels 7 and 8 may stay on or go off, never come on.
struct MaskCase {
    const char* name;
    uint8_t oldMask;
    uint8_t newMask;
    bool allowed;
};

class DpiMaskAllowedTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(DpiMaskAllowedTest, KeepsLevelsSevenAndEightFromComingOn) {
    EXPECT_EQ(DpiMaskAllowed(GetParam().oldMask, GetParam().newMask), GetParam().allowed);
}

// A mask is refused when it sets bit 6 or 7 and the old mask lacks that same bit. From 0b1 to
// 0b1000001 bit 6 is new; from 0b11000001 to 0b11000010 both high bits were already set, so only
// the first six change.
INSTANTIATE_TEST_SUITE_P(Cases, DpiMaskAllowedTest,
                         ::testing::Values(MaskCase{"the first six in any mix", 0b1, 0b111111, true},
                                           MaskCase{"level 7 comes on", 0b1, 0b1000001, false},
                                           MaskCase{"level 8 comes on", 0b1000001, 0b11000001, false},
                                           MaskCase{"levels 7 and 8 stay on", 0b11000001, 0b11000010, true},
                                           MaskCase{"levels 7 and 8 go off", 0b11000001, 0b1, true}),
                         CaseName());

struct TypedCase {
    const char* name;
    uint16_t sensor;
    const char* typed;
    uint32_t step;
    int dpi;
};

class TypedDpiTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedDpiTest, SelectsTheFirstStepNotBelow) {
    const TypedCase& c = GetParam();
    SensorDpiTable table;
    // The lookups below need a filled table, so a sensor that gives none ends the case here.
    ASSERT_TRUE(BuildSensorDpiTable(c.sensor, table));
    const uint32_t step = StepForTypedDpi(table, QString::fromUtf8(c.typed));
    EXPECT_EQ(step, c.step);
    EXPECT_EQ(table.Dpi(step), c.dpi);
}

// On 0x3311 step i is (i + 1) x 100 DPI, so 1234 goes up to 1300 at step 12; on 0x0070 steps are
// 50 apart and it reaches 1250 at step 24. Sensor 0x3325 holds 200 at steps 0 and 1, hence 201
// lands on step 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedDpiTest,
    ::testing::Values(TypedCase{"between steps of 100 rounds up", 0x3311, "1234", 12, 1300},
                      TypedCase{"an exact step", 0x3311, "1600", 15, 1600},
                      TypedCase{"spaces around the number", 0x3311, " 800 ", 7, 800},
                      TypedCase{"above the maximum is the last step", 0x3311, "99999", 239, 24000},
                      TypedCase{"a huge number is the last step", 0x3311, "99999999999999", 239, 24000},
                      TypedCase{"not a number is step 0", 0x3311, "fast", 0, 100},
                      TypedCase{"an empty box is step 0", 0x3311, "", 0, 100},
                      TypedCase{"a negative number is the first step", 0x3311, "-400", 0, 100},
                      TypedCase{"steps of 50 on a fine sensor", 0x0070, "1234", 24, 1250},
                      TypedCase{"the doubled 200 takes the first of the two", 0x3325, "200", 0, 200},
                      TypedCase{"just above the doubled 200 skips both", 0x3325, "201", 2, 300},
                      TypedCase{"in the coarse run of a mixed table", 0x3327, "6300", 61, 6500},
                      TypedCase{"a sensor with its own register codes", 0x3335, "1600", 15, 1600}),
    CaseName());

// The given level counts from 0 and is lit too: level 2 sets bits 0 to 2, which is 0x07.
TEST(DpiLevelBarMask, LightsTheLevelsUpToTheGivenOne) {
    EXPECT_EQ(DpiLevelBarMask(0), 0x01);
    EXPECT_EQ(DpiLevelBarMask(2), 0x07);
    EXPECT_EQ(DpiLevelBarMask(7), 0xFF);
}

// A table not yet built gives 0. Values are in units of 50 DPI: step 0 of 0x3311 is 100 DPI, so 2,
// and index 5000 is cut to the last step, 24000 DPI, so 480.
TEST(StepValueOf, ClampsToTheTable) {
    SensorDpiTable table;
    EXPECT_EQ(StepValueOf(table, 3), 0);
    ASSERT_TRUE(BuildSensorDpiTable(0x3311, table));
    EXPECT_EQ(StepValueOf(table, 0), 2);
    EXPECT_EQ(StepValueOf(table, 5000), 480);
}

} // namespace
