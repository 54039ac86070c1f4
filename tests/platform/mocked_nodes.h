#pragma once

// Mocked hidraw nodes for programs that run under umockdev-wrapper, which redirects /sys, /dev and
// udev to a testbed. Include before any Qt header: Qt defines "signals" as a keyword, which GLib's
// headers use as a name.
#include <umockdev.h>

#include "mouse_descriptor.h"

#include <linux/hidraw.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

// Answers the calls that tell what a mocked mouse node is (raw info with product, the report
// descriptor's size and bytes); false for any other request.
inline bool AnswerIdentityIoctl(unsigned long request, UMockdevIoctlData* arg, uint16_t product) {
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
    } else {
        return false;
    }
    return true;
}

// The device side of one mocked node: its identity and descriptor, the feature reports the host sets,
// acknowledgements (byte 1 = 1) for report 6 and a linked status reply for report 5.
struct MockedMouse {
    uint16_t product = 0;
    std::mutex mutex;
    std::vector<std::vector<uint8_t>> featuresSet;
    int featureReads = 0;
    int featureErrno = 0; // when set, every feature report ioctl fails with it

    static gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
        return static_cast<MockedMouse*>(self)->Handle(client);
    }

    gboolean Handle(UMockdevIoctlClient* client) {
        const unsigned long request = umockdev_ioctl_client_get_request(client);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        std::lock_guard lock(mutex);
        long result = 0;
        if (AnswerIdentityIoctl(request, arg, product)) {
            // Told what the node is; completed below.
        } else if (_IOC_TYPE(request) == 'H' && (_IOC_NR(request) == 0x06 || _IOC_NR(request) == 0x07)) {
            if (featureErrno != 0) {
                umockdev_ioctl_client_complete(client, -1, featureErrno);
                return TRUE;
            }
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

// One USB device with one HID interface and its hidraw node, as sysfs and udev show it.
struct MockedNode {
    std::vector<std::string> syspaths; // children first, for removal
    std::string hidraw;                // sysfs path of the node
};

// Whether this process runs under umockdev-wrapper.
inline bool UnderUmockdev() {
    const char* preload = std::getenv("LD_PRELOAD");
    return preload && std::strstr(preload, "libumockdev-preload");
}

// Describes a USB device of vendor 0x04F3 (or any other) with its hid parent and hidraw node;
// adding sends the node's "add" uevent. Returns an empty node and sets error on failure.
inline MockedNode AddMockedNode(UMockdevTestbed* testbed, const std::string& node, const std::string& port,
                                uint16_t vendor, uint16_t product, const std::vector<uint8_t>& descriptor,
                                int sequence, std::string* error) {
    char vendorHex[8], productHex[8], hidId[32], hidName[32];
    std::snprintf(vendorHex, sizeof vendorHex, "%04x", vendor);
    std::snprintf(productHex, sizeof productHex, "%04x", product);
    std::snprintf(hidId, sizeof hidId, "0003:0000%04X:0000%04X", vendor, product);
    std::snprintf(hidName, sizeof hidName, "0003:%04X:%04X.%04X", vendor, product, unsigned(sequence));
    const std::string usb = "/devices/pci0000:00/0000:00:14.0/usb1/" + port;
    const std::string iface = usb + "/" + port + ":1.0";
    const std::string hid = iface + "/" + hidName;
    const std::string hidraw = hid + "/hidraw/" + node;
    std::string descriptorHex;
    for (uint8_t b : descriptor) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", b);
        descriptorHex += pair;
    }
    const std::string description =
        "P: " + usb + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: idVendor=" + vendorHex +
        "\nA: idProduct=" + productHex + "\nA: bcdDevice=0132\n\nP: " + iface +
        "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n\nP: " + hid +
        "\nE: SUBSYSTEM=hid\nE: HID_ID=" + hidId +
        "\nE: HID_NAME=Mocked Device\nH: report_descriptor=" + descriptorHex + "\n\nP: " + hidraw +
        "\nN: " + node + "\nE: SUBSYSTEM=hidraw\nE: DEVNAME=/dev/" + node + "\n";
    GError* gerror = nullptr;
    if (!umockdev_testbed_add_from_string(testbed, description.c_str(), &gerror)) {
        if (error)
            *error = gerror ? gerror->message : "umockdev_testbed_add_from_string failed";
        if (gerror)
            g_error_free(gerror);
        return {};
    }
    return {{"/sys" + hidraw, "/sys" + hid, "/sys" + iface, "/sys" + usb}, "/sys" + hidraw};
}

// Answers the node's ioctls from mouse. The handler belongs to the caller (g_object_unref).
inline UMockdevIoctlBase* AttachMockedMouse(UMockdevTestbed* testbed, const std::string& node,
                                            MockedMouse& mouse, std::string* error) {
    UMockdevIoctlBase* handler = umockdev_ioctl_base_new();
    g_signal_connect(handler, "handle-ioctl", G_CALLBACK(MockedMouse::OnIoctl), &mouse);
    GError* gerror = nullptr;
    if (!umockdev_testbed_attach_ioctl(testbed, ("/dev/" + node).c_str(), handler, &gerror) && error) {
        *error = gerror ? gerror->message : "umockdev_testbed_attach_ioctl failed";
        if (gerror)
            g_error_free(gerror);
    }
    return handler;
}

// Unplugging: the "remove" event of the node, then the device leaves sysfs.
inline void RemoveMockedNode(UMockdevTestbed* testbed, const MockedNode& added) {
    umockdev_testbed_uevent(testbed, added.hidraw.c_str(), "remove");
    for (const std::string& syspath : added.syspaths)
        umockdev_testbed_remove_device(testbed, syspath.c_str());
}
