#pragma once

#include "device/transport/clock.h"
#include "device/transport/device_link.h"
#include "sim/sim_hid_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The simulated mouse's sensor code 0x11 as its status report gives it, and a report-rate index.
inline constexpr uint16_t kSensor = 0x3311;
inline constexpr uint8_t kRate500 = 2;

// One line of the simulated mouse's packet trace, decoded.
struct TracedPacket {
    std::string connection;
    std::vector<uint8_t> bytes;

    uint8_t Command() const { return bytes.size() > 1 ? bytes[1] : 0; }
    uint8_t Sequence() const { return bytes.size() > 2 ? bytes[2] : 0; }
};

inline std::vector<TracedPacket> ParseTrace(const std::vector<std::string>& lines) {
    std::vector<TracedPacket> packets;
    for (const std::string& line : lines) {
        // "<connection> <hex>", and after a failed set " failed: <error>".
        const size_t space = line.find(' ');
        const size_t end = std::min(line.find(' ', space + 1), line.size());
        TracedPacket p{line.substr(0, space), {}};
        for (size_t i = space + 1; i + 1 < end; i += 2)
            p.bytes.push_back(static_cast<uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
        packets.push_back(std::move(p));
    }
    return packets;
}

// The command byte of each packet.
inline std::vector<uint8_t> CommandsOf(const std::vector<TracedPacket>& packets) {
    std::vector<uint8_t> commands;
    for (const auto& p : packets)
        commands.push_back(p.Command());
    return commands;
}

// A DeviceLink talking to the simulated mouse on virtual time.
class SimLinkFixture : public ::testing::Test {
protected:
    // Connects the kind and opens its command channel.
    void Plug(ConnectionKind kind) {
        sim.Connect(kind);
        ASSERT_TRUE(link.OpenChannel(kind, SimHidBackend::CommandPath(kind)));
    }
    // Closes a kind's channel when the mouse reports its command interface gone, as a rescan would.
    void CloseChannelsOnRemoval() {
        sim.SetHotplugListener([this](const HidHotplugEvent& e) {
            for (const auto& info : kConnectionKindTable)
                if (e.kind == HidHotplugEvent::Kind::Removed &&
                    e.path == SimHidBackend::CommandPath(info.kind))
                    link.CloseChannel(info.kind);
        });
    }
    std::vector<TracedPacket> Packets() const { return ParseTrace(sim.Trace()); }
    std::vector<uint8_t> WireCommands() const { return CommandsOf(Packets()); }

    VirtualClock clock;
    SimHidBackend sim; // declared before the link, which closes its channels on destruction
    DeviceLink link{sim, clock};
};
