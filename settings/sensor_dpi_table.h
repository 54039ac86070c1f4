#pragma once

#include <array>
#include <cstdint>

// The DPI steps of the mouse's sensor. Profiles store step indices; the DPI of step i is values[i] x 50
// and codes[i] is the value that represents the step towards the mouse.
struct SensorDpiTable {
    static constexpr uint32_t kMaxSteps = 1300;

    uint32_t stepCount = 0;
    std::array<int32_t, kMaxSteps> values{};
    std::array<uint16_t, kMaxSteps> codes{};
    uint8_t liftOffFlag = 0;   // the sensor has a lift-off setting
    uint8_t xyFlag = 0;        // X and Y DPI can differ
    uint8_t thirdLiftFlag = 0; // a third lift-off distance is offered

    // A step index at or past stepCount (from a hand-edited file or the device) is clamped to the last
    // step, so it never reads past the table; an empty table gives 0.
    uint32_t ClampStep(uint32_t step) const;
    int32_t Dpi(uint32_t step) const;
    uint16_t Code(uint32_t step) const;
    // A typed DPI value as the DPI dialog takes it: the first step whose DPI is not below dpi, or the
    // last step when none is; 0 for an empty table.
    uint32_t StepForDpi(int32_t dpi) const;
};

// Fills table for a known sensor id; any other id leaves the table unchanged. Returns whether the id was
// known.
bool BuildSensorDpiTable(uint16_t sensorId, SensorDpiTable& table);
