#pragma once

#include <array>
#include <cstdint>
#include <span>

// Feature report 0xBF on the cable interface: flash transfers and the flash operations.
inline constexpr uint8_t REPORT_FIRMWARE = 0xBF;
inline constexpr size_t kFirmwareReportSize = 136;
inline constexpr size_t kFirmwareBlockSize = 128;

enum FirmwareOp : uint8_t {
    FW_OP_TRANSFER = 0,
    FW_OP_ERASE_APP = 1,
    FW_OP_RESTART = 2,
    FW_OP_ERASE_SECTOR = 3,
    FW_OP_COMMIT = 4,
    FW_OP_UNLOCK = 5,
};

inline constexpr uint32_t kHeaderQueryAddress = 0x02B070;
inline constexpr uint32_t kCommitAddress = 0x07E008;
inline constexpr uint8_t kCommitParameter = 0x24;

struct FirmwareReport {
    uint8_t reportId = REPORT_FIRMWARE;
    uint8_t writeLength = 0;
    uint8_t readLength = 0;
    uint8_t op = 0;
    uint8_t parameter = 0;
    std::array<uint8_t, 3> address{}; // most significant byte first
    std::array<uint8_t, kFirmwareBlockSize> data{};

    std::span<const uint8_t> Bytes() const { return {&reportId, kFirmwareReportSize}; }
    std::span<uint8_t> Bytes() { return {&reportId, kFirmwareReportSize}; }
};
static_assert(sizeof(FirmwareReport) == kFirmwareReportSize);

// One builder per request.
FirmwareReport FirmwareWrite(uint32_t address, std::span<const uint8_t> data); // at most 128 bytes
FirmwareReport FirmwareRead(uint32_t address, uint8_t length);
FirmwareReport FirmwareHeaderQuery();
FirmwareReport FirmwareEraseApp();
FirmwareReport FirmwareRestart();
FirmwareReport FirmwareEraseSector(uint32_t address);
FirmwareReport FirmwareCommit();
// The unlock value goes into bytes 4..7 in place of parameter and address; zero locks again.
FirmwareReport FirmwareUnlock(uint32_t value);
