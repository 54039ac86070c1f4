/*
 * Finds, opens and reads hidraw nodes and reports when those of one vendor come and go. Enumerate
 * builds interface paths from udev data and report descriptors, Open turns such a path into a
 * handle, and the feature and read calls look the handle up for each call. m_mutex guards the
 * handle table, the known vendor nodes and the listener, and it is not held during device I/O or
 * the listener's call. Close and udev removal both go through Node::Wake, which ends a waiting
 * read. Hotplug events are delivered only when the owner calls DispatchHotplug.
 */
#include "platform/hidraw_backend.h"

#include "platform/report_descriptor.h"

#include <libudev.h>
#include <linux/hidraw.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// udev objects released at the end of a scope.
struct UdevDeviceRef {
    udev_device* device = nullptr;
    ~UdevDeviceRef() {
        if (device)
            udev_device_unref(device);
    }
};

struct Identity {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    bool known = false;
};

// HID_ID of the hid parent: "bus:vendor:product", each in hexadecimal.
Identity IdentityFromHidId(const char* hidId) {
    Identity id;
    if (!hidId)
        return id;
    unsigned bus = 0, vendor = 0, product = 0;
    // For example "0003:00001234:0000ABCD" gives vendor 0x1234 and product 0xabcd. With fewer than
    // three fields the identity stays unknown, so zeros are not taken for a real vendor.
    if (std::sscanf(hidId, "%x:%x:%x", &bus, &vendor, &product) == 3) {
        id.vendorId = static_cast<uint16_t>(vendor);
        id.productId = static_cast<uint16_t>(product);
        id.known = true;
    }
    return id;
}

// The descriptor as sysfs holds it, which needs no access to the device node itself. A missing
// parent or file gives an empty list.
std::vector<uint8_t> SysfsDescriptor(udev_device* hid) {
    std::vector<uint8_t> bytes;
    const char* syspath = hid ? udev_device_get_syspath(hid) : nullptr;
    if (!syspath)
        return bytes;
    const std::string path = std::string(syspath) + "/report_descriptor";
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    uint8_t buffer[HID_MAX_DESCRIPTOR_SIZE];
    const size_t n = std::fread(buffer, 1, sizeof buffer, f);
    std::fclose(f);
    bytes.assign(buffer, buffer + n);
    return bytes;
}

uint16_t UsbVersion(udev_device* hidraw) {
    udev_device* usb = udev_device_get_parent_with_subsystem_devtype(hidraw, "usb", "usb_device");
    const char* bcd = usb ? udev_device_get_sysattr_value(usb, "bcdDevice") : nullptr;
    // The attribute is hexadecimal text: "0110" becomes 0x0110. A device without a USB parent, as
    // over Bluetooth, gives 0.
    return bcd ? static_cast<uint16_t>(std::strtoul(bcd, nullptr, 16)) : 0;
}

int OpenNode(const std::string& devnode) {
    // ReadInput relies on the non-blocking mode for its first read, and close-on-exec keeps the
    // descriptor out of programs started from here.
    return ::open(devnode.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
}

// Identity and descriptor read through the node itself.
bool ReadFromNode(int fd, Identity& id, std::vector<uint8_t>& descriptor) {
    hidraw_devinfo info{};
    if (::ioctl(fd, HIDIOCGRAWINFO, &info) < 0)
        return false;
    id.vendorId = static_cast<uint16_t>(info.vendor);
    id.productId = static_cast<uint16_t>(info.product);
    id.known = true;
    int size = 0;
    // A failure from here on leaves the identity filled in but the descriptor untouched, so the
    // caller must still fetch the descriptor elsewhere.
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size < 0 || size > HID_MAX_DESCRIPTOR_SIZE)
        return false;
    hidraw_report_descriptor rdesc{};
    // The kernel reads this field to know how many bytes to copy, so it must be set before the
    // call.
    rdesc.size = static_cast<uint32_t>(size);
    if (::ioctl(fd, HIDIOCGRDESC, &rdesc) < 0)
        return false;
    descriptor.assign(rdesc.value, rdesc.value + size);
    return true;
}

} // namespace

