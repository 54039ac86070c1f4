/*
 * Builds the requests of report 0xBF as plain values and sends nothing itself. Request fills in
 * the operation and the address, and each builder adds only the fields its operation needs,
 * leaving the rest zero.
 */
#include "firmware/firmware_report.h"

#include <algorithm>

namespace {

// Only the low 24 bits of the address are sent: 0x052080 becomes 05 20 80.
FirmwareReport Request(uint8_t op, uint32_t address) {
    FirmwareReport r;
    r.op = op;
    r.address = {static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 8),
                 static_cast<uint8_t>(address)};
    return r;
}

} // namespace

FirmwareReport FirmwareWrite(uint32_t address, std::span<const uint8_t> data) {
    FirmwareReport r = Request(FW_OP_TRANSFER, address);
    // Data beyond 128 bytes is dropped, so callers must split it. A shorter block keeps zeros
    // behind its writeLength bytes.
    const size_t n = std::min(data.size(), kFirmwareBlockSize);
    r.writeLength = static_cast<uint8_t>(n);
    std::copy_n(data.begin(), n, r.data.begin());
    return r;
}

FirmwareReport FirmwareRead(uint32_t address, uint8_t length) {
    FirmwareReport r = Request(FW_OP_TRANSFER, address);
    r.readLength = std::min<uint8_t>(length, kFirmwareBlockSize);
    return r;
}

FirmwareReport FirmwareHeaderQuery() {
    return FirmwareRead(kHeaderQueryAddress, 16);
}

FirmwareReport FirmwareEraseApp() {
    return Request(FW_OP_ERASE_APP, 0);
}

FirmwareReport FirmwareRestart() {
    return Request(FW_OP_RESTART, 0);
}

FirmwareReport FirmwareEraseSector(uint32_t address) {
    return Request(FW_OP_ERASE_SECTOR, address);
}

FirmwareReport FirmwareCommit() {
    FirmwareReport r = Request(FW_OP_COMMIT, kCommitAddress);
    r.parameter = kCommitParameter;
    r.data.fill(0xFF);
    return r;
}

// The value's top byte takes the parameter's place, so 0x11223344 goes out as 11 22 33 44.
FirmwareReport FirmwareUnlock(uint32_t value) {
    FirmwareReport r = Request(FW_OP_UNLOCK, 0);
    r.parameter = static_cast<uint8_t>(value >> 24);
    r.address = {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                 static_cast<uint8_t>(value)};
    return r;
}
