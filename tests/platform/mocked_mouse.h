#pragma once

// Mocked hidraw nodes of the mouse for tests that run under umockdev-wrapper, which redirects /sys,
// /dev and udev to a testbed. Include before any Qt header: Qt defines "signals" as a keyword, which
// GLib's headers use as a name.
#include <umockdev.h>

#include "mouse_descriptor.h"

#include <gtest/gtest.h>

#include <linux/hidraw.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

// The device side of one mocked node: its identity and descriptor, the feature reports the host sets,
// acknowledgements (byte 1 = 1) for report 6 and a linked status reply for report 5.
struct MockedMouse {
    uint16_t product = 0;
    std::mutex mutex;
    std::vector<std::vector<uint8_t>> featuresSet;
    int featureReads = 0;

    static gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
        return static_cast<MockedMouse*>(self)->Handle(client);
    }

    gboolean Handle(UMockdevIoctlClient* client) {
        const unsigned long request = umockdev_ioctl_client_get_request(client);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        std::lock_guard lock(mutex);
        long result = 0;
        if (request == HIDIOCGRAWINFO) {
            UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, sizeof(hidraw_devinfo), nullptr);
            hidraw_devinfo info{};
            info.bustype = 3;
            info.vendor = static_cast<int16_t>(0x04F3);
            info.product = static_cast<int16_t>(product);
            std::memcpy(data->data, &info, sizeof info);
        } else if (request == HIDIOCGRDESCSIZE) {
            UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, sizeof(int), nullptr);
            const int size = static_cast<int>(kMouseDescriptor.size());
            std::memcpy(data->data, &size, sizeof size);
        } else if (request == HIDIOCGRDESC) {
            UMockdevIoctlData* data =
                umockdev_ioctl_data_resolve(arg, 0, sizeof(hidraw_report_descriptor), nullptr);
            std::copy(kMouseDescriptor.begin(), kMouseDescriptor.end(),
                      reinterpret_cast<hidraw_report_descriptor*>(data->data)->value);
        } else if (_IOC_TYPE(request) == 'H' && (_IOC_NR(request) == 0x06 || _IOC_NR(request) == 0x07)) {
            const size_t length = _IOC_SIZE(request);
            UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, length, nullptr);
            if (_IOC_NR(request) == 0x06) {
                featuresSet.emplace_back(data->data, data->data + length);
            } else {
                ++featureReads;
                std::fill(data->data + 1, data->data + length, 0);
                if (data->data[0] == 0x05) {
                    std::memcpy(data->data + 1, "1010", 4);
                    data->data[5] = 1;
                } else {
                    data->data[1] = 1;
                }
            }
            result = static_cast<long>(length);
        } else {
            return FALSE;
        }
        umockdev_ioctl_client_complete(client, result, 0);
        return TRUE;
    }
};

// A testbed of USB mice, each with one HID interface and its hidraw node.
class MockedMouseBed : public ::testing::Test {
protected:
    struct Added {
        std::vector<std::string> syspaths; // children first, for removal
        std::string hidraw;                // sysfs path of the node
    };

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

    // Adding a device sends its "add" uevent.
    Added AddDevice(const std::string& node, const std::string& port, uint16_t product, MockedMouse& mouse) {
        char productHex[8], hidId[32], hidName[32];
        std::snprintf(productHex, sizeof productHex, "%04x", product);
        std::snprintf(hidId, sizeof hidId, "0003:000004F3:0000%04X", product);
        std::snprintf(hidName, sizeof hidName, "0003:04F3:%04X.%04X", product, unsigned(handlers.size() + 1));
        const std::string usb = "/devices/pci0000:00/0000:00:14.0/usb1/" + port;
        const std::string iface = usb + "/" + port + ":1.0";
        const std::string hid = iface + "/" + hidName;
        const std::string hidraw = hid + "/hidraw/" + node;
        std::string descriptorHex;
        for (uint8_t b : kMouseDescriptor) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02x", b);
            descriptorHex += pair;
        }
        const std::string description =
            "P: " + usb +
            "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: idVendor=04f3\nA: idProduct=" + productHex +
            "\nA: bcdDevice=0132\n\nP: " + iface +
            "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n\nP: " + hid +
            "\nE: SUBSYSTEM=hid\nE: HID_ID=" + hidId +
            "\nE: HID_NAME=Korvex Mouse\nH: report_descriptor=" + descriptorHex + "\n\nP: " + hidraw +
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

    UMockdevTestbed* testbed = nullptr;
    std::vector<UMockdevIoctlBase*> handlers;
};
