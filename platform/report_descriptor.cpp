/*
 * Walks the items of a HID report descriptor and gives one entry per top-level collection, with
 * its usage, report ids and longest report of each kind. Global items change a running state,
 * local items describe the next main item, and main items open or close collections or add report
 * bits using that state. When the outermost collection closes, its totals are stored and cleared
 * for the next one. Malformed or truncated input ends the walk, keeping the collections completed
 * so far and dropping an unfinished one.
 */
#include "platform/report_descriptor.h"

#include <algorithm>
#include <map>

namespace {

constexpr size_t kMaxDescriptor = 4096;
constexpr int kMaxGlobalStack = 16;
constexpr int kMaxDepth = 64;
constexpr uint64_t kMaxReportBits = uint64_t{1} << 40;

enum ItemType { kMain = 0, kGlobal = 1, kLocal = 2 };

enum MainTag { kInput = 0x8, kOutput = 0x9, kCollection = 0xA, kFeature = 0xB, kEndCollection = 0xC };

enum GlobalTag {
    kUsagePage = 0x0,
    kReportSize = 0x7,
    kReportId = 0x8,
    kReportCount = 0x9,
    kPush = 0xA,
    kPop = 0xB
};

enum LocalTag { kUsage = 0x0 };

// Push and Pop save and restore these as a whole. They outlive main items and collections, so a
// usage page set once holds until it is changed.
struct Globals {
    uint32_t usagePage = 0;
    uint32_t reportSize = 0;
    uint32_t reportId = 0;
    uint32_t reportCount = 0;
};

// Bits per report id of one kind within the collection being parsed.
using ReportBits = std::map<uint32_t, uint64_t>;

// The id byte is counted whether report ids are used or not, as HID class drivers do.
int Length(const ReportBits& bits) {
    uint64_t longest = 0;
    for (const auto& [id, b] : bits)
        longest = std::max(longest, b);
    if (bits.empty())
        return 0;
    const uint64_t bytes = (longest + 7) / 8 + 1;
    // The cap lets callers store the length in 16 bits.
    return bytes > 0xFFFF ? 0xFFFF : static_cast<int>(bytes);
}

} // namespace

std::vector<HidCollectionInfo> ParseReportDescriptor(std::span<const uint8_t> descriptor) {
    std::vector<HidCollectionInfo> result;
    const size_t size = std::min(descriptor.size(), kMaxDescriptor);

    Globals globals;
    std::vector<Globals> stack;
    // The first Usage since the last main item names a collection, as in the kernel's parser.
    bool haveUsage = false;
    uint32_t firstUsage = 0;
    bool firstUsageHasPage = false;
    int depth = 0;
    ReportBits input, output, feature;
    HidCollectionInfo current;

    auto finishCollection = [&] {
        current.inputReportLength = Length(input);
        current.outputReportLength = Length(output);
        current.featureReportLength = Length(feature);
        // Sorting comes first because unique removes only neighbouring duplicates, and an id is
        // added once per item that uses it.
        std::sort(current.reportIds.begin(), current.reportIds.end());
        current.reportIds.erase(std::unique(current.reportIds.begin(), current.reportIds.end()),
                                current.reportIds.end());
        result.push_back(current);
        current = HidCollectionInfo{};
        input.clear();
        output.clear();
        feature.clear();
    };

    size_t i = 0;
    while (i < size) {
        const uint8_t prefix = descriptor[i];
        if (prefix == 0xFE) { // long item: size byte, tag byte, data
            if (i + 1 >= size)
                break;
            // Skips three header bytes and the data: a size byte of 2 moves on by 5.
            i += 3 + descriptor[i + 1];
            continue;
        }
        // The two low bits are a size code, where 3 means four bytes.
        const size_t dataSize = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (i + 1 + dataSize > size)
            break; // truncated item
        uint32_t value = 0;
        // Data is little-endian: the item 06 00 FF sets the usage page to 0xFF00.
        for (size_t k = 0; k < dataSize; ++k)
            value |= uint32_t{descriptor[i + 1 + k]} << (8 * k);
        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;
        i += 1 + dataSize;

        if (type == kGlobal) {
            switch (tag) {
            case kUsagePage:
                globals.usagePage = value;
                break;
            case kReportSize:
                globals.reportSize = value;
                break;
            case kReportId:
                // Listed only once an Input, Output or Feature item uses it.
                globals.reportId = value;
                break;
            case kReportCount:
                globals.reportCount = value;
                break;
            case kPush:
                if (static_cast<int>(stack.size()) >= kMaxGlobalStack)
                    return result;
                stack.push_back(globals);
                break;
            case kPop:
                if (stack.empty())
                    return result;
                globals = stack.back();
                stack.pop_back();
                break;
            default:
                break;
            }
        } else if (type == kLocal) {
            if (tag == kUsage && !haveUsage) {
                haveUsage = true;
                firstUsage = value;
                // Only a four-byte usage carries its own page in the upper half: 0xFF000001 means
                // page 0xFF00, usage 1. Shorter ones take the global page in force when the
                // collection opens.
                firstUsageHasPage = dataSize == 4;
            }
        } else if (type == kMain) {
            switch (tag) {
            case kCollection:
                // Nested collections do not start an entry; their reports count towards the
                // outermost one.
                if (depth == 0) {
                    current.usagePage =
                        static_cast<uint16_t>(firstUsageHasPage ? (firstUsage >> 16) : globals.usagePage);
                    current.usage = static_cast<uint16_t>(firstUsage);
                }
                if (++depth > kMaxDepth)
                    return result;
                break;
            case kEndCollection:
                if (depth == 0)
                    return result; // unbalanced
                if (--depth == 0)
                    finishCollection();
                break;
            case kInput:
            case kOutput:
            case kFeature:
                // Items outside a collection belong to no entry and are ignored.
                if (depth > 0) {
                    ReportBits& bits = tag == kInput ? input : tag == kOutput ? output : feature;
                    // Saturates far above any real report so hostile sizes cannot overflow.
                    const uint64_t added = uint64_t{globals.reportSize} * globals.reportCount;
                    // A first use creates the total at zero, and several items with one id add up:
                    // 8 bits times 3, then 16 times 2, makes 56.
                    uint64_t& total = bits[globals.reportId];
                    total = std::min<uint64_t>(total + added, kMaxReportBits);
                    // Id 0 stands for a descriptor without report ids, so it is counted but not
                    // listed.
                    if (globals.reportId != 0)
                        current.reportIds.push_back(static_cast<uint8_t>(globals.reportId));
                }
                break;
            default:
                break;
            }
            // Local items last until the next main item.
            haveUsage = false;
            firstUsage = 0;
            firstUsageHasPage = false;
        }
    }
    return result;
}
