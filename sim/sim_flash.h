#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

inline constexpr uint8_t kSimFirmwareReportId = 0xBF;
inline constexpr size_t kSimFirmwareReportSize = 136;
// The value the simulated mouse's boot code takes to open its base region.
inline constexpr uint32_t kSimUnlockValue = 0x4B565831;

// Faults of the simulated flash.
struct SimFlashFaults {
    std::optional<uint32_t> failWriteAddress;   // a write to this address fails...
    int failWriteTimes = 0;                     // ...this many times (then succeeds)
    std::optional<uint32_t> corruptReadAddress; // reads of this byte return it inverted
    bool restartNeverReturns = false;           // after a restart the cable interface stays away
    int unplugAfterWrites = 0;                  // the cable goes away after the n-th write (0: never)
};

// The flash memory behind the cable interface and its side of report 0xBF. It decodes the report on
// its own: length bytes, operation, parameter, address most significant byte first.
class SimFlash {
public:
    static constexpr size_t kSize = 0x80000;
    static constexpr uint32_t kAppAddress = 0x52000;
    static constexpr uint32_t kBaseRegionEnd = 0x52000; // below: writable only while unlocked
    static constexpr uint32_t kHeaderQueryAddress = 0x02B070;
    static constexpr uint32_t kSectorSize = 0x1000;

    // What a set asks of the connection beyond the flash.
    enum class Effect { None, Restart, Unplug };
    struct SetResult {
        int error = 0; // errno the set fails with; 0 when taken
        Effect effect = Effect::None;
    };

    SimFlash();

    // Puts bytes at address as a factory programmer would (no NOR rules), and boots from it.
    void Program(uint32_t address, std::span<const uint8_t> bytes);
    void Boot();

    SetResult Set(std::span<const uint8_t> report);
    // Answers the last read request into report (136 bytes); false when there is none.
    bool Answer(std::span<uint8_t> report);

    std::span<const uint8_t> Bytes() const { return m_bytes; }
    // The header of the application the mouse runs, as the header query reports it.
    std::array<uint8_t, 16> RunningHeader() const { return m_runningHeader; }
    bool Committed() const { return m_committed; }
    bool Unlocked() const { return m_unlocked; }
    int RefusedOperations() const { return m_refused; }
    int Writes() const { return m_writes; }
    int SectorErases() const { return m_sectorErases; }
    int AppErases() const { return m_appErases; }

    SimFlashFaults faults;
    uint32_t unlockValue = kSimUnlockValue;

private:
    bool Writable(uint32_t address, size_t length) const;

    std::vector<uint8_t> m_bytes;
    std::array<uint8_t, 16> m_runningHeader{};
    bool m_committed = true;
    bool m_unlocked = false;
    std::optional<std::array<uint8_t, 8>> m_pendingRead; // bytes 0..7 of the last read request
    int m_refused = 0;
    int m_writes = 0;
    int m_sectorErases = 0;
    int m_appErases = 0;
    int m_failedWrites = 0;
};
