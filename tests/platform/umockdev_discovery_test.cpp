// Discovery, readers and hotplug over the real hidraw backend against mocked devices: the path a
// mouse takes from udev to the model. Runs under umockdev-wrapper.

#include "mocked_mouse.h"

#include "device/commands/commands.h"
#include "device/discovery/device_discovery.h"
#include "device/transport/clock.h"
#include "device/transport/device_io_thread.h"
#include "device/transport/device_link.h"
#include "device/transport/owner_post.h"
#include "platform/hidraw_backend.h"
#include "platform/hotplug_notifier.h"
#include "tests/device/device_stack_fixture.h"
#include "tests/doubles/stack_doubles.h"
#include "tests/doubles/state_report.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <unistd.h>

#include <functional>

namespace {

using namespace devlayer_test;

class UmockdevDiscoveryTest : public MockedMouseBed {
protected:
    // The device stack over the hidraw backend, its readers and hotplug events handed to the owner
    // through the event loop.
    struct Stack : StackWindow {
        Stack(HidrawBackend& backend, QObject& owner)
            : device(BuildTestStack(backend, clock, model, *this,
                                    {DeviceIoThread::Mode::Inline, {}, QueuedOwnerPost(&owner)})) {}

        VirtualClock clock;
        StackModel model;
        DeviceStack device;
    };

    // Runs the event loop until done holds; false when it does not within a generous limit.
    static bool RunUntil(const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (done())
                return true;
        }
        return false;
    }
};

TEST_F(UmockdevDiscoveryTest, MouseFromUdevToTheModelAndAway) {
    int argc = 1;
    char name[] = "umockdev_discovery_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QObject owner;

    MockedMouse cable, receiver;
    const Added cableDevice = AddDevice("hidraw0", "1-1", 0x026E, cable);

    HidrawBackend backend(kMouseVendorId);
    HotplugNotifier notifier(backend);
    ASSERT_TRUE(notifier.Watching());
    Stack stack(backend, owner);
    SettingsModel& settings = stack.model.state.settings;
    settings.profiles[0].m_pollingRate.value = {3, 0, 0};
    RecordingWindow& window = stack.window;
    const bool& active = stack.active;
    const bool& linked = stack.linked;
    DeviceLink& link = stack.device.Link();
    DeviceMonitor& monitor = stack.device.Monitor();
    DeviceDiscovery& discovery = stack.device.Discovery();

    stack.device.Start();
    ASSERT_TRUE(discovery.Present(ConnectionKind::Wired));
    EXPECT_EQ(discovery.Record(ConnectionKind::Wired).commandPath, "/dev/hidraw0#vid_04f3&pid_026e&col02");
    EXPECT_EQ(discovery.Record(ConnectionKind::Wired).inputPath, "/dev/hidraw0#vid_04f3&pid_026e&col03");
    EXPECT_EQ(discovery.WiredVersion(), 0x0132);
    EXPECT_EQ(link.ActiveKind(), ConnectionKind::Wired);
    EXPECT_TRUE(active) << "the status report of the new cable shows the window";
    EXPECT_TRUE(linked);

    // Report 4 reaches the model. (The mocked node is a stream: reports are written one at a time.)
    const int devFd = umockdev_testbed_get_dev_fd(testbed, "/dev/hidraw0");
    ASSERT_GE(devFd, 0);
    const InputReport state = StateReport([](auto& r) {
        r.battery = 42;
        r.dpiLevel = 5;
    });
    ASSERT_EQ(::write(devFd, state.data(), state.size()), ssize_t(state.size()));
    ASSERT_TRUE(RunUntil([&] { return monitor.State().m_batteryLevel == 42; }));
    EXPECT_EQ(settings.profiles[0].currentDPILevel, 5);

    // The receiver arrives: both present, the cable keeps the commands.
    const Added receiverDevice = AddDevice("hidraw1", "1-2", 0x026F, receiver);
    ASSERT_TRUE(RunUntil([&] { return discovery.Present(ConnectionKind::Receiver); }));
    EXPECT_EQ(link.ActiveKind(), ConnectionKind::Wired);

    // The cable goes: its reader ends on the removal, commands go to the receiver.
    RemoveDevice(cableDevice);
    ASSERT_TRUE(RunUntil([&] {
        return !discovery.Present(ConnectionKind::Wired) && !discovery.ReaderRunning(ConnectionKind::Wired);
    }));
    EXPECT_EQ(link.ActiveKind(), ConnectionKind::Receiver);
    EXPECT_EQ(window.icons.back(), ConnectionKind::Receiver);

    // The last device goes: the program ends.
    RemoveDevice(receiverDevice);
    ASSERT_TRUE(RunUntil([&] { return window.quits == 1; }));
    EXPECT_FALSE(active);
    stack.device.Shutdown();
    EXPECT_FALSE(discovery.ReaderRunning(ConnectionKind::Receiver));
}

TEST_F(UmockdevDiscoveryTest, QuickUnplugAndReplugKeepsCommandsFlowing) {
    int argc = 1;
    char name[] = "umockdev_discovery_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QObject owner;

    MockedMouse cable, returned;
    const Added cableDevice = AddDevice("hidraw0", "1-1", 0x026E, cable);

    HidrawBackend backend(kMouseVendorId);
    HotplugNotifier notifier(backend);
    Stack stack(backend, owner);
    RecordingWindow& window = stack.window;
    DeviceDiscovery& discovery = stack.device.Discovery();
    stack.device.Start();
    ASSERT_TRUE(discovery.Present(ConnectionKind::Wired));

    // Out and back in before the event loop runs: the removal and the arrival are handled together.
    // (The testbed cannot make a removed node again, so the cable returns on the next node.)
    const int announced = window.Announced(ModelGroup::Status);
    RemoveDevice(cableDevice);
    AddDevice("hidraw1", "1-1", 0x026E, returned);
    // The arrival, handled after the removal, announces the connections.
    ASSERT_TRUE(RunUntil([&] { return window.Announced(ModelGroup::Status) > announced; }))
        << "both events handled";
    ASSERT_TRUE(RunUntil([&] { return discovery.ReaderRunning(ConnectionKind::Wired); }));

    stack.device.Io().Submit({IoStep::Command(BuildFactoryReset())});
    std::lock_guard lock(returned.mutex);
    EXPECT_EQ(returned.featuresSet.size(), 1u) << "the packet went out on the first try";
    stack.device.Shutdown();
}

} // namespace
