// The packet trace as a wrapper around a backend, with the simulated mouse as the peer and the
// protocol's time on a virtual clock.
#include "device/transport/tracing_hid_backend.h"
#include "sim/sim_hid_backend.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A command packet of the mouse's report 6 with a valid checksum.
std::vector<uint8_t> Packet(uint8_t command, std::vector<uint8_t> payload) {
    // The unused rest stays zero. The payload starts at byte 5, so it may hold at most 27 bytes;
    // nothing here checks that.
    std::vector<uint8_t> packet(32, 0);
    packet[0] = 0x06;
    packet[1] = command;
    packet[2] = 0x01;
    packet[3] = 0x01;
    for (size_t i = 0; i < payload.size(); ++i)
        packet[5 + i] = payload[i];
    uint8_t sum = 0;
    for (size_t i = 5; i < packet.size(); ++i)
        sum = uint8_t(sum + packet[i]);
    // Covers everything but the report number and the checksum byte itself, cut to eight bits, so
    // the payload must be in place first. For command 0x0F with payload 0xFF: 0x0F + 0x01 + 0x01 +
    // 0xFF = 0x110, stored as 0x10.
    packet[4] = uint8_t(packet[1] + packet[2] + packet[3] + sum);
    return packet;
}

// Calls that should be traced go through traced; what the mouse does by itself, such as faults,
// presses and plugging in, is set on sim directly. The simulator's own trace then serves as the
// reference for the set lines.
class TracingBackendTest : public ::testing::Test {
protected:
    // The mouse is connected first so that the enumeration finds it. Neither step leaves a line,
    // so a test's first line is its first open.
    void SetUp() override {
        sim.Connect(ConnectionKind::Wired);
        traced.Enumerate();
    }

    // Returns a copy taken under the lock, so callers can walk it while other threads still add
    // lines.
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex);
        return lines;
    }
    // The lines that are not the sets (those beginning with '@').
    std::vector<std::string> Events() {
        std::vector<std::string> events;
        for (const std::string& line : Lines())
            if (line.starts_with('@'))
                events.push_back(line);
        return events;
    }
    std::vector<std::string> Sets() {
        std::vector<std::string> sets;
        for (const std::string& line : Lines())
            if (!line.starts_with('@'))
                sets.push_back(line);
        return sets;
    }

    // traced comes last: it refers to sim and clock, and its callback uses mutex and lines, so it
    // has to be destroyed before them.
    SimHidBackend sim;
    VirtualClock clock;
    std::mutex mutex;
    std::vector<std::string> lines;
    TracingHidBackend traced{sim, clock, [this](std::string_view line) {
                                 // The lock covers one line only. A set writes two, its time and
                                 // its packet, so keeping that pair together is up to the traced
                                 // backend, not to this callback.
                                 std::lock_guard lock(mutex);
                                 lines.emplace_back(line);
                             }};
};

// The set lines are exactly those the simulated mouse writes for itself, failed ones included; each
// comes after the line with its time.
TEST_F(TracingBackendTest, SetLinesAreTheSimulatedMousesOwnTraceLines) {
    const HidHandle wired = traced.Open(SimHidBackend::CommandPath(ConnectionKind::Wired));
    ASSERT_TRUE(wired);
    // The clock starts at zero and moves only when told, so the times are exact: 1.250 for the
    // first set and, 60 ms later, 1.310 for the second.
    clock.SleepFor(1250ms);
    EXPECT_TRUE(traced.SetFeature(wired, Packet(0x0F, {0xFF})));
    sim.SetFaults(ConnectionKind::Wired, {.setError = EPIPE});
    clock.SleepFor(60ms);
    // A failed set still writes both of its lines, with the error at the end of the packet line.
    EXPECT_FALSE(traced.SetFeature(wired, Packet(0x09, {0x01})));

    EXPECT_EQ(Sets(), sim.Trace());
    ASSERT_EQ(sim.Trace().size(), 2u);
    EXPECT_TRUE(sim.Trace()[1].ends_with(" failed: ioctl (SFEATURE): Broken pipe")) << sim.Trace()[1];
    const std::vector<std::string> all = Lines();
    // One line for the open and two for each of the two sets.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[1], "@1.250 set > wired");
    EXPECT_EQ(all[2], sim.Trace()[0]);
    EXPECT_EQ(all[3], "@1.310 set > wired");
    EXPECT_EQ(all[4], sim.Trace()[1]);
}