// One open node. The descriptor is closed only when the last user lets go, so a thread inside a
// call never finds its descriptor reused by another device; Close and removal wake blocked reads
// through the event descriptor.
struct HidrawBackend::Node {
    std::string devnode;
    int fd = -1;
    int wake = -1;
    // Set by the thread that closes or removes the node while another may be reading, hence
    // atomic.
    std::atomic<bool> gone{false};

    ~Node() {
        if (fd >= 0)
            ::close(fd);
        if (wake >= 0)
            ::close(wake);
    }

    void Wake() {
        // The flag comes before the event, so a reader woken by the event already finds it set.
        // Nothing reads the event counter back, so it stays signalled and later waits end at once
        // too.
        gone = true;
        const uint64_t one = 1;
        // A failed write still leaves the flag set, which the next read checks first.
        if (wake >= 0) [[maybe_unused]]
            const ssize_t written = ::write(wake, &one, sizeof one);
    }
};

// Without udev or its monitor the object still works, only without hotplug: m_monitor stays null,
// HotplugFd gives -1 and DispatchHotplug returns at once. Enumerate does not depend on m_udev.
HidrawBackend::HidrawBackend(uint16_t vendorOfInterest) : m_vendor(vendorOfInterest) {
    m_udev = udev_new();
    if (!m_udev)
        return;
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (m_monitor) {
        udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr);
        if (udev_monitor_enable_receiving(m_monitor) < 0) {
            udev_monitor_unref(m_monitor);
            m_monitor = nullptr;
        }
    }
}

HidrawBackend::~HidrawBackend() {
    {
        std::lock_guard lock(m_mutex);
        // Readers are woken before the table lets go of the nodes; a thread still inside a call
        // holds its own reference, and its descriptor closes when that call ends.
        for (auto& [handle, node] : m_handles)
            node->Wake();
        m_handles.clear();
        m_listener = nullptr;
    }
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

std::string HidrawBackend::InterfacePath(const std::string& devnode, uint16_t vendorId, uint16_t productId,
                                         int collection) {
    char suffix[48];
    // /dev/hidraw3 with vendor 0x1234, product 0xabcd and collection 2 becomes
    // /dev/hidraw3#vid_1234&pid_abcd&col02.
    std::snprintf(suffix, sizeof suffix, "#vid_%04x&pid_%04x&col%02d", vendorId, productId, collection);
    return devnode + suffix;
}

std::string HidrawBackend::NodeOfPath(const std::string& path) {
    // A path without a # comes back whole, since the search then gives npos.
    return path.substr(0, path.find('#'));
}

// Lists one entry for each top collection the parser finds, for the devices of all vendors. Only
// nodes of the vendor of interest are opened; the others are described from sysfs, so foreign
// devices are not touched.
std::vector<HidInterfaceInfo> HidrawBackend::Enumerate() {
    std::vector<HidInterfaceInfo> result;
    udev* context = udev_new(); // a context of its own: udev objects are not shared between threads
    if (!context)
        return result;
    udev_enumerate* enumerate = udev_enumerate_new(context);
    udev_enumerate_add_match_subsystem(enumerate, "hidraw");
    udev_enumerate_scan_devices(enumerate);

    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
        UdevDeviceRef hidraw{udev_device_new_from_syspath(context, udev_list_entry_get_name(entry))};
        const char* devnodeText = hidraw.device ? udev_device_get_devnode(hidraw.device) : nullptr;
        if (!devnodeText)
            continue;
        const std::string devnode = devnodeText;
        udev_device* hid = udev_device_get_parent_with_subsystem_devtype(hidraw.device, "hid", nullptr);
        Identity id = IdentityFromHidId(hid ? udev_device_get_property_value(hid, "HID_ID") : nullptr);
        std::vector<uint8_t> descriptor;

        if (id.known && id.vendorId == m_vendor) {
            {
                std::lock_guard lock(m_mutex);
                // Noted before the node is opened, so a node this user may not open is recognised
                // at its removal as well.
                m_vendorNodes.insert(devnode);
            }
            const int fd = OpenNode(devnode);
            bool read = false;
            if (fd >= 0) {
                read = ReadFromNode(fd, id, descriptor);
                ::close(fd);
            }
            // Covers a refused open as well as a failed query; the identity from udev is enough to
            // go on with.
            if (!read)
                descriptor = SysfsDescriptor(hid);
        } else {
            descriptor = SysfsDescriptor(hid);
        }

        HidInterfaceInfo base;
        base.vendorId = id.vendorId;
        base.productId = id.productId;
        base.version = UsbVersion(hidraw.device);
        const std::vector<HidCollectionInfo> collections = ParseReportDescriptor(descriptor);
        // A node whose descriptor is missing or yields nothing is still listed, as collection 1,
        // so AccessReport can name it.
        if (collections.empty()) {
            base.path = InterfacePath(devnode, id.vendorId, id.productId, 1);
            result.push_back(base);
            continue;
        }
        for (size_t c = 0; c < collections.size(); ++c) {
            HidInterfaceInfo info = base;
            // Collections count from 1 in the path, so index 0 becomes col01.
            info.path = InterfacePath(devnode, id.vendorId, id.productId, static_cast<int>(c + 1));
            info.usagePage = collections[c].usagePage;
            info.inputReportLength = static_cast<uint16_t>(collections[c].inputReportLength);
            result.push_back(info);
        }
    }
    udev_enumerate_unref(enumerate);
    udev_unref(context);
    return result;
}

