/*
 * Keeps the simulated flash as a byte vector and plays the boot code's side of the firmware
 * report. Set decodes a report and writes, erases, commits, unlocks or stores a read request,
 * which the next Answer serves once. What the mouse runs is separate from what the flash holds:
 * the running header is refreshed by Boot alone, so a new image shows in the header query after a
 * restart. An operation refused for its address or value is counted but reported as taken, so a
 * sender notices it by reading back.
 */
#include "sim/sim_flash.h"

#include <algorithm>
#include <cerrno>

// Erased flash reads 0xFF, and so does the running header until the first Boot.
SimFlash::SimFlash() : m_bytes(kSize, 0xFF) {
    m_runningHeader.fill(0xFF);
}

// Bytes past the end are dropped: 32 bytes at 0x7FFF0 leave room for 0x80000 - 0x7FFF0 = 16. The
// running header stays as it was until Boot is called.
void SimFlash::Program(uint32_t address, std::span<const uint8_t> bytes) {
    const size_t n = std::min(bytes.size(), kSize - std::min<size_t>(address, kSize));
    std::copy_n(bytes.begin(), n, m_bytes.begin() + address);
}

void SimFlash::Boot() {
    // Without a committed application the boot code stays in charge and reports an empty header.
    if (m_committed)
        std::copy_n(m_bytes.begin() + kAppAddress, m_runningHeader.size(), m_runningHeader.begin());
    else
        m_runningHeader.fill(0xFF);
    // A restart locks the base region again and forgets a read that was not answered.
    m_unlocked = false;
    m_pendingRead.reset();
}

// Testing the start is enough for the lock: a range starting at or above kBaseRegionEnd cannot
// reach below it, and one starting at 0x51FF0 needs the unlock even if it ends above.
bool SimFlash::Writable(uint32_t address, size_t length) const {
    if (address + length > kSize)
        return false;
    return address >= kBaseRegionEnd || m_unlocked;
}

SimFlash::SetResult SimFlash::Set(std::span<const uint8_t> r) {
    if (r.size() != kSimFirmwareReportSize)
        return {EINVAL, Effect::None};
    const uint8_t writeLength = r[1];
    const uint8_t readLength = r[2];
    const uint8_t op = r[3];
    // The address has 24 bits: bytes 05 20 00 give 0x052000.
    const uint32_t address = (uint32_t(r[5]) << 16) | (uint32_t(r[6]) << 8) | r[7];
    switch (op) {
    case 0:
        // One report reads or writes, not both, and 8 head bytes plus 128 data bytes fill the 136
        // exactly.
        if (writeLength > 128 || readLength > 128 || (writeLength && readLength))
            return {EINVAL, Effect::None};
        // A second read request replaces one still waiting.
        if (readLength) {
            std::array<uint8_t, 8> head{};
            std::copy_n(r.begin(), head.size(), head.begin());
            m_pendingRead = head;
            return {};
        }
        // A failed write leaves the flash unchanged. With failWriteTimes at 2, the first two
        // writes to the address fail with EIO and the third goes on.
        if (faults.failWriteAddress == address && m_failedWrites < faults.failWriteTimes) {
            ++m_failedWrites;
            return {EIO, Effect::None};
        }
        if (!Writable(address, writeLength)) {
            ++m_refused;
            return {};
        }
        // NOR flash: a write only clears bits.
        for (size_t i = 0; i < writeLength; ++i)
            m_bytes[address + i] &= r[8 + i];
        ++m_writes;
        // The write is already stored when the cable goes. Testing for equality keeps later writes
        // from unplugging it again.
        if (faults.unplugAfterWrites > 0 && m_writes == faults.unplugAfterWrites)
            return {0, Effect::Unplug};
        return {};
    // Erasing the application also withdraws the commit, so a Boot before operation 4 comes up
    // with an empty header.
    case 1:
        std::fill(m_bytes.begin() + kAppAddress, m_bytes.end(), uint8_t{0xFF});
        m_committed = false;
        ++m_appErases;
        return {};
    // The flash itself does nothing here; the backend calls Boot when the interface returns.
    case 2:
        return {0, Effect::Restart};
    case 3:
        if (address % kSectorSize != 0 || !Writable(address, kSectorSize)) {
            ++m_refused;
            return {};
        }
        std::fill_n(m_bytes.begin() + address, kSectorSize, uint8_t{0xFF});
        ++m_sectorErases;
        return {};
    case 4:
        // The commit sets a flag without looking at the image, and it counts at the next Boot.
        if (r[4] == 0x24 && address == 0x07E008)
            m_committed = true;
        else
            ++m_refused;
        return {};
    case 5: {
        // The parameter is the top byte and the address the lower three: 0x11 with 0x223344 makes
        // 0x11223344. A wrong value also closes a region that was open; zero closes it without
        // counting as refused.
        const uint32_t value = (uint32_t(r[4]) << 24) | address;
        m_unlocked = value != 0 && value == unlockValue;
        if (value != 0 && !m_unlocked)
            ++m_refused;
        return {};
    }
    default:
        return {EINVAL, Effect::None};
    }
}

bool SimFlash::Answer(std::span<uint8_t> report) {
    if (!m_pendingRead || report.size() < kSimFirmwareReportSize)
        return false;
    // The reply repeats the request's first 8 bytes and carries data from byte 8 on; whatever is
    // not filled stays zero, including the part of a read beyond the end of the flash.
    std::fill(report.begin(), report.end(), uint8_t{0});
    std::copy(m_pendingRead->begin(), m_pendingRead->end(), report.begin());
    const uint8_t length = (*m_pendingRead)[2];
    const uint32_t address =
        (uint32_t((*m_pendingRead)[5]) << 16) | (uint32_t((*m_pendingRead)[6]) << 8) | (*m_pendingRead)[7];
    m_pendingRead.reset();
    // This address with the header's length of 16 returns the running header; with another length
    // it is an ordinary flash read.
    if (address == kHeaderQueryAddress && length == m_runningHeader.size()) {
        std::copy(m_runningHeader.begin(), m_runningHeader.end(), report.begin() + 8);
        return true;
    }
    for (size_t i = 0; i < length && address + i < kSize; ++i) {
        uint8_t b = m_bytes[address + i];
        // The inverted byte exists in the reply only, the flash keeps its value. An unset fault
        // address equals no address.
        if (faults.corruptReadAddress == address + i)
            b = static_cast<uint8_t>(~b);
        report[8 + i] = b;
    }
    return true;
}
