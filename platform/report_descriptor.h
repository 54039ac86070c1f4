#pragma once

#include <cstdint>
#include <span>
#include <vector>

// What one top-level collection of a HID report descriptor offers, in the terms the device layer
// recognises interfaces by. Report lengths count the report id byte, as HID class drivers report
// them: the longest report of the kind in the collection plus one; 0 when the collection has none.
struct HidCollectionInfo {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    int inputReportLength = 0;
    int outputReportLength = 0;
    int featureReportLength = 0;
    std::vector<uint8_t> reportIds; // every report id used inside the collection, ascending
};

// Parses a report descriptor (at most 4096 bytes are examined, the kernel's limit). Malformed input
// (truncated items, unbalanced collections, stack overflows) ends the parse; what was complete is kept.
std::vector<HidCollectionInfo> ParseReportDescriptor(std::span<const uint8_t> descriptor);
