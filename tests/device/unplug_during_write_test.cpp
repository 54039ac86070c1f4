// The simulated mouse unplugged while a write pass is on its way and plugged in again, with the whole
// device layer running: the I/O thread, the input readers and discovery on hotplug events.
#include "device/commands/commands.h"
#include "device/discovery/device_discovery.h"
#include "device/transport/device_io_thread.h"
#include "device/write/device_writer.h"
#include "device_stack_fixture.h"
#include "sim/sim_hid_backend.h"
#include "sim_link_fixture.h"
#include "tests/doubles/gated_clock.h"
#include "tests/doubles/owner_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

using namespace std::chrono_literals;

class UnplugDuringWriteTest : public DeviceStackFixture<SimHidBackend, GatedClock> {
protected:
    UnplugDuringWriteTest() : DeviceStackFixture(StackThreads::Threaded) {
        active = true;
        linked = true;
        model.DefaultProfilesFor(kSensor);
    }
    ~UnplugDuringWriteTest() override {
        clock.Open(); // the I/O thread must not stay held when it ends
        stack.Shutdown();
    }

    // Starts the layer on the connected kinds and brings the mouse in line with the profile.
    void StartInLine() {
        clock.Open();
        stack.Start();
        for (auto group :
             {WriteGroup::Buttons, WriteGroup::Performance, WriteGroup::Power, WriteGroup::SensorOptions})
            writer.MarkDirty(group);
        writer.WritePass();
        Settle();
        sim.ClearTrace();
    }
    void Settle() {
        io.WaitIdle();
        queue.Drain();
    }
    // Holds the I/O thread inside the power packet's transaction, with a rate change queued behind it.
    void ChangePowerAndRateWhileHeld() {
        clock.Close();
        Profile().SetOptionInt(kOptPowerDownTime, 4);
        writer.ScheduleWrite(WriteGroup::Power);
        writeTimer.Fire();
        clock.AwaitWaiter();
        Profile().m_pollingRate.value[0] = kRate500;
        writer.ScheduleWrite(WriteGroup::Performance);
        writeTimer.Fire();
    }
    static bool Holds(const std::vector<uint8_t>& commands, uint8_t command) {
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    }
    ProfileRecord& Profile() { return settings.profiles[size_t(settings.currentProfile)]; }

    SimHidBackend& sim = peer;
    SettingsModel& settings = model.state.settings;
};

// Cable and receiver, the mouse's wireless link off: the cable goes while its packet waits for the
// reply, so neither that packet nor the one queued behind it (now on the receiver) reaches the mouse.
// Once the cable is back they go out again, without another change.
TEST_F(UnplugDuringWriteTest, UnacknowledgedSettingsGoAgainWhenTheCableIsBack) {
    sim.Connect(ConnectionKind::Wired);
    sim.Connect(ConnectionKind::Receiver);
    sim.SetLinked(false);
    StartInLine();

    ChangePowerAndRateWhileHeld();
    sim.Disconnect(ConnectionKind::Wired);
    ASSERT_TRUE(DrainUntil(queue, [&] { return !discovery.Present(ConnectionKind::Wired); }));
    clock.Open();
    Settle();
    EXPECT_EQ(window.quits, 0) << "the receiver is still there";
    EXPECT_FALSE(writeTimer.IsActive()) << "nothing is sent again while the cable is away";

    sim.ClearTrace();
    sim.Connect(ConnectionKind::Wired);
    ASSERT_TRUE(DrainUntil(queue, [&] { return discovery.Present(ConnectionKind::Wired); }));
    ASSERT_TRUE(writeTimer.IsActive()) << "the cable's return schedules the pass";
    writeTimer.Fire();
    Settle();
    const auto resent = WireCommands();
    EXPECT_TRUE(Holds(resent, CMD_SET_POWER)) << "the unacknowledged power packet goes again";
    EXPECT_TRUE(Holds(resent, CMD_SET_POLLING_RATE)) << "and the rate the receiver could not deliver";
    EXPECT_EQ(sim.State().power[0], 4);
    EXPECT_EQ(sim.State().rateCode, 0x02) << "500 Hz on the mouse";

    // Everything acknowledged now: the next plug-in schedules nothing.
    sim.Disconnect(ConnectionKind::Wired);
    ASSERT_TRUE(DrainUntil(queue, [&] { return !discovery.Present(ConnectionKind::Wired); }));
    sim.Connect(ConnectionKind::Wired);
    ASSERT_TRUE(DrainUntil(queue, [&] { return discovery.Present(ConnectionKind::Wired); }));
    Settle();
    EXPECT_FALSE(writeTimer.IsActive());
}

// The cable alone: its loss ends the program. The held packet and the queued one end without their
// tries, no thread hangs, and shutting down returns.
TEST_F(UnplugDuringWriteTest, TheOnlyCableGoingMidPassEndsCleanly) {
    sim.Connect(ConnectionKind::Wired);
    StartInLine();

    ChangePowerAndRateWhileHeld();
    sim.Disconnect(ConnectionKind::Wired);
    ASSERT_TRUE(DrainUntil(queue, [&] { return window.quits == 1; }));
    clock.Open();
    Settle();
    EXPECT_FALSE(stack.Link().AnyChannelOpen());
    EXPECT_TRUE(DrainUntil(queue, [&] { return !discovery.ReaderRunning(ConnectionKind::Wired); }))
        << "the reader ends";
    stack.Shutdown();
    EXPECT_EQ(WireCommands(), std::vector<uint8_t>{CMD_SET_POWER}) << "the queued rate packet never went";
}

} // namespace
