#pragma once

#include "device/discovery/connection_kind.h"
#include "device/discovery/device_monitor.h"
#include "device/roles/change_hub.h"
#include "device/roles/window_roles.h"
#include "device/transport/hid_backend.h"
#include "device/transport/input_reader.h"
#include "device/transport/owner_post.h"
#include "timing/lifetime_token.h"
#include "timing/timer.h"

#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DeviceLink;

// What a scan recorded for one connection kind.
struct KindScanRecord {
    bool present = false;         // a command interface of this kind was found
    bool previousPresent = false; // the previous scan's present flag
    int commandIndex = -1;        // enumeration index of the command interface
    std::string commandPath;
    int inputIndex = -1; // enumeration index of the input interface
    std::string inputPath;
    uint16_t inputLength = 0;
    // The command path the open channel was opened with; a scan that records another path reopens.
    std::string channelPath;
    // A scan found the kind while its old reader was still ending: the reader's end starts a new one.
    bool readerWanted = false;
};

// Explains why interfaces of the mouse could not be opened: which node and which rule to install.
class AccessAdvisor {
public:
    virtual ~AccessAdvisor() = default;
    // paths: interface paths of the mouse whose open failed.
    virtual QString Advice(const std::vector<std::string>& paths) = 0;
};

// Finds the mouse's interfaces on its three connections, keeps the command channels of the device
// link in line with what is present, starts the input readers and handles arrivals and removals.
// Owner thread only; hotplug events and reports of other threads come in through the owner post.
class DeviceDiscovery : private InputReportSink {
public:
    static constexpr int kMaxInterfaces = 150; // interfaces one scan examines
    // The delay of the forced rescan, window timer 120.
    static constexpr std::chrono::milliseconds kRescanDelay{300};

    DeviceDiscovery(HidBackend& backend, DeviceLink& link, DeviceMonitor& monitor, DeviceStatus& status,
                    WindowPresence& presence, UserNotices& notices, ChangeHub& changes,
                    DeviceCapabilities& capabilities, Timer& rescanTimer, OwnerPost post,
                    AccessAdvisor* advisor = nullptr);
    ~DeviceDiscovery() override;
    DeviceDiscovery(const DeviceDiscovery&) = delete;
    DeviceDiscovery& operator=(const DeviceDiscovery&) = delete;

    // Once at start-up, before the first scan: listens for arrivals and removals; no channel open,
    // no reader running, the device counts as lost.
    void RegisterDeviceNotifications();
    // One listing of the HID interfaces per scan; every index is probed on that list.
    void ScanDevices();
    void ProbeInterface(const std::vector<HidInterfaceInfo>& list, int index);
    // Opens the kind's recorded command interface, taken from a fresh listing.
    void OpenCommandChannel(ConnectionKind kind);

    void OnArrival();
    // removed: the path the backend named, a device node or one interface.
    void OnRemoval(const std::string& removed);
    // A firmware update keeps the program alive through exactly one loss of the last device.
    void SetFirmwareUpdating(bool updating) { m_bFirmwareUpdating = updating; }
    // Called after a scan opened a command channel anew (a mouse plugged in or back).
    void SetChannelOpenedListener(std::function<void(ConnectionKind)> listener) {
        m_onChannelOpened = std::move(listener);
    }
    // Closes the command channels and ends the readers (window destruction).
    void Shutdown();

    const KindScanRecord& Record(ConnectionKind kind) const { return m_records[Index(kind)]; }
    bool Present(ConnectionKind kind) const { return Record(kind).present; }
    bool AnyPresent() const { return m_bAnyPresent; }
    KindPresence Presence() const;
    bool DeviceLost() const { return m_bDeviceLost; }
    bool FirmwareUpdating() const { return m_bFirmwareUpdating; }
    uint16_t WiredVersion() const { return m_wiredVersion; }
    const QString& VidText() const { return m_vidText; }
    bool ReaderRunning(ConnectionKind kind) const { return m_readers.Running(kind); }

private:
    static size_t Index(ConnectionKind kind) { return static_cast<size_t>(kind); }
    KindScanRecord& RecordOf(ConnectionKind kind) { return m_records[Index(kind)]; }

    // Opens the interface at index of list when it is the kind's; none otherwise.
    HidHandle OpenCheckedInterface(const std::vector<HidInterfaceInfo>& list, int index, ConnectionKind kind);
    void OpenCommandChannel(ConnectionKind kind, const std::vector<HidInterfaceInfo>& list);
    // Whether the kind's open channel still leads to the interface the scan recorded.
    bool ChannelCurrent(ConnectionKind kind) const;
    void StartReader(ConnectionKind kind, const std::vector<HidInterfaceInfo>& list);
    void ShowPresentDevice();
    // The connection the status shows, announced when it changed.
    void ShowLink(std::optional<ConnectionKind> kind);
    void ReportAccessProblems();

    void OnInputReport(ConnectionKind kind, const InputReport& report) override;
    void OnReaderEnded(ConnectionKind kind, uint64_t generation) override;

    HidBackend& m_backend;
    DeviceLink& m_link;
    DeviceMonitor& m_monitor;
    DeviceStatus& m_status;
    WindowPresence& m_presence;
    UserNotices& m_notices;
    ChangeHub& m_changes;
    DeviceCapabilities& m_capabilities;
    Timer& m_rescanTimer;
    OwnerPost m_post;
    AccessAdvisor* m_advisor;
    InputReaders m_readers;

    std::array<KindScanRecord, kConnectionKinds> m_records;
    std::array<uint64_t, kConnectionKinds> m_readerGeneration{};
    bool m_bAnyPresent = false;
    bool m_bDeviceLost = false;
    bool m_bFirmwareUpdating = false;
    std::function<void(ConnectionKind)> m_onChannelOpened;
    uint16_t m_wiredVersion = 0;
    const QString m_vidText;

    // Interfaces of the mouse this scan could not open, and those already reported.
    std::vector<std::string> m_inaccessible;
    std::vector<std::string> m_reportedInaccessible;
    // Hotplug events posted after this object is gone find it expired.
    LifetimeToken m_alive;
};