// Opens the whole node; the collection part of the path is dropped, so two collections of one node
// give two independent handles on it. On failure the handle is the default one, and leaving the
// function destroys the node, which closes what was opened.
HidHandle HidrawBackend::Open(const std::string& path) {
    auto node = std::make_shared<Node>();
    node->devnode = NodeOfPath(path);
    node->fd = OpenNode(node->devnode);
    if (node->fd < 0)
        return {};
    node->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (node->wake < 0)
        return {};
    // Taken only for the table, so a slow open does not hold up calls on other handles.
    std::lock_guard lock(m_mutex);
    const HidHandle handle{m_nextHandle++};
    m_handles.emplace(handle.value, std::move(node));
    return handle;
}

// Closing an unknown or already closed handle does nothing. The entry leaves the table first, so
// new calls no longer find it, and only then are waiting readers woken.
void HidrawBackend::Close(HidHandle handle) {
    std::shared_ptr<Node> node;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_handles.find(handle.value);
        if (it == m_handles.end())
            return;
        node = std::move(it->second);
        m_handles.erase(it);
    }
    node->Wake(); // a read blocked on this node returns; the descriptor closes with the last user
}

// The returned reference keeps the node and its descriptor alive for the whole call, even if Close
// runs meanwhile; callers must hold it until they are done with the descriptor.
std::shared_ptr<HidrawBackend::Node> HidrawBackend::Find(HidHandle handle) {
    std::lock_guard lock(m_mutex);
    auto it = m_handles.find(handle.value);
    return it == m_handles.end() ? nullptr : it->second;
}

// The errno a feature call on this node gets before it reaches the kernel, or 0 when it may go on.
int HidrawBackend::FeatureCallRefusal(const Node* node, size_t length) {
    // This test must stay first, as the next one reads the node.
    if (!node)
        return EBADF; // closed by the owner thread
    if (node->gone)
        return ENODEV; // udev reported its removal
    return length == 0 ? EINVAL : 0;
}

