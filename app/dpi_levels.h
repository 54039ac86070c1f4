#pragma once

#include <QString>

#include <cstdint>

struct SensorDpiTable;

// The rules of the DPI levels shared by the window's DPI section and the command-line tool.

inline constexpr int kDpiLevelCount = 8;

// Levels 7 and 8 are sent to the mouse with DPI code 0, so only the first six levels can be switched
// on or made current. A profile or a mouse report that has level 7 or 8 on (or current) keeps it, shown
// as it is, until it is switched off; the stored values of both levels stay as they are.
inline constexpr int kSwitchableDpiLevels = 6;

// Whether level (0-based) may be switched on or made current.
bool DpiLevelSwitchable(int level);

// Whether newMask switches on no level beyond the first six that is off in oldMask.
bool DpiMaskAllowed(uint8_t oldMask, uint8_t newMask);

// The level that becomes current when current is not on in mask: the next level on in mask among the
// first six, searching upwards from current and wrapping; when none of those is on, the next level on
// of all eight; current itself when no level is on.
int NextCurrentDpiLevel(uint8_t mask, int current);

// What a click on a level's on/off box leaves behind.
struct DpiLevelSwitch {
    bool accepted = false; // false: the click is refused and nothing changes
    uint8_t mask = 0;      // the levels switched on, bit k = level k
    int current = 0;       // the current level
};

// Switches level on or off in mask. The last level that is on cannot be switched off, and levels 7 and
// 8 cannot be switched on. Switching off the current level makes NextCurrentDpiLevel current.
DpiLevelSwitch SwitchDpiLevel(uint8_t mask, int current, int level);

// The bar mask that draws levels 0..level selected.
uint8_t DpiLevelBarMask(int level);

// The step a typed DPI text selects: the first step whose DPI is not below the number, the last step
// for a number above the sensor's maximum, step 0 for a text that is not a number.
uint32_t StepForTypedDpi(const SensorDpiTable& table, const QString& text);

// The step value (DPI / 50) a step index shows; an index past the table shows the last step, an
// empty table shows 0.
int StepValueOf(const SensorDpiTable& table, uint32_t step);
