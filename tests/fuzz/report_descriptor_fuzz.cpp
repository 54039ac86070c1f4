// HID report descriptors come from any device on the machine: parsing one must never crash, loop or
// read past the descriptor.

#include "platform/report_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto collections = ParseReportDescriptor(std::span<const uint8_t>(data, size));
    volatile int sink = 0;
    for (const HidCollectionInfo& c : collections)
        sink = sink + c.inputReportLength + c.featureReportLength + static_cast<int>(c.reportIds.size());
    (void)sink;
    return 0;
}
