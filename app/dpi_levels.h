#pragma once

#include <QString>

#include <cstdint>

struct SensorDpiTable;

// The rules of the DPI levels shared by the window's DPI section and the command-line tool.

inline constexpr int kDpiLevelCount = 8;

// What a click on a level's on/off box leaves behind.
struct DpiLevelSwitch {
    bool accepted = false; // false: the click is refused and nothing changes
    uint8_t mask = 0;      // the levels switched on, bit k = level k
    int current = 0;       // the current level
};

// Switches level on or off in mask. The last level that is on cannot be switched off. Switching off
// the current level makes the next level that was on current, searching upwards from the level and
// wrapping after the last one.
DpiLevelSwitch SwitchDpiLevel(uint8_t mask, int current, int level);

// The bar mask that draws levels 0..level selected.
uint8_t DpiLevelBarMask(int level);

// The step a typed DPI text selects: the first step whose DPI is not below the number, the last step
// for a number above the sensor's maximum, step 0 for a text that is not a number.
uint32_t StepForTypedDpi(const SensorDpiTable& table, const QString& text);

// The step value (DPI / 50) a step index shows; an index past the table shows the last step, an
// empty table shows 0.
int StepValueOf(const SensorDpiTable& table, uint32_t step);
