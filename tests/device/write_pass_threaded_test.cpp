// The write pass with its packets on the device I/O thread, against the simulated mouse: the owner
// thread goes on while a batch waits or runs, and the mouse's reports arrive in between.
#include "device/commands/commands.h"
#include "device/discovery/device_monitor.h"
#include "device/discovery/device_report_applier.h"
#include "device/transport/device_link.h"
#include "device/write/device_writer.h"
#include "device_stack_fixture.h"
#include "sim/sim_hid_backend.h"
#include "sim_link_fixture.h"
#include "tests/doubles/gated_clock.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr uint8_t kRate1000 = 3; // report-rate index of 1000 Hz
constexpr KindPresence kCableOnly{true, false, false};

class ThreadedWriteFixture : public DeviceStackFixture<SimHidBackend, GatedClock> {
protected:
    ThreadedWriteFixture() : DeviceStackFixture(StackThreads::Threaded) {
        active = true;
        linked = true;
        model.DefaultProfilesFor(kSensor);
        sim.Connect(ConnectionKind::Wired);
        link.OpenChannel(ConnectionKind::Wired, SimHidBackend::CommandPath(ConnectionKind::Wired));
        input = sim.Open(SimHidBackend::InputPath(ConnectionKind::Wired));

        // The mouse in line with the profile, at 1000 Hz.
        Profile().m_pollingRate.value = {kRate1000, 0, 0};
        clock.Open();
        for (auto group :
             {WriteGroup::Buttons, WriteGroup::Performance, WriteGroup::Power, WriteGroup::SensorOptions})
            writer.MarkDirty(group);
        writer.WritePass();
        Settle();
        applier.SetLastReportedDpiLevel(Profile().currentDPILevel);
        sim.ClearTrace();
        clock.Close();
    }
    ~ThreadedWriteFixture() override {
        clock.Open(); // the I/O thread must not stay held when it ends
        Settle();
    }

    ProfileRecord& Profile() { return settings.profiles[size_t(settings.currentProfile)]; }
    // Lets every submitted batch run and hands its outcomes to the owner.
    void Settle() {
        io.WaitIdle();
        queue.Drain();
    }
    // The reports the mouse sent since the last call, given to the monitor on the owner thread as the
    // reader's post does. Returns their number.
    int DeliverReports() {
        int count = 0;
        InputReport bytes{};
        while (sim.ReadInput(input, bytes, 0ms).status == HidReadStatus::Report) {
            monitor.OnInputReport(ConnectionKind::Wired, bytes, kCableOnly);
            ++count;
        }
        return count;
    }
    // Runs the pass the write timer asks for.
    void Pass(WriteGroup group) {
        writer.ScheduleWrite(group);
        writeTimer.Fire();
    }

    SimHidBackend& sim = peer;
    SettingsModel& settings = model.state.settings;
    HidHandle input;
};

// The user picks 500 Hz; before its packet reaches the mouse, the mouse reports on its own (here a
// battery change) with the 1000 Hz it still runs at. The report must not undo the pick.
struct ReportCase {
    const char* name;
    bool behindAnotherPass; // else the rate travels behind another packet of its own batch
};

void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportWhileARateChangeTravels : public ThreadedWriteFixture,
                                      public testing::WithParamInterface<ReportCase> {};

TEST_P(ReportWhileARateChangeTravels, DoesNotUndoIt) {
    if (GetParam().behindAnotherPass) {
        Profile().SetOptionInt(kOptPowerDownTime, 4);
        Pass(WriteGroup::Power);
    } else {
        Profile().SetDpiColor(3, RgbColor(9, 8, 7));
    }
    Profile().m_pollingRate.value[0] = kRate500;
    Pass(WriteGroup::Performance);
    clock.AwaitWaiter(); // the I/O thread is inside the first packet; the rate has not gone out
    ASSERT_EQ(WireCommands().size(), 1u);
    ASSERT_FALSE(writer.Dirty().m_bPerformanceDirty) << "the pass is made; its packets travel";

    const int restarts = saving.saveRestarts;
    sim.SetBattery(50, 0);
    ASSERT_EQ(DeliverReports(), 1);
    EXPECT_EQ(Profile().m_pollingRate.value[0], kRate500);
    EXPECT_EQ(window.onScreenDisplays, 0);
    EXPECT_EQ(saving.saveRestarts, restarts) << "a report that changes nothing starts no save";
    EXPECT_GE(saving.passesSending, 1) << "the pass still sends: the save waits for its end";

    clock.Open();
    Settle();
    EXPECT_EQ(sim.State().rateCode, 0x02) << "500 Hz on the mouse";

    // Once the packets are done, the mouse's reports are taken again, and they agree with the model.
    sim.SetBattery(40, 0);
    ASSERT_EQ(DeliverReports(), 1);
    EXPECT_EQ(monitor.State().m_batteryLevel, 40);
    EXPECT_EQ(Profile().m_pollingRate.value[0], kRate500);
    EXPECT_EQ(window.onScreenDisplays, 0);
    sim.ClearTrace();
    Pass(WriteGroup::Performance);
    Settle();
    EXPECT_TRUE(WireCommands().empty()) << "the shadows hold what the mouse has";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportWhileARateChangeTravels,
                         testing::Values(ReportCase{"queued behind another pass", true},
                                         ReportCase{"behind an earlier packet of its pass", false}),
                         CaseName());

// The mouse goes while a pass's packets wait: what did not reach it is dropped without its tries and
// goes again with the next pass once the mouse is back.
TEST_F(ThreadedWriteFixture, PacketsForAMouseThatWentGoAgainOnceItIsBack) {
    const auto start = clock.Now();
    Profile().SetOptionInt(kOptPowerDownTime, 4);
    Pass(WriteGroup::Power);
    clock.AwaitWaiter(); // the power packet is set and waits for its reply
    Profile().m_pollingRate.value[0] = kRate500;
    Pass(WriteGroup::Performance);

    link.CloseChannel(ConnectionKind::Wired); // unplugged: the rescan closes its channel
    clock.Open();
    Settle();
    EXPECT_EQ(clock.Now() - start, 4 * 120ms)
        << "the packet begun keeps its tries; the queued one is dropped";
    EXPECT_EQ(WireCommands(), std::vector<uint8_t>{CMD_SET_POWER});

    link.OpenChannel(ConnectionKind::Wired, SimHidBackend::CommandPath(ConnectionKind::Wired));
    sim.ClearTrace();
    writer.WritePass();
    Settle();
    EXPECT_EQ(WireCommands(), (std::vector<uint8_t>{CMD_SET_POLLING_RATE, CMD_SET_POWER}));
    EXPECT_EQ(sim.State().rateCode, 0x02);
    EXPECT_EQ(sim.State().power[0], 4);
}

// Quitting right after a change: the batches already queued still reach the connected mouse before
// the I/O thread stops.
TEST_F(ThreadedWriteFixture, ShutdownLetsQueuedPacketsReachAConnectedMouse) {
    Profile().SetOptionInt(kOptPowerDownTime, 4);
    Pass(WriteGroup::Power);
    clock.AwaitWaiter(); // the power packet is set and waits for its reply
    Profile().m_pollingRate.value[0] = kRate500;
    Pass(WriteGroup::Performance);

    clock.Open();
    stack.Shutdown();
    queue.Drain();
    EXPECT_EQ(WireCommands(), (std::vector<uint8_t>{CMD_SET_POWER, CMD_SET_POLLING_RATE}));
    EXPECT_EQ(sim.State().rateCode, 0x02) << "500 Hz on the mouse";
    EXPECT_FALSE(link.AnyChannelOpen());
}

} // namespace
