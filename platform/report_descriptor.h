#pragma once

#include <cstdint>
#include <span>
#include <vector>

// What one top-level collection of a HID report descriptor offers, in the terms the device layer
// recognises interfaces by. Report lengths count the report id byte, as HID class drivers report
// them: the longest report of the kind in the collection plus one; 0 when the collection has none.
struct HidCollectionInfo {
    // The first Usage before the Collection item (the kernel's choice when several precede it).
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    int inputReportLength = 0;
    int outputReportLength = 0;
    int featureReportLength = 0;
    // Every report id an Input, Output or Feature item of the collection uses, ascending; an id that is
    // declared but used by no such item is not listed.
    std::vector<uint8_t> reportIds;
};

// Parses a report descriptor (at most 4096 bytes are examined, the kernel's limit). Malformed input
// (truncated items, unbalanced collections, stack overflows) ends the parse; what was complete is kept.
std::vector<HidCollectionInfo> ParseReportDescriptor(std::span<const uint8_t> descriptor);
