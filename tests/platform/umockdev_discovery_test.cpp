// Discovery, readers and hotplug over the real hidraw backend against mocked devices: the path a
// mouse takes from udev to the model. Runs under umockdev-wrapper.

// GLib first: Qt defines "signals" as a keyword, which GLib's headers use as a name.
#include <umockdev.h>

#include "device/clock.h"
#include "device/device_discovery.h"
#include "device/device_io_thread.h"
#include "device/device_link.h"
#include "device/device_report_applier.h"
#include "device/device_writer.h"
#include "device/owner_post.h"
#include "platform/hidraw_backend.h"
#include "platform/hotplug_notifier.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"

#include "../device/device_layer_fakes.h"
#include "../device/manual_timers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace devlayer_test;

// Pointer collection (report 1), command collection (usage page 0x000A, feature reports 5 and 6) and
// device-state collection (input report 4), each report 31 bytes after its id.
const std::vector<uint8_t> kDescriptor = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09, 0x19,
    0x01, 0x29, 0x05, 0x15, 0x00, 0x25, 0x01, 0x95, 0x05, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01,
    0x75, 0x03, 0x81, 0x01, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x16, 0x01, 0x80, 0x26, 0xFF,
    0x7F, 0x75, 0x10, 0x95, 0x02, 0x81, 0x06, 0x09, 0x38, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08,
    0x95, 0x01, 0x81, 0x06, 0xC0, 0xC0, 0x06, 0x0A, 0x00, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x06,
    0x09, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x1F, 0xB1, 0x02, 0x85, 0x05,
    0x09, 0x02, 0x95, 0x1F, 0xB1, 0x02, 0xC0, 0x06, 0x00, 0xFF, 0x09, 0x02, 0xA1, 0x01, 0x85,
    0x04, 0x09, 0x03, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x1F, 0x81, 0x02, 0xC0,
};

// The device side of one mocked node: identity, descriptor, acknowledged commands and a linked status.
struct MockedMouse {
    uint16_t product = 0;
    std::mutex mutex;
    int commandsSet = 0;

    static gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
        return static_cast<MockedMouse*>(self)->Handle(client);
    }

    gboolean Handle(UMockdevIoctlClient* client) {
        const unsigned long request = umockdev_ioctl_client_get_request(client);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        if (request == HIDIOCGRAWINFO) {
            UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, sizeof(hidraw_devinfo), nullptr);
            hidraw_devinfo info{};
            info.bustype = 3;
            info.vendor = static_cast<int16_t>(0x04F3);
            info.product = static_cast<int16_t>(product);
            std::memcpy(data->data, &info, sizeof info);
        } else if (request == HIDIOCGRDESCSIZE) {
            UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, sizeof(int), nullptr);
            const int size = static_cast<int>(kDescriptor.size());
            std::memcpy(data->data, &size, sizeof size);
        } else if (request == HIDIOCGRDESC) {
            UMockdevIoctlData* data =
                umockdev_ioctl_data_resolve(arg, 0, sizeof(hidraw_report_descriptor), nullptr);
            std::copy(kDescriptor.begin(), kDescriptor.end(),
                      reinterpret_cast<hidraw_report_descriptor*>(data->data)->value);
        } else if (_IOC_TYPE(request) == 'H' && (_IOC_NR(request) == 0x06 || _IOC_NR(request) == 0x07)) {
            const size_t length = _IOC_SIZE(request);
            UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, length, nullptr);
            if (_IOC_NR(request) == 0x06) {
                std::lock_guard lock(mutex);
                ++commandsSet;
            } else if (data->data[0] == 0x05) {
                std::fill(data->data + 1, data->data + length, 0);
                std::memcpy(data->data + 1, "1010", 4);
                data->data[5] = 1;
            } else {
                std::fill(data->data + 1, data->data + length, 0);
                data->data[1] = 1;
            }
            umockdev_ioctl_client_complete(client, static_cast<long>(length), 0);
            return TRUE;
        } else {
            return FALSE;
        }
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    }
};

class UmockdevDiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* preload = std::getenv("LD_PRELOAD");
        if (!preload || !std::strstr(preload, "libumockdev-preload"))
            GTEST_SKIP() << "needs umockdev-wrapper";
        testbed = umockdev_testbed_new();
    }
    void TearDown() override {
        if (testbed)
            g_object_unref(testbed);
        for (UMockdevIoctlBase* handler : handlers)
            g_object_unref(handler);
    }

    struct Added {
        std::vector<std::string> syspaths; // children first, for removal
        std::string hidraw;
    };

    // A USB mouse (or receiver) with one HID interface and its hidraw node; adding it sends "add".
    Added AddDevice(const std::string& node, const std::string& port, uint16_t product, MockedMouse& mouse) {
        char productHex[8], hidId[32], hidName[32];
        std::snprintf(productHex, sizeof productHex, "%04x", product);
        std::snprintf(hidId, sizeof hidId, "0003:000004F3:0000%04X", product);
        std::snprintf(hidName, sizeof hidName, "0003:04F3:%04X.%04X", product, unsigned(handlers.size() + 1));
        const std::string usb = "/devices/pci0000:00/0000:00:14.0/usb1/" + port;
        const std::string iface = usb + "/" + port + ":1.0";
        const std::string hid = iface + "/" + hidName;
        const std::string hidraw = hid + "/hidraw/" + node;
        const std::string description =
            "P: " + usb +
            "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: idVendor=04f3\nA: idProduct=" + productHex +
            "\nA: bcdDevice=0132\n\nP: " + iface +
            "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n\nP: " + hid +
            "\nE: SUBSYSTEM=hid\nE: HID_ID=" + hidId + "\nE: HID_NAME=Korvex Mouse\n\nP: " + hidraw +
            "\nN: " + node + "\nE: SUBSYSTEM=hidraw\nE: DEVNAME=/dev/" + node + "\n";
        GError* error = nullptr;
        EXPECT_TRUE(umockdev_testbed_add_from_string(testbed, description.c_str(), &error))
            << (error ? error->message : "");
        mouse.product = product;
        UMockdevIoctlBase* handler = umockdev_ioctl_base_new();
        g_signal_connect(handler, "handle-ioctl", G_CALLBACK(MockedMouse::OnIoctl), &mouse);
        EXPECT_TRUE(umockdev_testbed_attach_ioctl(testbed, ("/dev/" + node).c_str(), handler, &error))
            << (error ? error->message : "");
        handlers.push_back(handler);
        return {{"/sys" + hidraw, "/sys" + hid, "/sys" + iface, "/sys" + usb}, "/sys" + hidraw};
    }

    // Unplugging: the "remove" event of the node, then the device leaves sysfs.
    void RemoveDevice(const Added& added) {
        umockdev_testbed_uevent(testbed, added.hidraw.c_str(), "remove");
        for (const std::string& syspath : added.syspaths)
            umockdev_testbed_remove_device(testbed, syspath.c_str());
    }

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

    UMockdevTestbed* testbed = nullptr;
    std::vector<UMockdevIoctlBase*> handlers;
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
    CountingSaver saver;
    RecordingLauncher launcher;
    DeviceReportApplier applier({settings, dpiTable, texts}, window, saver, launcher, [] {});
    DirtyFlags dirty;
    bool active = false, linked = false;
    ManualOneShot presence, rescan;
    ManualTimer battery, windowTimer;
    DeviceMonitor monitor(link, io, applier, dirty, window, {active, linked},
                          {presence, battery, windowTimer});
    DeviceDiscovery discovery(backend, link, monitor, window, rescan, QueuedOwnerPost(&owner));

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

} // namespace
