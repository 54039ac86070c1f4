#include "device/discovery/device_discovery.h"

#include "device/commands/commands.h"
#include "device/transport/device_io_thread.h"
#include "device/transport/device_link.h"
#include "device_stack_fixture.h"
#include "tests/doubles/fake_hid_backend.h"
#include "tests/doubles/owner_queue.h"
#include "tests/doubles/state_report.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace devlayer_test;

using namespace std::chrono_literals;

constexpr auto kWired = ConnectionKind::Wired;
constexpr auto kBle = ConnectionKind::Ble;
constexpr auto kReceiver = ConnectionKind::Receiver;

std::vector<uint8_t> LinkedStatus() {
    std::vector<uint8_t> reply(kStatusReportSize, 0);
    reply[0] = REPORT_STATUS;
    std::copy_n("1010", 4, reply.begin() + 1);
    reply[5] = 1;
    return reply;
}

std::string Node(ConnectionKind kind) {
    return "/dev/hidraw" + std::to_string(FakeHidBackend::NodeOfKind(kind));
}

// Discovery in the device stack, on the fake backend, with the window's timers fired by hand.
class DiscoveryTest : public DeviceStackFixture<FakeHidBackend> {
protected:
    DiscoveryTest() {
        settings.profiles[0].m_pollingRate.value = {3, 0, 0};
        for (ConnectionKind kind : {kWired, kBle, kReceiver})
            backend.SetStatusReply(kind, LinkedStatus());
    }
    ~DiscoveryTest() override { stack.Shutdown(); }

    void Start() { stack.Start(); }
    // Where a command sent now would go.
    std::string CommandTarget() {
        const auto before = backend.FeatureTargets().size();
        io.Submit({IoStep::Command(BuildFactoryReset())});
        const auto targets = backend.FeatureTargets();
        return targets.size() > before ? targets.back() : std::string();
    }
    int OpensOf(const std::string& path) const {
        const auto opened = backend.OpenedPaths();
        return static_cast<int>(std::count(opened.begin(), opened.end(), path));
    }

    FakeHidBackend& backend = peer;
    SettingsModel& settings = model.state.settings;
};

TEST_F(DiscoveryTest, CableAndReceiverTogetherUseTheCable) {
    backend.Plug(kWired);
    backend.Plug(kReceiver);
    Start();

    EXPECT_TRUE(discovery.Present(kWired));
    EXPECT_TRUE(discovery.Present(kReceiver));
    EXPECT_FALSE(discovery.Present(kBle));
    EXPECT_TRUE(link.Channel(kWired));
    EXPECT_TRUE(link.Channel(kReceiver));
    EXPECT_EQ(link.ActiveKind(), kWired);
    EXPECT_EQ(CommandTarget(), Node(kWired));
    ASSERT_FALSE(window.icons.empty());
    EXPECT_EQ(window.icons.back(), kWired);
    EXPECT_EQ(discovery.WiredVersion(), 0x0102);

    // The cable just appeared: its status was read, which shows the window.
    EXPECT_TRUE(active);
    EXPECT_EQ(window.shows, 1);
    EXPECT_EQ(presenceTimer.interval, 1000ms);
    EXPECT_TRUE(presenceTimer.active);
    EXPECT_FALSE(batteryTimer.active) << "the battery display animates only a charging mouse on screen";
    EXPECT_TRUE(discovery.ReaderRunning(kWired));
    EXPECT_TRUE(discovery.ReaderRunning(kReceiver));
    EXPECT_EQ(window.Announced(ModelGroup::Capabilities), 0) << "the rate is limited only for the receiver";

    monitor.SetWindowShown(true);
    backend.PushInput(kWired, StateReport([](auto& r) { r.chargeState = kChargeCharging; }));
    EXPECT_TRUE(DrainUntil(queue, [&] { return batteryTimer.active; }))
        << "the scan allows the battery display";
}

