#pragma once

#include "device/discovery/connection_kind.h"

#include <array>
#include <cstdint>
#include <span>

inline constexpr uint8_t REPORT_DEVICE_STATE = 0x04;

// Input report 4 as the input interface delivers it: kInputReportLength bytes, report id first.
using InputReport = std::array<uint8_t, kInputReportLength>;

// The fields of input report 4 the program uses. Bytes 11..31 carry nothing.
struct DeviceStateReport {
    uint8_t reportId = 0;     // byte 0: 4; any other report is ignored
    uint8_t link = 0;         // byte 1: receiver only, non-zero = the mouse is linked to it
    uint8_t dpiLevel = 0;     // byte 2: current DPI level, 0-based
    uint8_t rateCode = 0;     // byte 3: report-rate code
    uint8_t battery = 0;      // byte 4: percent
    uint8_t chargeState = 0;  // byte 5: 1 charging, 2 full, else not charging
    uint8_t effect = 0;       // byte 6: current lighting effect index
    uint8_t launchKey = 0;    // byte 7: 0 none, n = button n fired its program launch
    uint8_t maxRateClass = 0; // byte 8: 8, 4, 2, 1 (cable and receiver); 0x30/0x31 over BLE
    uint8_t sensorCode = 0;   // byte 9
    uint8_t bodyColour = 0;   // byte 10: 0 or 1

    static DeviceStateReport FromBytes(std::span<const uint8_t, kInputReportLength> bytes);
    InputReport Bytes() const;
};

inline constexpr uint8_t kChargeCharging = 1;
inline constexpr uint8_t kChargeFull = 2;
