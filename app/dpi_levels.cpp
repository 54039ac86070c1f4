#include "app/dpi_levels.h"

#include "settings/sensor_dpi_table.h"

#include <algorithm>
#include <limits>

DpiLevelSwitch SwitchDpiLevel(uint8_t mask, int current, int level) {
    if (level < 0 || level >= kDpiLevelCount)
        return {false, mask, current};
    const uint8_t bit = uint8_t(1u << level);
    if (mask == bit)
        return {false, mask, current};
    DpiLevelSwitch result{true, uint8_t(mask ^ bit), current};
    const bool switchedOff = (mask & bit) != 0;
    if (switchedOff && level == current) {
        for (int step = 1; step < kDpiLevelCount; ++step) {
            const int next = (level + step) % kDpiLevelCount;
            if (mask & (1u << next)) {
                result.current = next;
                break;
            }
        }
    }
    return result;
}

uint8_t DpiLevelBarMask(int level) {
    const int clamped = std::clamp(level, 0, kDpiLevelCount - 1);
    return uint8_t((1u << (clamped + 1)) - 1);
}

uint32_t StepForTypedDpi(const SensorDpiTable& table, const QString& text) {
    bool number = false;
    const qint64 dpi = text.trimmed().toLongLong(&number);
    if (!number)
        return 0;
    constexpr qint64 kLow = std::numeric_limits<int32_t>::min();
    constexpr qint64 kHigh = std::numeric_limits<int32_t>::max();
    return table.StepForDpi(int32_t(std::clamp(dpi, kLow, kHigh)));
}

int StepValueOf(const SensorDpiTable& table, uint32_t step) {
    if (table.stepCount == 0)
        return 0;
    return table.values[table.ClampStep(step)];
}
