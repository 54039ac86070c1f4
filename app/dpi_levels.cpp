/*
 * Applies the on/off rules of the DPI levels to bit masks and turns typed DPI text into table
 * steps. The functions keep no state: SwitchDpiLevel checks a click, then returns the new mask and
 * current level for its caller to store.
 */
#include "app/dpi_levels.h"

#include "settings/sensor_dpi_table.h"

#include <algorithm>
#include <limits>

bool DpiLevelSwitchable(int level) {
    return level >= 0 && level < kSwitchableDpiLevels;
}

bool DpiMaskAllowed(uint8_t oldMask, uint8_t newMask) {
    constexpr uint8_t kSwitchable = uint8_t((1u << kSwitchableDpiLevels) - 1);
    // Keeps only bits that are newly on and above the first six. From 0x40 to 0x41 passes, as bit
    // 6 was already on; from 0x01 to 0x41 does not.
    return (newMask & ~oldMask & ~kSwitchable) == 0;
}

int NextCurrentDpiLevel(uint8_t mask, int current) {
    // The first round accepts levels 0..5, the second all eight. With mask 0x05 and current 2, the
    // search passes 3 to 7 and wraps to 0.
    for (const int levels : {kSwitchableDpiLevels, kDpiLevelCount}) {
        for (int step = 1; step <= kDpiLevelCount; ++step) {
            const int next = (current + step) % kDpiLevelCount;
            if (next < levels && (mask & (1u << next)))
                return next;
        }
    }
    return current;
}

DpiLevelSwitch SwitchDpiLevel(uint8_t mask, int current, int level) {
    if (level < 0 || level >= kDpiLevelCount)
        return {false, mask, current};
    const uint8_t bit = uint8_t(1u << level);
    const uint8_t newMask = uint8_t(mask ^ bit);
    // A mask equal to the bit means this is the last level on.
    if (mask == bit || !DpiMaskAllowed(mask, newMask))
        return {false, mask, current};
    const bool switchedOff = (mask & bit) != 0;
    return {true, newMask, switchedOff && level == current ? NextCurrentDpiLevel(newMask, current) : current};
}

uint8_t DpiLevelBarMask(int level) {
    const int clamped = std::clamp(level, 0, kDpiLevelCount - 1);
    // Level 2 gives 0x07 and level 7 gives 0xFF.
    return uint8_t((1u << (clamped + 1)) - 1);
}

uint32_t StepForTypedDpi(const SensorDpiTable& table, const QString& text) {
    bool number = false;
    const qint64 dpi = text.trimmed().toLongLong(&number);
    if (!number)
        return 0;
    constexpr qint64 kLow = std::numeric_limits<int32_t>::min();
    constexpr qint64 kHigh = std::numeric_limits<int32_t>::max();
    // Clamped before narrowing, because a plain cast would turn 4294967296 into 0 and select the
    // lowest step instead of the last.
    return table.StepForDpi(int32_t(std::clamp(dpi, kLow, kHigh)));
}

int StepValueOf(const SensorDpiTable& table, uint32_t step) {
    if (table.stepCount == 0)
        return 0;
    return table.values[table.ClampStep(step)];
}