TEST_F(DiscoveryTest, UnpluggingTheCableMovesCommandsToTheReceiver) {
    backend.Plug(kWired);
    backend.Plug(kReceiver);
    Start();
    const int showsBefore = window.shows;

    backend.Unplug(kWired);
    // The reader clears its running mark on its own thread before its end notice reaches the owner,
    // so wait for the notice's effect: an ended reader forgets its interface.
    ASSERT_TRUE(DrainUntil(queue, [&] {
        return !discovery.Present(kWired) && !discovery.ReaderRunning(kWired) &&
               discovery.Record(kWired).inputPath.empty();
    }));
    EXPECT_FALSE(link.Channel(kWired));
    EXPECT_TRUE(discovery.Record(kWired).commandPath.empty());
    EXPECT_EQ(window.icons.back(), kReceiver);
    EXPECT_EQ(CommandTarget(), Node(kReceiver));
    EXPECT_EQ(window.shows, showsBefore) << "the receiver was there before: no status read";
    EXPECT_EQ(window.quits, 0);
}

TEST_F(DiscoveryTest, LosingTheLastDeviceEndsTheProgram) {
    backend.Plug(kWired);
    Start();
    ASSERT_TRUE(active);

    backend.Unplug(kWired);
    ASSERT_TRUE(DrainUntil(queue, [&] { return window.quits > 0; }));
    EXPECT_FALSE(active);
    EXPECT_TRUE(discovery.DeviceLost());
    EXPECT_EQ(window.hides, 1);
    EXPECT_EQ(window.subDialogCloses, 1);
    EXPECT_EQ(window.icons.back(), std::nullopt);
}

TEST_F(DiscoveryTest, FirmwareUpdateSuppressesExactlyOneExit) {
    backend.Plug(kWired);
    Start();
    discovery.SetFirmwareUpdating(true);

    backend.Unplug(kWired); // the mouse restarts after its update
    ASSERT_TRUE(DrainUntil(queue, [&] { return !discovery.AnyPresent(); }));
    EXPECT_EQ(window.quits, 0);
    EXPECT_FALSE(discovery.FirmwareUpdating());

    const size_t announced = window.changes.size();
    backend.Plug(kWired);
    ASSERT_TRUE(DrainUntil(queue, [&] { return discovery.Present(kWired); }));
    EXPECT_FALSE(discovery.DeviceLost());
    EXPECT_TRUE(std::any_of(window.changes.begin() + std::ptrdiff_t(announced), window.changes.end(),
                            [](const ModelChange& change) { return change.groups == ModelGroups::All(); }))
        << "the lost device came back: everything is shown anew";
    EXPECT_TRUE(link.Channel(kWired));

    backend.Unplug(kWired);
    ASSERT_TRUE(DrainUntil(queue, [&] { return window.quits > 0; }));
}

TEST_F(DiscoveryTest, RemovalWithNothingPresentIsIgnored) {
    Start();
    const int scans = backend.Enumerations(); // every scan lists the interfaces once
    backend.Plug({{"/dev/hidraw3#vid_046d&pid_c077&col01", 0x046D, 0xC077, 0, 1, 8}});
    queue.Drain(); // arrival: nothing of ours is present, so it rescans
    backend.Unplug("/dev/hidraw3");
    queue.Drain();
    EXPECT_EQ(backend.Enumerations(), scans + 1) << "one scan for the arrival, none for the removal";
    EXPECT_EQ(window.quits, 0);
}

TEST_F(DiscoveryTest, ArrivalWithAllThreeKindsPresentDoesNotRescan) {
    for (ConnectionKind kind : {kWired, kBle, kReceiver})
        backend.Plug(kind);
    Start();
    ASSERT_TRUE(discovery.DeviceLost()) << "until the first arrival after start-up";
    const int scans = backend.Enumerations(); // every scan lists the interfaces once
    const size_t announced = window.changes.size();
    const HidInterfaceInfo keyboard{"/dev/hidraw4#vid_046d&pid_c31c&col01", 0x046D, 0xC31C, 0, 1, 8};
    backend.Plug({keyboard});
    queue.Drain();
    EXPECT_EQ(backend.Enumerations(), scans);
    EXPECT_FALSE(discovery.DeviceLost());
    ASSERT_EQ(window.changes.size(), announced + 1);
    EXPECT_EQ(window.changes.back().groups, ModelGroups::All()) << "the lost mark was cleared";

    backend.Unplug("/dev/hidraw4");
    queue.Drain(); // a removal rescans: the mouse is still there
    backend.Plug({keyboard});
    queue.Drain();
    ASSERT_EQ(window.changes.size(), announced + 2);
    EXPECT_EQ(window.changes.back().groups, ModelGroups(ModelGroup::Status)) << "the connections changed";
}