HidResult HidrawBackend::SetFeature(HidHandle handle, std::span<const uint8_t> report) {
    const std::shared_ptr<Node> node = Find(handle);
    if (const int refusal = FeatureCallRefusal(node.get(), report.size()))
        return HidResult::Failed(kSetFeatureCall, refusal);
    std::vector<uint8_t> copy(report.begin(), report.end()); // the ioctl takes a writable buffer
    // The length is part of the request code, so it has to be the size of the very buffer passed
    // along.
    if (::ioctl(node->fd, HIDIOCSFEATURE(copy.size()), copy.data()) < 0)
        return HidResult::Failed(kSetFeatureCall, errno);
    return {};
}

HidResult HidrawBackend::GetFeature(HidHandle handle, std::span<uint8_t> report) {
    const std::shared_ptr<Node> node = Find(handle);
    if (const int refusal = FeatureCallRefusal(node.get(), report.size()))
        return HidResult::Failed(kGetFeatureCall, refusal);
    // The buffer is read as well as written: its first byte names the wanted report and must be
    // set by the caller.
    if (::ioctl(node->fd, HIDIOCGFEATURE(report.size()), report.data()) < 0)
        return HidResult::Failed(kGetFeatureCall, errno);
    return {};
}

// Returns one report, or tells why there is none. A timeout of 0 only looks, a negative one waits
// until a report, Close or removal, and a positive one waits at most that long. A closed handle
// and a lost device both give Failed.
HidReadResult HidrawBackend::ReadInput(HidHandle handle, std::span<uint8_t> buffer,
                                       std::chrono::milliseconds timeout) {
    const std::shared_ptr<Node> node = Find(handle);
    if (!node || node->gone)
        return {HidReadStatus::Failed, 0};
    // The node is non-blocking: a waiting report is taken at once, and poll is needed only when the
    // queue is empty. One read hands over one report.
    ssize_t n = ::read(node->fd, buffer.data(), buffer.size());
    if (n >= 0)
        return {HidReadStatus::Report, static_cast<size_t>(n)};
    // An empty queue or an interrupted read is no fault; both go on to the wait below.
    if (errno != EAGAIN && errno != EINTR)
        return {HidReadStatus::Failed, 0}; // the device was unplugged
    if (timeout.count() == 0)
        return {HidReadStatus::Timeout, 0};
    // Close and the udev removal write the wake-up descriptor, so a wait without a limit still ends.
    pollfd fds[2] = {{node->fd, POLLIN, 0}, {node->wake, POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeout.count() < 0 ? -1 : static_cast<int>(timeout.count()));
    // A signal ends the wait early as Timeout, so callers must not take Timeout as proof that the
    // full time has passed.
    if (ready < 0)
        return {errno == EINTR ? HidReadStatus::Timeout : HidReadStatus::Failed, 0};
    // Tested before the device's own events, so a closed handle gives Failed even if a report
    // arrived at the same moment.
    if (node->gone || fds[1].revents)
        return {HidReadStatus::Failed, 0};
    if (ready == 0)
        return {HidReadStatus::Timeout, 0};
    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
        return {HidReadStatus::Failed, 0}; // the device was unplugged
    n = ::read(node->fd, buffer.data(), buffer.size());
    // Another reader of the same handle may have taken the report between poll and this read; that
    // counts as Timeout, not as a lost device.
    if (n < 0)
        return {errno == EAGAIN || errno == EINTR ? HidReadStatus::Timeout : HidReadStatus::Failed, 0};
    return {HidReadStatus::Report, static_cast<size_t>(n)};
}

// Replaces the earlier listener; an empty function stops the calls. An event already being
// delivered still goes to the copy DispatchHotplug took.
void HidrawBackend::SetHotplugListener(std::function<void(const HidHotplugEvent&)> listener) {
    std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
}

// The owner waits for this descriptor to become readable and then calls DispatchHotplug; -1 means
// there is nothing to wait for.
int HidrawBackend::HotplugFd() const {
    return m_monitor ? udev_monitor_get_fd(m_monitor) : -1;
}

void HidrawBackend::MarkNodeGone(const std::string& devnode) {
    std::lock_guard lock(m_mutex);
    // A node can be open under several handles, so the loop does not stop at the first match. The
    // entries stay until Close, and calls on them meet ENODEV rather than EBADF.
    for (auto& [handle, node] : m_handles)
        if (node->devnode == devnode)
            node->Wake();
}

// Decides whether an event concerns the vendor and keeps m_vendorNodes up to date. At removal the
// hid parent may no longer be readable, so a node remembered from Enumerate or its arrival counts
// even without an identity.
bool HidrawBackend::OfInterest(udev_device* hidraw, const std::string& devnode, bool removed) {
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(hidraw, "hid", nullptr);
    const Identity id = IdentityFromHidId(hid ? udev_device_get_property_value(hid, "HID_ID") : nullptr);
    std::lock_guard lock(m_mutex);
    if (removed) {
        // Erased in any case: if /dev/hidraw3 is later given to a keyboard, its removal must not
        // pass for the mouse's.
        const bool known = m_vendorNodes.erase(devnode) > 0;
        return known || (id.known && id.vendorId == m_vendor);
    }
    if (id.known && id.vendorId == m_vendor) {
        m_vendorNodes.insert(devnode);
        return true;
    }
    m_vendorNodes.erase(devnode); // the node name now belongs to another device
    return false;
}

void HidrawBackend::DispatchHotplug() {
    if (!m_monitor)
        return;
    // Takes all waiting events in one call, since one wake-up of the owner can stand for several.
    while (udev_device* device = udev_monitor_receive_device(m_monitor)) {
        // Releases the device at the end of each round, including those left early by continue.
        UdevDeviceRef ref{device};
        const char* action = udev_device_get_action(device);
        const char* devnode = udev_device_get_devnode(device);
        if (!action || !devnode)
            continue;
        HidHotplugEvent event;
        event.path = devnode;
        if (std::strcmp(action, "add") == 0) {
            event.kind = HidHotplugEvent::Kind::Arrived;
        } else if (std::strcmp(action, "remove") == 0) {
            event.kind = HidHotplugEvent::Kind::Removed;
            MarkNodeGone(event.path); // a removed node may never report a hang-up to poll
        } else {
            continue;
        }
        // Every keyboard or headset plugged in would otherwise cost the owner a full scan.
        if (!OfInterest(device, event.path, event.kind == HidHotplugEvent::Kind::Removed))
            continue;
        // The listener is copied under the lock and called after it is released, so it may itself
        // call Enumerate, Open or Close, which take the same lock.
        std::function<void(const HidHotplugEvent&)> listener;
        {
            std::lock_guard lock(m_mutex);
            listener = m_listener;
        }
        if (listener)
            listener(event);
    }
}

// Tries each of the vendor's nodes once and notes the result. It opens them again because
// Enumerate falls back to sysfs silently and does not tell whether a node could be opened.
std::vector<HidrawNodeAccess> HidrawBackend::AccessReport() {
    std::vector<HidrawNodeAccess> report;
    std::vector<std::string> seen;
    for (const HidInterfaceInfo& info : Enumerate()) {
        if (info.vendorId != m_vendor)
            continue;
        const std::string devnode = NodeOfPath(info.path);
        // Enumerate gives an entry per collection, so one node can appear several times.
        if (std::find(seen.begin(), seen.end(), devnode) != seen.end())
            continue;
        seen.push_back(devnode);
        HidrawNodeAccess access;
        access.devnode = devnode;
        access.vendorId = info.vendorId;
        access.productId = info.productId;
        const int fd = OpenNode(devnode);
        access.accessible = fd >= 0;
        // Read straight after the open, before another call can change errno; a node that opened
        // gets 0.
        access.error = fd >= 0 ? 0 : errno;
        if (fd >= 0)
            ::close(fd);
        report.push_back(access);
    }
    return report;
}
