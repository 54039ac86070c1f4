// The simulated mouse's text commands, as --sim-control reads them.
#include "sim/sim_commands.h"
#include "sim/sim_hid_backend.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

using namespace std::chrono_literals;

// Checks text commands by running them against a simulated mouse and looking at the state they
// leave. Each accepted line pairs with a predicate over the simulator and runs on a fresh one, so
// no case depends on another. Rejected lines share one simulator, whose state is compared after
// the last of them. A final test reads the input interface to see that a command also produces a
// report there.
struct CommandCase {
    const char* name;
    const char* line;
    // Judges the simulator after the command has run; it also checks a neighbouring field where
    // the command must leave that alone.
    std::function<bool(const SimHidBackend&)> done;
};

class SimCommands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(SimCommands, DoWhatTheyName) {
    SimHidBackend sim;
    // Wired and receiver are connected but Bluetooth is not, so "unplug wired" and "plug ble" each
    // have something to change.
    sim.Connect(ConnectionKind::Wired);
    sim.Connect(ConnectionKind::Receiver);
    // An empty result means the line was accepted, which holds for comments and blank lines too.
    EXPECT_EQ(RunSimCommand(sim, GetParam().line), "");
    EXPECT_TRUE(GetParam().done(sim));
}

// CaseName turns each name into a CamelCase test name, so "link lost" becomes LinkLost; names must
// stay distinct after that. In the sensor case the state keeps only the low byte of the id: 0x3325
// gives 0x25.
INSTANTIATE_TEST_SUITE_P(
    Lines, SimCommands,
    ::testing::Values(CommandCase{"unplug", "unplug wired",
                                  [](const SimHidBackend& s) {
                                      return !s.IsConnected(ConnectionKind::Wired);
                                  }},
                      CommandCase{"plug", "plug ble",
                                  [](const SimHidBackend& s) { return s.IsConnected(ConnectionKind::Ble); }},
                      CommandCase{"link lost", "link 0",
                                  [](const SimHidBackend& s) { return !s.State().linkedToReceiver; }},
                      CommandCase{"battery keeps the charge state", "battery 12",
                                  [](const SimHidBackend& s) {
                                      // The charge state must still be 0, as "battery" sets the
                                      // level alone.
                                      return s.State().battery == 12 && s.State().chargeState == 0;
                                  }},
                      CommandCase{"charging keeps the level", "charging 1",
                                  [](const SimHidBackend& s) {
                                      // 100 is the level a new simulator starts with, so this
                                      // fails if "charging" touches it.
                                      return s.State().chargeState == 1 && s.State().battery == 100;
                                  }},
                      CommandCase{"dpi button", "dpi-button",
                                  [](const SimHidBackend& s) { return s.State().dpiLevel == 2; }},
                      CommandCase{"sensor by id", "sensor 0x3325",
                                  [](const SimHidBackend& s) { return s.State().sensorCode == 0x25; }},
                      CommandCase{"body colour", "color 3",
                                  [](const SimHidBackend& s) { return s.State().bodyColour == 3; }},
                      CommandCase{"spaces, tabs and a carriage return", "  battery\t7 \r",
                                  [](const SimHidBackend& s) { return s.State().battery == 7; }},
                      CommandCase{"a comment changes nothing", "# battery 5",
                                  [](const SimHidBackend& s) { return s.State().battery == 100; }},
                      CommandCase{"a blank line changes nothing", "",
                                  [](const SimHidBackend& s) { return s.State().battery == 100; }}),
    CaseName());

// A line the mouse does not take is named in the error and changes nothing.
TEST(SimCommandErrors, NameTheLineAndChangeNothing) {
    SimHidBackend sim;
    sim.Connect(ConnectionKind::Wired);
    // A copy taken before the loop, so that later changes to the simulator cannot show in it.
    const SimMouseState before = sim.State();
    for (const char* line :
         {"unplug usb", "battery 101", "battery -1", "battery 1x", "link", "link 0 1", "charging 3",
          "sensor 0x1234", "sensor three", "jump", "dpi-button now", "launch-key 0", "BATTERY 5"}) {
        const std::string error = RunSimCommand(sim, line);
        // The error must quote the line exactly as given, including its case, as with "BATTERY 5".
        EXPECT_NE(error.find(line), std::string::npos) << line << ": " << error;
    }
    EXPECT_TRUE(sim.IsConnected(ConnectionKind::Wired));
    const SimMouseState after = sim.State();
    EXPECT_EQ(after.battery, before.battery);
    EXPECT_EQ(after.chargeState, before.chargeState);
    EXPECT_EQ(after.linkedToReceiver, before.linkedToReceiver);
    EXPECT_EQ(after.sensorCode, before.sensorCode);
    EXPECT_EQ(after.dpiLevel, before.dpiLevel);
}

// The mouse tells of each change as it does for its own: input report 4 on the input interface.
TEST(SimCommandReports, AChangeIsReportedLikeTheMousesOwn) {
    SimHidBackend sim;
    sim.Connect(ConnectionKind::Receiver);
    const HidHandle input = sim.Open(SimHidBackend::InputPath(ConnectionKind::Receiver));
    std::array<uint8_t, 32> report{};
    // Empties the queue of reports already waiting, so the next one read comes from the command.
    // The zero timeout ends the loop at the first read without a report.
    while (sim.ReadInput(input, report, 0ms).status == HidReadStatus::Report) {
    }
    ASSERT_EQ(RunSimCommand(sim, "battery 12"), "");
    ASSERT_EQ(sim.ReadInput(input, report, 0ms).status, HidReadStatus::Report);
    EXPECT_EQ(report[0], 4);
    // Byte 0 holds the report number and byte 4 the new battery level.
    EXPECT_EQ(report[4], 12);
}

} // namespace
