/*
 * Checks the table that translates between a sensor's DPI steps, the DPI values shown and the
 * codes belonging to the steps. BuildSensorDpiTable fills a table for a sensor id, after which Dpi
 * and Code look up a step and StepForDpi goes the other way. The tests cover the ends of each
 * listed sensor's range, the places where the spacing is uneven, and lookups outside the range or
 * in an empty table.
 */
#include "settings/sensor_dpi_table.h"

#include <gtest/gtest.h>

namespace {

struct SensorCase {
    uint16_t id;
    uint32_t steps;
    int firstDpi;
    int lastDpi;
    uint8_t liftOff, xy, third;
};

TEST(SensorDpiTable, EveryListedSensorGetsItsStepsRangeAndOptions) {
    // Steps times spacing does not always give the last DPI: 0x3311 has 240 steps of 100 and ends
    // at 24000, while 0x3104 has just 48 steps and ends at 8000. Sensor 0x8993 reaches 65000, more
    // than a signed 16-bit number can hold.
    const SensorCase cases[] = {
        {0x0070, 600, 50, 30000, 1, 1, 0},  {0x0080, 520, 50, 26000, 1, 1, 0},
        {0x0312, 400, 50, 20000, 1, 1, 0},  {0x3395, 520, 50, 26000, 1, 1, 0},
        {0x3399, 400, 50, 20000, 1, 1, 0},  {0x3950, 600, 50, 30000, 1, 1, 1},
        {0x8980, 520, 50, 26000, 1, 1, 0},  {0x8993, 1300, 50, 65000, 1, 1, 0},
        {0x0203, 64, 100, 6400, 0, 0, 0},   {0x0205, 128, 100, 12800, 0, 0, 0},
        {0x3104, 48, 100, 8000, 0, 0, 0},   {0x3212, 48, 100, 4800, 0, 0, 0},
        {0x3220, 80, 100, 8000, 0, 0, 0},   {0x3311, 240, 100, 24000, 0, 0, 0},
        {0x3325, 100, 200, 10000, 0, 0, 0}, {0x3327, 74, 200, 12400, 0, 0, 0},
        {0x3335, 160, 100, 16000, 1, 0, 0}, {0x3360, 121, 100, 24000, 1, 0, 0},
        {0x3389, 160, 100, 16000, 1, 1, 0}, {0x3809, 60, 100, 6000, 0, 0, 0},
    };
    for (const SensorCase& c : cases) {
        // A new table for each sensor keeps values of the previous one from hiding a field that
        // was not filled.
        SensorDpiTable t;
        ASSERT_TRUE(BuildSensorDpiTable(c.id, t)) << std::hex << c.id;
        EXPECT_EQ(t.stepCount, c.steps) << std::hex << c.id;
        EXPECT_EQ(t.Dpi(0), c.firstDpi) << std::hex << c.id;
        EXPECT_EQ(t.Dpi(c.steps - 1), c.lastDpi) << std::hex << c.id;
        EXPECT_EQ(t.liftOffFlag, c.liftOff);
        EXPECT_EQ(t.xyFlag, c.xy);
        EXPECT_EQ(t.thirdLiftFlag, c.third);
    }
}

TEST(SensorDpiTable, IrregularRunsAndCodes) {
    SensorDpiTable t;
    BuildSensorDpiTable(0x3104, t);
    EXPECT_EQ(t.Dpi(39), 4000);
    EXPECT_EQ(t.Dpi(40), 4500);
    EXPECT_EQ(t.Dpi(41), 4800);
    EXPECT_EQ(t.Dpi(42), 5500);
    EXPECT_EQ(t.Code(47), 47);

    // The first two steps are both 200 DPI, so a DPI value does not always identify a single step.
    BuildSensorDpiTable(0x3325, t);
    EXPECT_EQ(t.Dpi(0), 200);
    EXPECT_EQ(t.Dpi(1), 200);
    EXPECT_EQ(t.Dpi(2), 300);

    BuildSensorDpiTable(0x3327, t);
    EXPECT_EQ(t.Dpi(60), 6200);
    EXPECT_EQ(t.Dpi(61), 6500);
    EXPECT_EQ(t.Dpi(72), 12000);
    // For this sensor the code is the step plus one, unlike 0x3104 above, where step 47 has code
    // 47.
    EXPECT_EQ(t.Code(0), 1);
    EXPECT_EQ(t.Code(73), 74);

    BuildSensorDpiTable(0x3335, t);
    const struct {
        uint32_t step;
        uint16_t code;
    } codes[] = {{0, 0}, {1, 2}, {7, 9}, {29, 35}, {30, 37}, {148, 178}, {149, 179}, {150, 180}, {159, 189}};
    for (const auto& c : codes)
        EXPECT_EQ(t.Code(c.step), c.code) << c.step;

    BuildSensorDpiTable(0x3360, t);
    EXPECT_EQ(t.Dpi(119), 12000);
    // The last step doubles the one before it.
    EXPECT_EQ(t.Dpi(120), 24000);
}

TEST(SensorDpiTable, UnknownSensorLeavesTheTableAndStepsAreClamped) {
    SensorDpiTable t;
    BuildSensorDpiTable(0x3311, t);
    EXPECT_FALSE(BuildSensorDpiTable(0xBEEF, t));
    EXPECT_EQ(t.stepCount, 240u);
    EXPECT_EQ(t.Dpi(240), 24000); // at the step count: the last step
    EXPECT_EQ(t.Dpi(65535), 24000);
    EXPECT_EQ(t.Code(1000), 239);

    // Without any steps there is no last step to clamp to, so each lookup answers 0.
    SensorDpiTable empty;
    EXPECT_EQ(empty.Dpi(5), 0);
    EXPECT_EQ(empty.Code(5), 0);
    EXPECT_EQ(empty.StepForDpi(800), 0u);
}

TEST(SensorDpiTable, TypedDpiTakesTheFirstStepNotBelowIt) {
    SensorDpiTable t;
    BuildSensorDpiTable(0x3311, t); // 100, 200, ... 24000
    const struct {
        int32_t dpi;
        // Values between two steps round up: 1234 gives step 12, which is 1300 DPI, and 1301 gives
        // step 13, which is 1400. Values below the range take the first step and values above it
        // the last.
        uint32_t step;
    } cases[] = {{1234, 12}, {1300, 12}, {1301, 13}, {0, 0}, {-5, 0}, {99999, 239}};
    for (const auto& c : cases)
        EXPECT_EQ(t.StepForDpi(c.dpi), c.step) << c.dpi;
    BuildSensorDpiTable(0x3325, t); // 200, 200, 300, ...
    EXPECT_EQ(t.StepForDpi(150), 0u);
}

} // namespace
