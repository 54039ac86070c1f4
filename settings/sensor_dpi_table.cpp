/*
 * Turns a sensor id into its list of DPI steps and answers lookups on that list.
 * BuildSensorDpiTable expands the short runs in kSensors into full value and code arrays, and the
 * SensorDpiTable methods read those arrays with the index held to the filled part. Build the table
 * first: an unbuilt one has no steps and gives 0.
 */
#include "settings/sensor_dpi_table.h"

#include <initializer_list>

namespace {

// A run of step values: count values starting at first, growing by step.
struct ValueRun {
    int count;
    int first;
    // Has no effect when count is 1, so the single values below give 0 here.
    int step;
};

// How a step becomes its code: the step number itself, the step number counted from 1, or an entry
// of kCodes3335.
enum class CodeRule { Index, IndexPlusOne, List3335 };

struct SensorSteps {
    uint16_t id;
    std::initializer_list<ValueRun> runs;
    uint8_t liftOff;
    uint8_t xy;
    uint8_t thirdLift;
    CodeRule codes;
};

// Register codes of sensor 0x3335, step 0 first.
constexpr uint16_t kCodes3335[160] = {
    0,   2,   3,   4,   5,   6,   7,   9,   10,  11,  12,  13,  14,  16,  17,  18,  19,  20,  22,  23,
    24,  25,  26,  27,  29,  30,  31,  32,  33,  35,  37,  38,  39,  40,  41,  42,  44,  45,  46,  47,
    48,  50,  51,  52,  53,  54,  56,  57,  58,  59,  60,  62,  63,  64,  65,  66,  68,  69,  70,  71,
    72,  74,  75,  76,  77,  78,  80,  81,  82,  83,  84,  86,  87,  88,  89,  90,  92,  93,  94,  95,
    96,  98,  99,  100, 101, 102, 104, 105, 106, 107, 108, 110, 111, 112, 113, 114, 116, 117, 118, 119,
    120, 122, 123, 124, 125, 126, 128, 129, 130, 131, 132, 134, 135, 136, 137, 138, 140, 141, 142, 143,
    144, 146, 147, 148, 149, 150, 152, 153, 154, 155, 156, 158, 159, 160, 161, 162, 164, 165, 166, 167,
    168, 170, 171, 172, 173, 174, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189,
};

// Values are in units of 50 DPI and never fall along a sensor's runs, which StepForDpi relies on.
// For 0x3104, the 40 values 2 to 80 are followed by 90, 96 and 110 to 160: 48 steps, the last at
// 8000 DPI.
const SensorSteps kSensors[] = {
    {0x0070, {{600, 1, 1}}, 1, 1, 0, CodeRule::Index},
    {0x0080, {{520, 1, 1}}, 1, 1, 0, CodeRule::Index},
    {0x0312, {{400, 1, 1}}, 1, 1, 0, CodeRule::Index},
    {0x3395, {{520, 1, 1}}, 1, 1, 0, CodeRule::Index},
    {0x3399, {{400, 1, 1}}, 1, 1, 0, CodeRule::Index},
    {0x3950, {{600, 1, 1}}, 1, 1, 1, CodeRule::Index},
    {0x8980, {{520, 1, 1}}, 1, 1, 0, CodeRule::Index},
    {0x8993, {{1300, 1, 1}}, 1, 1, 0, CodeRule::Index},
    {0x0203, {{64, 2, 2}}, 0, 0, 0, CodeRule::Index},
    {0x0205, {{128, 2, 2}}, 0, 0, 0, CodeRule::Index},
    {0x3104, {{40, 2, 2}, {1, 90, 0}, {1, 96, 0}, {6, 110, 10}}, 0, 0, 0, CodeRule::Index},
    {0x3212, {{48, 2, 2}}, 0, 0, 0, CodeRule::Index},
    {0x3220, {{80, 2, 2}}, 0, 0, 0, CodeRule::Index},
    {0x3311, {{240, 2, 2}}, 0, 0, 0, CodeRule::Index},
    {0x3325, {{1, 4, 0}, {99, 4, 2}}, 0, 0, 0, CodeRule::Index},
    {0x3327, {{61, 4, 2}, {12, 130, 10}, {1, 248, 0}}, 0, 0, 0, CodeRule::IndexPlusOne},
    {0x3335, {{160, 2, 2}}, 1, 0, 0, CodeRule::List3335},
    {0x3360, {{120, 2, 2}, {1, 480, 0}}, 1, 0, 0, CodeRule::Index},
    {0x3389, {{160, 2, 2}}, 1, 1, 0, CodeRule::Index},
    {0x3809, {{60, 2, 2}}, 0, 0, 0, CodeRule::Index},
};

} // namespace

uint32_t SensorDpiTable::ClampStep(uint32_t step) const {
    // Without this return, 0 - 1 would wrap to the largest uint32_t and no step would be clamped.
    if (stepCount == 0)
        return 0;
    // stepCount is a public field, so it is held to the array size as well.
    const uint32_t last = (stepCount > kMaxSteps ? kMaxSteps : stepCount) - 1;
    return step > last ? last : step;
}

int32_t SensorDpiTable::Dpi(uint32_t step) const {
    return stepCount == 0 ? 0 : values[ClampStep(step)] * 50;
}

uint16_t SensorDpiTable::Code(uint32_t step) const {
    return stepCount == 0 ? 0 : codes[ClampStep(step)];
}

uint32_t SensorDpiTable::StepForDpi(int32_t dpi) const {
    const uint32_t count = stepCount > kMaxSteps ? kMaxSteps : stepCount;
    // Rounds up to the next step: with 0x3395, 1260 DPI gives step 25 (1300 DPI) and 30000 gives
    // the last step, 519. Zero or a negative value gives step 0. The product is 64 bits wide so
    // that it cannot overflow.
    for (uint32_t i = 0; i < count; ++i)
        if (int64_t{values[i]} * 50 >= dpi)
            return i;
    return count == 0 ? 0 : count - 1;
}

bool BuildSensorDpiTable(uint16_t sensorId, SensorDpiTable& table) {
    for (const SensorSteps& sensor : kSensors) {
        if (sensor.id != sensorId)
            continue;
        uint32_t n = 0;
        // n carries on from run to run, so the runs join into one list. 0x8993 fills the arrays
        // exactly with its 1300 steps.
        for (const ValueRun& run : sensor.runs)
            for (int k = 0; k < run.count && n < SensorDpiTable::kMaxSteps; ++k)
                table.values[n++] = run.first + k * run.step;
        // Entries from n on may still hold values of an earlier build; stepCount marks where the
        // valid part ends.
        table.stepCount = n;
        for (uint32_t i = 0; i < n; ++i) {
            switch (sensor.codes) {
            case CodeRule::Index:
                table.codes[i] = static_cast<uint16_t>(i);
                break;
            case CodeRule::IndexPlusOne:
                table.codes[i] = static_cast<uint16_t>(i + 1);
                break;
            case CodeRule::List3335:
                // The list covers all 160 steps of this sensor, for example step 7 gives code 9.
                // The bound keeps a longer run from reading past it.
                table.codes[i] = i < std::size(kCodes3335) ? kCodes3335[i] : static_cast<uint16_t>(i);
                break;
            }
        }
        table.liftOffFlag = sensor.liftOff;
        table.xyFlag = sensor.xy;
        table.thirdLiftFlag = sensor.thirdLift;
        return true;
    }
    return false;
}
