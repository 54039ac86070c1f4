// The device layer against the simulated mouse: discovery, readers, monitor and model updates, with
// the write pass of the real writer.
#include "device/commands/commands.h"
#include "device/discovery/device_discovery.h"
#include "device/transport/device_io_thread.h"
#include "device/transport/device_link.h"
#include "device/write/device_writer.h"
#include "device_stack_fixture.h"
#include "settings/settings_store.h"
#include "sim/sim_hid_backend.h"
#include "sim_link_fixture.h"
#include "tests/doubles/owner_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Discovery, readers, monitor and writer run against the simulated mouse here. The constructor
// sets the active and linked flags by hand, as if the mouse had already answered, so a test can
// start a write pass without waiting for a status reply.
class SimDeviceLayerTest : public DeviceStackFixture<SimHidBackend> {
protected:
    SimDeviceLayerTest() {
        active = true;
        linked = true;
        model.DefaultProfilesFor(kSensor);
    }
    // Shutdown runs in this destructor body, while the base fixture's members still exist, so the
    // device stack ends before anything it uses is destroyed.
    ~SimDeviceLayerTest() override { stack.Shutdown(); }

    // Notifications are registered before the scan, so a connection that changes during the scan
    // can still be announced.
    void Start() {
        discovery.RegisterDeviceNotifications();
        discovery.ScanDevices();
    }
    // The connection and command of every packet set since the last call.
    std::vector<std::pair<std::string, uint8_t>> Sent() {
        std::vector<std::pair<std::string, uint8_t>> sent;
        for (const std::string& line : sim.Trace()) {
            // A trace line is the connection name, a space, two characters that are skipped, then
            // the command as two hex digits. With "wired" the space is at index 5, so the digits
            // are read from indexes 8 and 9.
            const size_t space = line.find(' ');
            sent.emplace_back(line.substr(0, space), std::stoi(line.substr(space + 3, 2), nullptr, 16));
        }
        // Clearing the trace makes each call report only packets sent after the previous one, so
        // even a call whose result is ignored uses them up.
        sim.ClearTrace();
        return sent;
    }
    bool SentCommand(const std::vector<std::pair<std::string, uint8_t>>& sent, uint8_t command) {
        return std::any_of(sent.begin(), sent.end(), [&](const auto& p) { return p.second == command; });
    }
    ProfileRecord& Profile() { return settings.profiles[size_t(settings.currentProfile)]; }

    SimHidBackend& sim = peer;
    SettingsModel& settings = model.state.settings;
};

TEST_F(SimDeviceLayerTest, DpiButtonOnTheMouseMovesTheProfileAndIsNotSentBack) {
    sim.Connect(ConnectionKind::Wired);
    Start();
    // Bring the mouse in line with the profile once: every performance form goes out.
    writer.ScheduleWrite(WriteGroup::Performance);
    writeTimer.Fire();
    ASSERT_TRUE(SentCommand(Sent(), CMD_SET_DPI));
    const uint8_t level = Profile().currentDPILevel;
    // The baseline for save restarts is taken only after the pass has ended, so the pass itself
    // cannot add to the count compared below.
    ASSERT_TRUE(DrainUntil(queue, [&] { return saving.passesSending == 0; })) << "the pass ends";
    const int restarts = saving.saveRestarts;

    // The first press reaches the level the program assumes the mouse reported last: no change.
    sim.PressDpiButton();
    sim.PressDpiButton();
    ASSERT_TRUE(DrainUntil(queue, [&] { return Profile().currentDPILevel == level + 2; }));
    // Two presses give one display, because the first one reports a level the program takes as
    // already known.
    EXPECT_EQ(window.onScreenDisplays, 1);
    EXPECT_EQ(saving.saveRestarts, restarts + 1) << "the mouse's change starts the save's wait";

    writer.ScheduleWrite(WriteGroup::Performance);
    writeTimer.Fire();
    EXPECT_TRUE(Sent().empty()) << "the shadows already hold what the mouse has";

    // A level picked in the program afterwards is sent as usual.
    Profile().currentDPILevel = level;
    // The shadow now holds level + 2 from the mouse, so going back to the old level is a real
    // difference and the DPI packet goes out.
    writer.ScheduleWrite(WriteGroup::Performance);
    writeTimer.Fire();
    const auto sent = Sent();
    EXPECT_TRUE(SentCommand(sent, CMD_SET_DPI));
    EXPECT_EQ(sim.State().dpiLevel, level);
}

TEST_F(SimDeviceLayerTest, CableAndReceiverThenOneByOneUnplugged) {
    sim.Connect(ConnectionKind::Wired);
    sim.Connect(ConnectionKind::Receiver);
    Start();
    EXPECT_EQ(window.icons.back(), ConnectionKind::Wired);
    // The command goes straight to the I/O thread without a write pass, so the trace shows which
    // connection is chosen at the moment of sending.
    io.Submit({IoStep::Command(BuildSetDebounce(Profile()))});
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "wired");

    sim.Disconnect(ConnectionKind::Wired);
    // The removal is handled on the owner's queue, so the next command must wait until the cable
    // is no longer present.
    ASSERT_TRUE(DrainUntil(queue, [&] { return !discovery.Present(ConnectionKind::Wired); }));
    EXPECT_EQ(window.icons.back(), ConnectionKind::Receiver);
    io.Submit({IoStep::Command(BuildSetDebounce(Profile()))});
    sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].first, "receiver");
    EXPECT_EQ(window.quits, 0);

    sim.Disconnect(ConnectionKind::Receiver);
    ASSERT_TRUE(DrainUntil(queue, [&] { return window.quits == 1; }));
    EXPECT_FALSE(active);
}

TEST_F(SimDeviceLayerTest, ReceiverAloneWithTheMouseOffShowsZeroAndTheLinkText) {
    sim.Connect(ConnectionKind::Receiver);
    Start();
    ASSERT_TRUE(link.Channel(ConnectionKind::Receiver));
    sim.SetLinked(false);
    // The flag was set in the constructor, so it can fall only once a report without the link has
    // travelled through the reader and the queue.
    ASSERT_TRUE(DrainUntil(queue, [&] { return !linked; }));
    EXPECT_EQ(monitor.State().m_batteryLevel, 0);
    ASSERT_TRUE(presenceTimer.active);
    EXPECT_EQ(presenceTimer.interval, 100ms);
    presenceTimer.Fire();
    ASSERT_FALSE(window.linkText.empty());
    EXPECT_TRUE(window.linkText.back());
    batteryTimer.Fire();
    EXPECT_EQ(window.battery.back().text, QStringLiteral("0%"));

    // While the mouse is off a write pass cannot reach it: notice, nothing sent.
    sim.ClearTrace();
    // This is a copy of the list, so the comparison below demands exactly one new notice, placed
    // after all the earlier ones.
    const auto noticesBefore = window.attentions;
    writer.ScheduleWrite(WriteGroup::Performance);
    writeTimer.Fire();
    EXPECT_TRUE(Sent().empty());
    auto expected = noticesBefore;
    expected.push_back(kTextNoDevice);
    EXPECT_EQ(window.attentions, expected);

    sim.SetLinked(true);
    ASSERT_TRUE(DrainUntil(queue, [&] { return linked; }));
    presenceTimer.Fire();
    EXPECT_FALSE(window.linkText.back());
}

} // namespace
