// The hidraw backend against mocked devices. Runs under umockdev-wrapper, which redirects /sys, /dev
// and udev to the testbed; the ioctls of the mocked node are answered by FakeMouseNode below.
#include "platform/hidraw_backend.h"

#include <gtest/gtest.h>

#include <umockdev.h>

#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Report descriptor of the mouse on its cable: pointer, command collection (usage page 0x000A,
// feature reports 5 and 6 of 31 bytes) and device-state collection (input report 4 of 31 bytes).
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

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char pair[3];
    for (uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        text += pair;
    }
    return text;
}

// The device side of the mocked node: answers the hidraw ioctls, records the feature reports set and
// answers feature reads with an acknowledgement (byte 1 = 1).
struct FakeMouseNode {
    std::mutex mutex;
    uint16_t vendor = 0x04F3;
    uint16_t product = 0x026E;
    std::vector<std::vector<uint8_t>> featuresSet;
    int featureReads = 0;

    static gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
        return static_cast<FakeMouseNode*>(self)->Handle(client);
    }

    gboolean Handle(UMockdevIoctlClient* client) {
        const unsigned long request = umockdev_ioctl_client_get_request(client);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        std::lock_guard lock(mutex);
        if (request == HIDIOCGRAWINFO) {
            UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, sizeof(hidraw_devinfo), nullptr);
            hidraw_devinfo info{};
            info.bustype = 3;
            info.vendor = static_cast<int16_t>(vendor);
            info.product = static_cast<int16_t>(product);
            std::memcpy(data->data, &info, sizeof info);
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        }
        if (request == HIDIOCGRDESCSIZE) {
            UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, sizeof(int), nullptr);
            const int size = static_cast<int>(kDescriptor.size());
            std::memcpy(data->data, &size, sizeof size);
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        }
        if (request == HIDIOCGRDESC) {
            UMockdevIoctlData* data =
                umockdev_ioctl_data_resolve(arg, 0, sizeof(hidraw_report_descriptor), nullptr);
            auto* rdesc = reinterpret_cast<hidraw_report_descriptor*>(data->data);
            std::copy(kDescriptor.begin(), kDescriptor.end(), rdesc->value);
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        }
        if (_IOC_TYPE(request) == 'H' && (_IOC_NR(request) == 0x06 || _IOC_NR(request) == 0x07)) {
            const size_t length = _IOC_SIZE(request);
            UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, length, nullptr);
            if (_IOC_NR(request) == 0x06) {
                featuresSet.emplace_back(data->data, data->data + length);
            } else {
                ++featureReads;
                std::fill(data->data + 1, data->data + length, 0);
                data->data[1] = 1;
            }
            umockdev_ioctl_client_complete(client, static_cast<long>(length), 0);
            return TRUE;
        }
        return FALSE;
    }
};

class HidrawBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* preload = std::getenv("LD_PRELOAD");
        if (!preload || !std::strstr(preload, "libumockdev-preload"))
            GTEST_SKIP() << "needs umockdev-wrapper";
        testbed = umockdev_testbed_new();
        AddMouse("hidraw0", "1-1", "0003:04F3:026E.0001", 0x026E, fakeCable);
    }

    void TearDown() override {
        if (testbed)
            g_object_unref(testbed);
        for (UMockdevIoctlBase* handler : handlers)
            g_object_unref(handler);
    }

    // A USB device with one HID interface and its hidraw node; returns the hidraw syspath.
    std::string AddMouse(const std::string& node, const std::string& port, const std::string& hidName,
                         uint16_t product, FakeMouseNode& fake) {
        const std::string usb = "/devices/pci0000:00/0000:00:14.0/usb1/" + port;
        const std::string hid = usb + "/" + port + ":1.0/" + hidName;
        const std::string hidraw = hid + "/hidraw/" + node;
        char productHex[8];
        std::snprintf(productHex, sizeof productHex, "%04x", product);
        char hidId[32];
        std::snprintf(hidId, sizeof hidId, "0003:000004F3:0000%04X", product);
        const std::string description =
            "P: " + usb +
            "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: idVendor=04f3\nA: idProduct=" + productHex +
            "\nA: bcdDevice=0132\n\n" + "P: " + usb + "/" + port +
            ":1.0\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n\n" + "P: " + hid +
            "\nE: SUBSYSTEM=hid\nE: HID_ID=" + hidId +
            "\nE: HID_NAME=Korvex Mouse\nH: report_descriptor=" + Hex(kDescriptor) + "\n\n" + "P: " + hidraw +
            "\nN: " + node + "\nE: SUBSYSTEM=hidraw\nE: DEVNAME=/dev/" + node + "\n";
        GError* error = nullptr;
        EXPECT_TRUE(umockdev_testbed_add_from_string(testbed, description.c_str(), &error))
            << (error ? error->message : "");
        fake.product = product;
        UMockdevIoctlBase* handler = umockdev_ioctl_base_new();
        g_signal_connect(handler, "handle-ioctl", G_CALLBACK(FakeMouseNode::OnIoctl), &fake);
        EXPECT_TRUE(umockdev_testbed_attach_ioctl(testbed, ("/dev/" + node).c_str(), handler, &error))
            << (error ? error->message : "");
        handlers.push_back(handler);
        return hidraw;
    }

    UMockdevTestbed* testbed = nullptr;
    std::vector<UMockdevIoctlBase*> handlers;
    FakeMouseNode fakeCable;
};

