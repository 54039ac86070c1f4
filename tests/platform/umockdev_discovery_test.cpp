// Discovery, readers and hotplug over the real hidraw backend against mocked devices: the path a
// mouse takes from udev to the model. Runs under umockdev-wrapper.

#include "mocked_mouse.h"

#include "device/commands/commands.h"
#include "device/discovery/device_discovery.h"
#include "device/discovery/device_report_applier.h"
#include "device/transport/clock.h"
#include "device/transport/device_io_thread.h"
#include "device/transport/device_link.h"
#include "device/transport/owner_post.h"
#include "device/write/device_writer.h"
#include "platform/hidraw_backend.h"
#include "platform/hotplug_notifier.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"
#include "tests/doubles/manual_timer.h"

#include "../device/device_layer_fakes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <unistd.h>

#include <functional>

namespace {

using namespace devlayer_test;

class UmockdevDiscoveryTest : public MockedMouseBed {
protected:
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
    VirtualClock clock;
    DeviceLink link(backend, clock);
    DeviceIoThread io(link, DeviceIoThread::Mode::Inline);
    TextTable texts;
    SettingsModel settings;
    settings.profiles[0].m_pollingRate.value = {3, 0, 0};
    SensorDpiTable dpiTable;
    RecordingWindow window;
    RecordingSaving saving;
    RecordingLauncher launcher;
    DeviceReportApplier applier({settings, dpiTable, texts}, window, window, window, saving, launcher, [] {});
    DirtyFlags dirty;
    bool active = false, linked = false;
    ManualTimer presence, rescan;
    ManualTimer battery, windowTimer;
    DeviceMonitor monitor(link, io, applier, dirty, window, window, window, {active, linked},
                          {presence, battery, windowTimer});
    DeviceDiscovery discovery(backend, link, monitor, window, window, window, window, rescan,
                              QueuedOwnerPost(&owner));

    discovery.RegisterDeviceNotifications();
    discovery.ScanDevices();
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
    discovery.Shutdown();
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
    VirtualClock clock;
    DeviceLink link(backend, clock);
    DeviceIoThread io(link, DeviceIoThread::Mode::Inline);
    TextTable texts;
    SettingsModel settings;
    SensorDpiTable dpiTable;
    RecordingWindow window;
    RecordingSaving saving;
    RecordingLauncher launcher;
    DeviceReportApplier applier({settings, dpiTable, texts}, window, window, window, saving, launcher, [] {});
    DirtyFlags dirty;
    bool active = false, linked = false;
    ManualTimer presence, rescan;
    ManualTimer battery, windowTimer;
    DeviceMonitor monitor(link, io, applier, dirty, window, window, window, {active, linked},
                          {presence, battery, windowTimer});
    DeviceDiscovery discovery(backend, link, monitor, window, window, window, window, rescan,
                              QueuedOwnerPost(&owner));
    discovery.RegisterDeviceNotifications();
    discovery.ScanDevices();
    ASSERT_TRUE(discovery.Present(ConnectionKind::Wired));

    // Out and back in before the event loop runs: the removal and the arrival are handled together.
    // (The testbed cannot make a removed node again, so the cable returns on the next node.)
    RemoveDevice(cableDevice);
    AddDevice("hidraw1", "1-1", 0x026E, returned);
    ASSERT_TRUE(RunUntil([&] { return window.icons.size() >= 3; })) << "a scan for each event";
    ASSERT_TRUE(RunUntil([&] { return discovery.ReaderRunning(ConnectionKind::Wired); }));

    io.Submit({IoStep::Command(BuildFactoryReset())});
    std::lock_guard lock(returned.mutex);
    EXPECT_EQ(returned.featuresSet.size(), 1u) << "the packet went out on the first try";
    discovery.Shutdown();
}

} // namespace