TEST_F(DiscoveryTest, VanishedBleGetsASecondScanThreeHundredMillisecondsLater) {
    backend.Plug(kBle);
    backend.Plug(kReceiver);
    Start();
    EXPECT_EQ(window.icons.back(), kBle);
    EXPECT_FALSE(rescanTimer.active);

    backend.Unplug(kBle);
    ASSERT_TRUE(DrainUntil(queue, [&] { return !discovery.Present(kBle); }));
    ASSERT_TRUE(rescanTimer.active);
    EXPECT_EQ(rescanTimer.interval, 300ms);
    EXPECT_EQ(rescanTimer.repeat, Timer::Repeat::Once);
    EXPECT_EQ(window.icons.back(), kReceiver);

    // The second scan treats the receiver as newly appeared: its status is read again.
    active = false;
    const int scans = backend.Enumerations(); // every scan lists the interfaces once
    rescanTimer.Fire();
    EXPECT_FALSE(rescanTimer.active) << "timer 120 stops itself";
    EXPECT_EQ(backend.Enumerations(), scans + 1);
    EXPECT_EQ(window.icons.back(), kReceiver);
    EXPECT_TRUE(active);
}

TEST_F(DiscoveryTest, ForeignDevicesAreNeverOpened) {
    const std::vector<HidInterfaceInfo> foreign{
        // the mouse's vendor with another product
        {"/dev/hidraw5#vid_04f3&pid_1234&col01", kMouseVendorId, 0x1234, 0, kCommandUsagePage, 0},
        // our product id, but the path lacks the vendor text
        {"/dev/hidraw6#vid_04F3&pid_026E&col01", kMouseVendorId, 0x026E, 0, kCommandUsagePage, 0},
        // another vendor whose path happens to contain the text
        {"/dev/hidraw7#vid_04f3&pid_026e&col01", 0x046D, 0x026E, 0, kCommandUsagePage, 0},
    };
    backend.Plug(foreign, false);
    Start();
    EXPECT_FALSE(discovery.AnyPresent());
    EXPECT_TRUE(backend.OpenedPaths().empty());
    EXPECT_EQ(window.icons.back(), std::nullopt);
}

TEST_F(DiscoveryTest, InterfacesThatAreNeitherCommandNorInputAreIgnored) {
    auto interfaces = FakeHidBackend::MouseInterfaces(12, 0x026F);
    interfaces.erase(interfaces.begin() + 1); // no command interface
    backend.Plug(interfaces, false);
    Start();
    EXPECT_FALSE(discovery.Present(kReceiver));
    EXPECT_EQ(OpensOf(interfaces[0].path), 0) << "the pointer interface is not the mouse's concern";
}

TEST_F(DiscoveryTest, UnopenableMouseSaysWhichNodeAndWhichRule) {
    backend.Plug(kWired);
    for (const HidInterfaceInfo& info : FakeHidBackend::MouseInterfaces(10, 0x026E))
        backend.DenyOpen(info.path);
    Start();
    EXPECT_FALSE(discovery.Present(kWired));
    ASSERT_EQ(window.accessProblems.size(), 1u);
    EXPECT_TRUE(window.accessProblems[0].contains(QStringLiteral("/dev/hidraw10")));
    EXPECT_TRUE(window.accessProblems[0].contains(QStringLiteral("70-korvex-mouse.rules")));

    discovery.ScanDevices(); // the same problem is told once
    EXPECT_EQ(window.accessProblems.size(), 1u);
}

class FixedAdvisor final : public AccessAdvisor {
public:
    QString Advice(const std::vector<std::string>& paths) override {
        seen = paths;
        return advice;
    }
    std::vector<std::string> seen;
    QString advice = QStringLiteral("advice");
};

// The advisor is a base of its own so that it is made before the stack and outlives it.
struct WithFixedAdvisor {
    FixedAdvisor advisor;
};

