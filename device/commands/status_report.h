#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The status feature report (id 5, 32 bytes) once its signature has been checked.
struct StatusReport {
    bool linked = false;       // byte 5: the mouse is linked / awake
    uint8_t firmwareFlagA = 0; // byte 8, meaningful only from the cable
    uint8_t firmwareFlagB = 0; // byte 9, meaningful only from the cable
};

// A reply counts only when byte 0 is 5 and bytes 1..4 read "1010"; anything else (a short reply
// included) gives nothing.
std::optional<StatusReport> ParseStatusReport(std::span<const uint8_t> reply);
