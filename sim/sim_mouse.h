#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

// The simulated mouse itself: what it has been told over feature report 6 and its own device state.
// It decodes the wire format on its own, without the host's command builders, so the two sides check
// each other.

inline constexpr uint8_t kSimCommandReportId = 0x06;
inline constexpr uint8_t kSimStatusReportId = 0x05;
inline constexpr uint8_t kSimDeviceStateReportId = 0x04;
inline constexpr size_t kSimReportSize = 32;

using SimReport = std::array<uint8_t, kSimReportSize>;

// The data packets of one macro slot as they arrived: packet k fills bytes 25k.. of the slot.
struct SimMacroSlot {
    int packetCount = 0;     // from the low nibble of byte 3
    int packetsReceived = 0; // highest index received + 1
    std::vector<uint8_t> bytes;

    bool Complete() const { return packetCount > 0 && packetsReceived == packetCount; }
};

struct SimMouseState {
    // Settings, as the commands carried them.
    std::array<std::array<uint8_t, 3>, 6> buttons{}; // device order: buttons 1, 2, 3, 5, 4, 6
    uint8_t dpiLevel = 0;                            // 0-based
    uint8_t dpiEnabledMask = 0;
    std::array<uint16_t, 8> dpiX{};
    std::array<uint16_t, 8> dpiY{};
    std::array<std::array<uint8_t, 3>, 8> dpiColors{}; // red, green, blue
    uint8_t rateCode = 0;
    uint8_t liftDistance = 0;
    uint8_t debounce = 0;
    std::array<uint8_t, 4> lighting{};      // bytes 5..8 of the lighting command
    std::array<uint8_t, 3> power{};         // sleep time, motion wake-up, lighting on movement
    std::array<uint8_t, 3> sensorOptions{}; // angle snap, motion sync, ripple control
    std::map<uint8_t, SimMacroSlot> macros; // by device slot 1..15
    int factoryResets = 0;
    int macroErases = 0;

    // The mouse's own state, reported in input report 4 and the status report.
    uint8_t battery = 100;
    uint8_t chargeState = 0; // 1 charging, 2 full
    uint8_t maxRateClass = 8;
    uint8_t sensorCode = 0x11;
    uint8_t bodyColour = 0;
    uint8_t lightingEffect = 0;
    uint8_t launchKey = 0; // button that just fired its launch function, 0 for none
    bool linkedToReceiver = true;
    uint8_t firmwareFlagA = 0;
    uint8_t firmwareFlagB = 0;
};

class SimMouse {
public:
    SimMouse();

    // Decodes one feature report 6 into the state. False when the packet is rejected (wrong report id
    // or length, bad checksum, an index/count the command does not allow, an unknown command or bad
    // parameters); the state is then unchanged and lastRejection says why.
    bool ApplyCommand(std::span<const uint8_t> report);

    // The factory settings the reset command restores.
    void RestoreFactorySettings();

    SimReport StatusReport(bool linkFlag) const;
    // Input report 4 as sent on one connection: linkFlag only on the receiver; rateClass per connection.
    SimReport DeviceStateReport(uint8_t linkFlag, uint8_t rateClass) const;

    SimMouseState state;
    std::string lastRejection;
    int rejectedPackets = 0;

private:
    bool Reject(const char* why);
    bool ApplyMacroData(const uint8_t* p, int index, int count);
};