class DiscoveryAccess : protected WithFixedAdvisor, public DeviceStackFixture<FakeHidBackend> {
protected:
    DiscoveryAccess() : DeviceStackFixture(StackThreads::Inline, &advisor) {}

    FakeHidBackend& backend = peer;
};

TEST_F(DiscoveryAccess, TheAdvisorGetsTheInterfacesThatFailed) {
    backend.Plug(ConnectionKind::Receiver);
    const std::string command = FakeHidBackend::CommandPath(ConnectionKind::Receiver);
    backend.DenyOpen(command);
    discovery.ScanDevices();
    EXPECT_EQ(advisor.seen, std::vector<std::string>{command});
    EXPECT_EQ(window.accessProblems, std::vector<QString>{QStringLiteral("advice")});
}

// A node that went away between the listing and the open (a mouse unplugged during the scan) is no
// access problem: the advisor has nothing to say, and the user is told nothing.
TEST_F(DiscoveryAccess, NoAdviceShowsNoNotice) {
    backend.Plug(ConnectionKind::Receiver);
    backend.DenyOpen(FakeHidBackend::CommandPath(ConnectionKind::Receiver));
    advisor.advice.clear();
    discovery.ScanDevices();
    EXPECT_FALSE(advisor.seen.empty());
    EXPECT_TRUE(window.accessProblems.empty());
}

TEST_F(DiscoveryTest, ReceiverLimitsTheRateButtonsByClass) {
    backend.Plug(kReceiver);
    Start();
    EXPECT_EQ(window.Announced(ModelGroup::Capabilities), 0) << "class 1 at start limits nothing";
    backend.PushInput(kReceiver, StateReport([](auto& r) { r.maxRateClass = 4; }));
    ASSERT_TRUE(DrainUntil(queue, [&] { return monitor.State().m_rateClass == 4; }));
    model.state.capabilities.rateCapability = 1; // as if the report had said nothing about it
    const int before = window.Announced(ModelGroup::Capabilities);
    discovery.ScanDevices();
    EXPECT_EQ(model.state.capabilities.rateCapability, 4);
    EXPECT_EQ(window.Announced(ModelGroup::Capabilities), before + 1);
}

TEST_F(DiscoveryTest, ReportsTravelFromTheReaderToTheModelOnTheOwnerThread) {
    backend.Plug(kWired);
    Start();
    backend.PushInput(kWired, StateReport([](auto& r) {
                          r.battery = 33;
                          r.dpiLevel = 6;
                      }));
    // Nothing is applied until the owner runs what the reader posted.
    EXPECT_EQ(monitor.State().m_batteryLevel, 100);
    ASSERT_TRUE(DrainUntil(queue, [&] { return monitor.State().m_batteryLevel == 33; }));
    EXPECT_EQ(settings.profiles[0].currentDPILevel, 6);
    EXPECT_EQ(window.onScreenDisplays, 1);
}

TEST_F(DiscoveryTest, OneReaderPerKindAndANewOneAfterTheOldEnded) {
    backend.Plug(kWired);
    Start();
    const std::string input = discovery.Record(kWired).inputPath;
    ASSERT_FALSE(input.empty());
    discovery.ScanDevices();
    discovery.ScanDevices();
    const int probeOpens = 3; // each scan's probe opens and closes the input interface once
    EXPECT_EQ(OpensOf(input), probeOpens + 1) << "a running reader is not started twice";
    EXPECT_EQ(backend.OpenHandles(), 2) << "command channel and one reader";

    backend.Unplug(kWired);
    ASSERT_TRUE(
        DrainUntil(queue, [&] { return !discovery.ReaderRunning(kWired) && !discovery.AnyPresent(); }));
    backend.Plug(kWired);
    ASSERT_TRUE(DrainUntil(queue, [&] { return discovery.ReaderRunning(kWired); }));
}

TEST_F(DiscoveryTest, AScanListsTheInterfacesOnce) {
    backend.Plug(kWired);
    backend.Plug(kReceiver);
    const int before = backend.Enumerations();
    Start(); // both kinds appear: probes, channels and readers all work on the scan's one list
    EXPECT_EQ(backend.Enumerations(), before + 1);
    discovery.ScanDevices();
    EXPECT_EQ(backend.Enumerations(), before + 2);
}

