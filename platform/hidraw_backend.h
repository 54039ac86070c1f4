#pragma once

#include "device/transport/hid_backend.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct udev;
struct udev_device;
struct udev_monitor;

// Access to one hidraw node of the mouse's vendor, for the messages that tell a user what to do.
struct HidrawNodeAccess {
    std::string devnode;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    bool accessible = false;
    int error = 0; // errno of the failed open
};

// HidBackend over Linux hidraw and libudev.
//
// Every hidraw node yields one interface per top-level collection of its report descriptor, so that
// the command collection and the device-state collection of one node are told apart as HID class
// drivers do. An interface path is the node followed by "#vid_xxxx&pid_xxxx&colNN" (lower-case
// hexadecimal); Open uses the node part.
//
// Nodes of other vendors are described from sysfs and never opened. Nodes of the mouse's vendor are
// opened for HIDIOCGRAWINFO and HIDIOCGRDESC; when that is not permitted, sysfs still describes them
// and Open fails, which AccessReport() names.
class HidrawBackend final : public HidBackend {
public:
    explicit HidrawBackend(uint16_t vendorOfInterest);
    ~HidrawBackend() override;

    std::vector<HidInterfaceInfo> Enumerate() override;
    HidHandle Open(const std::string& path) override;
    void Close(HidHandle handle) override;
    HidResult SetFeature(HidHandle handle, std::span<const uint8_t> report) override;
    HidResult GetFeature(HidHandle handle, std::span<uint8_t> report) override;
    HidReadResult ReadInput(HidHandle handle, std::span<uint8_t> buffer,
                            std::chrono::milliseconds timeout) override;
    void SetHotplugListener(std::function<void(const HidHotplugEvent&)> listener) override;

    // The hotplug monitor's descriptor (readable when events wait) or -1 when udev has no monitor.
    // The owner watches it on its event loop and calls DispatchHotplug.
    int HotplugFd() const;
    // Hands every waiting udev event of a node of the vendor of interest to the listener (events of
    // other vendors' nodes are dropped here); a removal also ends the reads of that node.
    void DispatchHotplug();

    // Every node of the vendor of interest and whether this user may open it.
    std::vector<HidrawNodeAccess> AccessReport();

    // The interface path of one collection of a node.
    static std::string InterfacePath(const std::string& devnode, uint16_t vendorId, uint16_t productId,
                                     int collection);
    // The node part of an interface path.
    static std::string NodeOfPath(const std::string& path);

private:
    struct Node;

    std::shared_ptr<Node> Find(HidHandle handle);
    static int FeatureCallRefusal(const Node* node, size_t length);
    void MarkNodeGone(const std::string& devnode);
    // Whether a hotplug event concerns a node of the vendor of interest. A removed node's parents may
    // have left sysfs already, so nodes of the vendor are remembered from listings and arrivals.
    bool OfInterest(udev_device* hidraw, const std::string& devnode, bool removed);

    uint16_t m_vendor;
    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;

    std::mutex m_mutex; // guards the handle table, the counter, the listener and the vendor's nodes
    std::map<uint64_t, std::shared_ptr<Node>> m_handles;
    std::set<std::string> m_vendorNodes;
    uint64_t m_nextHandle = 1;
    std::function<void(const HidHotplugEvent&)> m_listener;
};