// Gets, input reports, opening and closing and hotplug, each with its time and connection.
TEST_F(TracingBackendTest, EveryOtherCallIsOneTimedLine) {
    const std::string commandPath = SimHidBackend::CommandPath(ConnectionKind::Wired);
    const std::string inputPath = SimHidBackend::InputPath(ConnectionKind::Wired);
    const HidHandle command = traced.Open(commandPath);
    const HidHandle input = traced.Open(inputPath);
    std::vector<HidHotplugEvent> events;
    traced.SetHotplugListener([&](const HidHotplugEvent& event) { events.push_back(event); });

    const std::vector<uint8_t> packet = Packet(0x0F, {0xFF});
    ASSERT_TRUE(traced.SetFeature(command, packet));
    clock.SleepFor(5ms);
    std::vector<uint8_t> reply(32, 0);
    // The first byte names the wanted report and has to be set before the call.
    reply[0] = 0x06;
    ASSERT_TRUE(traced.GetFeature(command, reply));
    std::array<uint8_t, 32> report{};
    // A read that times out leaves no line, which is why expected has none between the get and the
    // input report.
    EXPECT_EQ(traced.ReadInput(input, report, 0ms).status, HidReadStatus::Timeout);
    clock.SleepFor(2s);
    sim.PressDpiButton();
    ASSERT_EQ(traced.ReadInput(input, report, 0ms).status, HidReadStatus::Report);
    sim.SetFaults(ConnectionKind::Wired, {.silent = true});
    // A buffer of its own, because reply is still needed below to spell out the successful get.
    std::vector<uint8_t> unanswered(32, 0);
    unanswered[0] = 0x06;
    EXPECT_FALSE(traced.GetFeature(command, unanswered));
    // One plug-in gives three arrivals: the command, input and pointer interfaces.
    sim.Connect(ConnectionKind::Receiver);
    traced.Close(input);
    // Reading a closed handle fails and is traced as "ended". The failed read must leave report
    // alone, as the press's bytes are compared below.
    EXPECT_EQ(traced.ReadInput(input, report, 0ms).status, HidReadStatus::Failed);
    EXPECT_FALSE(traced.Open("/sim/hid/none"));
    traced.Note("a note");

    auto hex = [](std::span<const uint8_t> bytes) {
        std::string text;
        // Two digits and the terminating null that snprintf writes.
        char digits[3];
        for (uint8_t byte : bytes) {
            std::snprintf(digits, sizeof digits, "%02x", byte);
            text += digits;
        }
        return text;
    };
    // The set shows up only with its time line, since Events drops the packet line, which has no
    // '@'.
    const std::vector<std::string> expected = {
        "@0.000 open wired " + commandPath,
        "@0.000 open wired " + inputPath,
        "@0.000 set > wired",
        "@0.005 get < wired " + hex(reply),
        "@2.005 input < wired " + hex(report),
        "@2.005 get < wired 06 failed: ioctl (GFEATURE): Connection timed out",
        "@2.005 arrived " + SimHidBackend::CommandPath(ConnectionKind::Receiver),
        "@2.005 arrived " + SimHidBackend::InputPath(ConnectionKind::Receiver),
        "@2.005 arrived /sim/hid/04f3:026f/pointer",
        "@2.005 close wired " + inputPath,
        "@2.005 input < wired ended",
        "@2.005 open unknown /sim/hid/none failed",
        "@2.005 a note",
    };
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(report[0], 4);
    ASSERT_EQ(events.size(), 3u) << "hotplug still reaches the listener";

    // The close that follows would normally add a line, so an unchanged count shows that the trace
    // has stopped.
    traced.Stop();
    traced.Close(command);
    EXPECT_EQ(Events().size(), expected.size()) << "a stopped trace writes nothing more";
}

// Readers run on their own threads while the device I/O thread sets and gets: every line arrives
// whole, and each set line still follows its own time line.
TEST_F(TracingBackendTest, LinesOfConcurrentThreadsStayWhole) {
    const HidHandle command = traced.Open(SimHidBackend::CommandPath(ConnectionKind::Wired));
    const HidHandle input = traced.Open(SimHidBackend::InputPath(ConnectionKind::Wired));
    constexpr int kPresses = 200;
    std::thread reader([&] {
        std::array<uint8_t, 32> report{};
        // Timeouts keep the loop going; only closing the handle makes a read fail and ends the
        // thread.
        while (traced.ReadInput(input, report, 1000ms).status != HidReadStatus::Failed) {
        }
    });
    std::thread mouse([&] {
        for (int i = 0; i < kPresses; ++i)
            sim.PressDpiButton();
    });
    for (int i = 0; i < kPresses; ++i) {
        // With 200 rounds the counter fits in one byte, so every set carries a different payload.
        ASSERT_TRUE(traced.SetFeature(command, Packet(0x0F, {uint8_t(i)})));
        std::vector<uint8_t> reply(32, 0);
        reply[0] = 0x06;
        traced.GetFeature(command, reply);
    }
    // The order matters: the presses finish first, then the close ends the reader's loop. Joining
    // the reader before the close would wait forever.
    mouse.join();
    traced.Close(input);
    reader.join();

    const std::vector<std::string> all = Lines();
    int sets = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].starts_with('@'))
            continue;
        ++sets;
        ASSERT_GT(i, 0u);
        // The time is 0.000 throughout because this test never advances the clock.
        EXPECT_EQ(all[i - 1], "@0.000 set > wired") << i;
        // 32 bytes at two hex digits each make 64 characters after the connection name; a line
        // mixed with another would have a different length.
        EXPECT_EQ(all[i].size(), std::string("wired ").size() + 64) << all[i];
    }
    EXPECT_EQ(sets, kPresses);
    // Compares the contents and order too, which the count and the lengths alone would not show.
    EXPECT_EQ(Sets(), sim.Trace());
}

} // namespace