TEST_F(DiscoveryTest, InterfacesPastTheScanLimitAreNotExamined) {
    std::vector<HidInterfaceInfo> others;
    for (int i = 0; i < DeviceDiscovery::kMaxInterfaces; ++i)
        others.push_back(
            {"/dev/hidraw" + std::to_string(100 + i) + "#vid_046d&pid_c31c&col01", 0x046D, 0xC31C, 0, 1, 8});
    backend.Plug(others, false);
    backend.Plug(kWired);
    Start();
    EXPECT_FALSE(discovery.Present(kWired));
}

// A quick unplug and replug: the removal is handled when the mouse is back already (all waiting
// hotplug events reach the owner together), on the same node or on another one.
struct ReplugCase {
    const char* name;
    int node; // the node the cable comes back on
};

void PrintTo(const ReplugCase& c, std::ostream* os) {
    *os << c.name;
}

class QuickReplugTest : public DiscoveryTest, public testing::WithParamInterface<ReplugCase> {};

TEST_P(QuickReplugTest, CommandsReachTheReturnedCable) {
    backend.Plug(kWired);
    Start();
    const HidHandle old = link.Channel(kWired);

    backend.Unplug(kWired);
    backend.Plug(FakeHidBackend::MouseInterfaces(GetParam().node, InfoOf(kWired).productId));
    queue.Drain();
    ASSERT_TRUE(DrainUntil(queue, [&] { return discovery.ReaderRunning(kWired); }));
    EXPECT_TRUE(discovery.Present(kWired));
    EXPECT_NE(link.Channel(kWired), old) << "the old handle died with its node";
    EXPECT_EQ(CommandTarget(), "/dev/hidraw" + std::to_string(GetParam().node));
    EXPECT_EQ(window.quits, 0);
}

INSTANTIATE_TEST_SUITE_P(Nodes, QuickReplugTest,
                         testing::Values(ReplugCase{"same node", FakeHidBackend::NodeOfKind(kWired)},
                                         ReplugCase{"another node", 30}),
                         CaseName());

TEST_F(DiscoveryTest, AReaderStillEndingWhenTheCableReturnsIsStartedAgain) {
    backend.Plug(kWired);
    Start();
    backend.HoldEndingReads(true);
    backend.Unplug(kWired);
    backend.Plug(kWired);
    queue.Drain(); // both scans find the cable while its old reader is still ending
    ASSERT_TRUE(discovery.ReaderRunning(kWired));
    backend.HoldEndingReads(false);

    // The old reader's end starts a new one, which hands the mouse's reports over again.
    const auto battery = [&] { return monitor.State().m_batteryLevel; };
    ASSERT_TRUE(DrainUntil(queue, [&] {
        backend.PushInput(kWired, StateReport([](auto& r) { r.battery = 57; }));
        return battery() == 57;
    }));
    EXPECT_FALSE(discovery.Record(kWired).inputPath.empty());
}

TEST_F(DiscoveryTest, ListChangedSinceTheProbeClosesTheWrongChannel) {
    backend.Plug(kWired);
    Start();
    link.CloseChannel(kWired);
    // The cable goes and the receiver takes its place in the list before the channel is reopened.
    backend.Unplug(kWired);
    backend.Plug(kReceiver);
    discovery.OpenCommandChannel(kWired);
    EXPECT_FALSE(link.Channel(kWired));
    EXPECT_EQ(OpensOf(FakeHidBackend::CommandPath(kReceiver)), 1) << "opened, found foreign, closed";
}

TEST_F(DiscoveryTest, ShutdownClosesEverythingAndNeverWaitsForAReport) {
    for (ConnectionKind kind : {kWired, kBle, kReceiver})
        backend.Plug(kind);
    Start();
    ASSERT_EQ(backend.OpenHandles(), 6);
    discovery.Shutdown(); // three readers are blocked in their reads
    EXPECT_EQ(backend.OpenHandles(), 0);
    EXPECT_FALSE(link.AnyChannelOpen());
    for (ConnectionKind kind : {kWired, kBle, kReceiver})
        EXPECT_FALSE(discovery.ReaderRunning(kind));
}

} // namespace