TEST_F(HidrawBackendTest, EnumeratesOneInterfacePerCollection) {
    HidrawBackend backend(0x04F3);
    const auto interfaces = backend.Enumerate();
    ASSERT_EQ(interfaces.size(), 3u);
    EXPECT_EQ(interfaces[1].path, "/dev/hidraw0#vid_04f3&pid_026e&col02");
    EXPECT_EQ(interfaces[1].vendorId, 0x04F3);
    EXPECT_EQ(interfaces[1].productId, 0x026E);
    EXPECT_EQ(interfaces[1].version, 0x0132);
    EXPECT_EQ(interfaces[1].usagePage, 0x000A);
    EXPECT_EQ(interfaces[2].inputReportLength, 32);
    EXPECT_EQ(interfaces[0].usagePage, 0x0001);
}

TEST_F(HidrawBackendTest, FeatureReportsGoThroughTheNode) {
    HidrawBackend backend(0x04F3);
    const HidHandle handle = backend.Open("/dev/hidraw0#vid_04f3&pid_026e&col02");
    ASSERT_TRUE(handle);
    std::vector<uint8_t> packet(32, 0);
    packet[0] = 0x06;
    packet[1] = 0x04;
    packet[5] = 0x02;
    EXPECT_TRUE(backend.SetFeature(handle, packet));
    std::vector<uint8_t> reply(32, 0);
    reply[0] = 0x06;
    EXPECT_TRUE(backend.GetFeature(handle, reply));
    EXPECT_EQ(reply[1], 1);
    {
        std::lock_guard lock(fakeCable.mutex);
        ASSERT_EQ(fakeCable.featuresSet.size(), 1u);
        EXPECT_EQ(fakeCable.featuresSet[0], packet);
        EXPECT_EQ(fakeCable.featureReads, 1);
    }
    backend.Close(handle);
    EXPECT_FALSE(backend.SetFeature(handle, packet));
}

TEST_F(HidrawBackendTest, InputReportsAreReadOneByOne) {
    HidrawBackend backend(0x04F3);
    const HidHandle handle = backend.Open("/dev/hidraw0#vid_04f3&pid_026e&col03");
    ASSERT_TRUE(handle);
    const int devFd = umockdev_testbed_get_dev_fd(testbed, "/dev/hidraw0");
    ASSERT_GE(devFd, 0);
    uint8_t buffer[32];
    EXPECT_EQ(backend.ReadInput(handle, buffer, std::chrono::milliseconds(0)).status, HidReadStatus::Timeout);
    for (uint8_t level = 1; level <= 3; ++level) {
        uint8_t report[32] = {0x04, 0x01, level};
        ASSERT_EQ(::write(devFd, report, sizeof report), static_cast<ssize_t>(sizeof report));
        const HidReadResult result = backend.ReadInput(handle, buffer, std::chrono::milliseconds(2000));
        ASSERT_EQ(result.status, HidReadStatus::Report);
        EXPECT_EQ(result.length, 32u);
        EXPECT_EQ(buffer[2], level);
    }
    backend.Close(handle);
    EXPECT_EQ(backend.ReadInput(handle, buffer, std::chrono::milliseconds(0)).status, HidReadStatus::Failed);
}

TEST_F(HidrawBackendTest, ArrivalAndRemovalReachTheListenerAndEndReads) {
    HidrawBackend backend(0x04F3);
    ASSERT_GE(backend.HotplugFd(), 0);
    std::vector<HidHotplugEvent> events;
    backend.SetHotplugListener([&](const HidHotplugEvent& e) { events.push_back(e); });

    FakeMouseNode fakeReceiver;
    // Adding a device to the testbed sends its "add" uevent.
    const std::string receiver = AddMouse("hidraw1", "1-2", "0003:04F3:026F.0002", 0x026F, fakeReceiver);
    backend.DispatchHotplug();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, HidHotplugEvent::Kind::Arrived);
    EXPECT_EQ(events[0].path, "/dev/hidraw1");
    EXPECT_EQ(backend.Enumerate().size(), 6u);

    const HidHandle reader = backend.Open("/dev/hidraw1#vid_04f3&pid_026f&col03");
    ASSERT_TRUE(reader);
    umockdev_testbed_uevent(testbed, ("/sys" + receiver).c_str(), "remove");
    backend.DispatchHotplug();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, HidHotplugEvent::Kind::Removed);
    uint8_t buffer[32];
    // A removed mocked node reports no hang-up; the removal itself ends the read.
    EXPECT_EQ(backend.ReadInput(reader, buffer, std::chrono::milliseconds(2000)).status,
              HidReadStatus::Failed);
}

TEST_F(HidrawBackendTest, ForeignDevicesAreDescribedWithoutOpening) {
    FakeMouseNode foreign;
    AddMouse("hidraw2", "1-3", "0003:04F3:0300.0003", 0x0300, foreign);
    HidrawBackend backend(0x04F3);
    const auto interfaces = backend.Enumerate();
    const auto it = std::find_if(interfaces.begin(), interfaces.end(),
                                 [](const HidInterfaceInfo& i) { return i.productId == 0x0300; });
    ASSERT_NE(it, interfaces.end());
    EXPECT_EQ(it->path.rfind("/dev/hidraw2#", 0), 0u);
    const auto access = backend.AccessReport();
    EXPECT_EQ(access.size(), 2u);
    for (const auto& a : access)
        EXPECT_TRUE(a.accessible) << a.devnode;
}

} // namespace
