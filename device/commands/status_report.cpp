/*
 * Checks and decodes the status reply: the fields are copied out only after the length, report id
 * and signature have passed.
 */
#include "device/commands/status_report.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint8_t kStatusReportId = 0x05;
constexpr std::array<uint8_t, 4> kSignature{'1', '0', '1', '0'};
constexpr size_t kLinkByte = 5;
constexpr size_t kFlagAByte = 8;
constexpr size_t kFlagBByte = 9;

} // namespace

std::optional<StatusReport> ParseStatusReport(std::span<const uint8_t> reply) {
    // The highest index read is 9, so a reply of 9 bytes is rejected and one of 10 is enough.
    if (reply.size() <= kFlagBByte || reply[0] != kStatusReportId ||
        !std::equal(kSignature.begin(), kSignature.end(), reply.begin() + 1))
        return std::nullopt;
    StatusReport status;
    status.linked = reply[kLinkByte] != 0;
    status.firmwareFlagA = reply[kFlagAByte];
    status.firmwareFlagB = reply[kFlagBByte];
    return status;
}
