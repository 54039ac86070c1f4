/*
 * Finds the mouse's HID interfaces and turns plug events into open command channels, running input
 * readers and the state the host shows. Hotplug events go through the owner post to OnArrival or
 * OnRemoval, which decide whether ScanDevices runs. A scan probes interface indices into one
 * record per connection kind, then starts readers and opens or closes channels from those records.
 * The previousPresent field carries one scan's result into the next, which is how newly appeared
 * and vanished kinds are told apart. Input reports come back from the readers and go on to the
 * monitor together with the current presence.
 */
#include "device/device_discovery.h"

#include "device/device_link.h"
#include "device/report_tables.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>

namespace {

// The order in which a scan takes care of the kinds.
constexpr std::array<ConnectionKind, kConnectionKinds> kScanOrder{
    ConnectionKind::Wired, ConnectionKind::Receiver, ConnectionKind::Ble};

constexpr const char* kUdevRuleFile = "70-korvex-mouse.rules";

// Each path is cut at its first '#', so "/dev/hidraw3#0" and "/dev/hidraw3#1" both become
// "/dev/hidraw3" and are named once; a path without '#' is used whole.
QString DefaultAccessAdvice(const std::vector<std::string>& paths) {
    QStringList nodes;
    for (const std::string& path : paths)
        nodes << QString::fromStdString(path.substr(0, path.find('#')));
    nodes.removeDuplicates();
    return QStringLiteral("The mouse is connected, but this user may not open %1. Install the udev rule %2 "
                          "into /etc/udev/rules.d/, then run: sudo udevadm control --reload && sudo "
                          "udevadm trigger")
        .arg(nodes.join(QStringLiteral(", ")), QString::fromLatin1(kUdevRuleFile));
}

} // namespace

DeviceDiscovery::DeviceDiscovery(HidBackend& backend, DeviceLink& link, DeviceMonitor& monitor,
                                 DiscoveryHost& host, Timer& rescanTimer, OwnerPost post,
                                 AccessAdvisor* advisor)
    : m_backend(backend), m_link(link), m_monitor(monitor), m_host(host), m_rescanTimer(rescanTimer),
      m_post(std::move(post)), m_advisor(advisor), m_readers(backend, *this, m_post),
      m_vidText(QString::asprintf("%.4x", kMouseVendorId)) {}

// The order matters: first no new events, then events already posted find a null pointer and do
// nothing, and only then are the readers and channels taken down.
DeviceDiscovery::~DeviceDiscovery() {
    m_backend.SetHotplugListener({});
    *m_alive = nullptr;
    Shutdown();
}

void DeviceDiscovery::RegisterDeviceNotifications() {
    // The listener captures the post and a weak pointer instead of this, because a posted event
    // may run after the object is gone.
    m_backend.SetHotplugListener(
        [post = m_post, alive = std::weak_ptr<DeviceDiscovery*>(m_alive)](const HidHotplugEvent& event) {
            post([alive, kind = event.kind] {
                const auto self = alive.lock();
                if (!self || !*self)
                    return;
                if (kind == HidHotplugEvent::Kind::Arrived)
                    (*self)->OnArrival();
                else
                    (*self)->OnRemoval();
            });
        });
    for (const auto& info : kConnectionKindTable)
        m_link.CloseChannel(info.kind);
    // Start-up counts as lost until OnArrival sees a kind present and clears the flag.
    m_bDeviceLost = true;
}

KindPresence DeviceDiscovery::Presence() const {
    return {Present(ConnectionKind::Wired), Present(ConnectionKind::Ble), Present(ConnectionKind::Receiver)};
}

// Rebuilds the presence of all kinds from scratch. The host display and the vanished check both
// need previousPresent from the last scan, so it is overwritten only after ShowPresentDevice and
// bleVanished have used it.
void DeviceDiscovery::ScanDevices() {
    m_bAnyPresent = false;
    for (KindScanRecord& record : m_records)
        record.present = false;
    m_inaccessible.clear();

    for (int index = 0; index < kMaxInterfaces; ++index)
        ProbeInterface(index);
    m_bAnyPresent = std::any_of(m_records.begin(), m_records.end(), [](const auto& r) { return r.present; });

    for (ConnectionKind kind : kScanOrder) {
        if (Present(kind)) {
            StartReader(kind);
            // A channel that is already open is left alone, so a rescan does not interrupt it.
            if (!m_link.Channel(kind))
                OpenCommandChannel(kind);
        } else {
            m_link.CloseChannel(kind);
            RecordOf(kind).commandPath.clear();
        }
    }

    if (m_bAnyPresent)
        ShowPresentDevice();
    else
        m_host.SetStatusIcon(std::nullopt);

    const bool bleVanished = RecordOf(ConnectionKind::Ble).previousPresent && !Present(ConnectionKind::Ble);
    for (KindScanRecord& record : m_records)
        record.previousPresent = record.present;
    // When Bluetooth LE goes away, a second scan follows after kRescanDelay. Clearing the
    // receiver's previousPresent makes that scan request the status again if the receiver is then
    // the kind shown.
    if (bleVanished) {
        m_rescanTimer.StartOnce(kRescanDelay, [this] {
            m_rescanTimer.Stop();
            RecordOf(ConnectionKind::Receiver).previousPresent = false; // counts as newly appeared
            ScanDevices();
        });
    }
    ReportAccessProblems();
}

void DeviceDiscovery::ShowPresentDevice() {
    m_monitor.StartBatteryDisplay();
    const ConnectionKind shown = Present(ConnectionKind::Wired) ? ConnectionKind::Wired
                                 : Present(ConnectionKind::Ble) ? ConnectionKind::Ble
                                                                : ConnectionKind::Receiver;
    m_host.SetStatusIcon(shown);
    // The status is requested only when the shown kind was absent in the last scan, so repeated
    // scans of an unchanged setup do not ask again.
    if (!Record(shown).previousPresent)
        m_monitor.RequestStatus();
    if (shown == ConnectionKind::Receiver)
        if (const auto buttons = ReceiverRateButtons(m_monitor.State().m_rateClass))
            m_host.EnableReportRateButtons(*buttons);
    m_monitor.StartPresenceCheck(DeviceMonitor::kPresenceAfterScan);
}

// Sorts one interface into the record of its kind. An index past the end of the list is ignored,
// which lets ScanDevices loop to a fixed limit.
void DeviceDiscovery::ProbeInterface(int index) {
    // A fresh list for every index, as the interfaces may come and go during a scan.
    const std::vector<HidInterfaceInfo> list = m_backend.Enumerate();
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return;
    const HidInterfaceInfo& info = list[static_cast<size_t>(index)];
    // The vendor id must match both as a number and as text in the path: 0x04F3 is searched for as
    // "04f3", four lowercase hex digits.
    if (info.path.find(m_vidText.toStdString()) == std::string::npos || info.vendorId != kMouseVendorId)
        return;
    const auto kind = KindOfProductId(info.productId);
    if (!kind)
        return;
    // The report length decides first: an interface with 32-byte input reports is the input one
    // whatever its usage page, and the usage page is checked only for the rest.
    const bool input = info.inputReportLength == kInputReportLength;
    const bool command = !input && info.usagePage == kCommandUsagePage;
    if (!input && !command)
        return;

    // The probe only checks that the interface opens; it never keeps a handle.
    const HidHandle handle = m_backend.Open(info.path);
    if (!handle) {
        m_inaccessible.push_back(info.path);
        return;
    }
    m_backend.Close(handle);

    KindScanRecord& record = RecordOf(*kind);
    if (input) {
        record.inputIndex = index;
        record.inputPath = info.path;
        record.inputLength = info.inputReportLength;
    } else {
        // Only the command interface sets present, so a kind whose input interface alone opens
        // still counts as absent.
        record.commandIndex = index;
        record.commandPath = info.path;
        record.present = true;
        if (*kind == ConnectionKind::Wired)
            m_wiredVersion = info.version;
    }
}

// Opens by the index stored during the probe. The vendor and product are compared after opening,
// and a channel that turns out to belong to another device is closed again.
void DeviceDiscovery::OpenCommandChannel(ConnectionKind kind) {
    const std::vector<HidInterfaceInfo> list = m_backend.Enumerate();
    const int index = Record(kind).commandIndex;
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return;
    const HidInterfaceInfo& info = list[static_cast<size_t>(index)];
    if (!m_link.OpenChannel(kind, info.path))
        return;
    // The list may have changed since the probe: the interface must still be this kind's.
    if (info.vendorId != kMouseVendorId || info.productId != InfoOf(kind).productId)
        m_link.CloseChannel(kind);
}

HidHandle DeviceDiscovery::OpenCheckedInterface(int index, ConnectionKind kind, std::string* path) {
    const std::vector<HidInterfaceInfo> list = m_backend.Enumerate();
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return {};
    const HidInterfaceInfo& info = list[static_cast<size_t>(index)];
    if (info.vendorId != kMouseVendorId || info.productId != InfoOf(kind).productId)
        return {};
    if (path)
        *path = info.path;
    return m_backend.Open(info.path);
}

// Does nothing while a reader for the kind runs. A failed open leaves the generation unchanged,
// and the next scan that finds the kind present tries again.
void DeviceDiscovery::StartReader(ConnectionKind kind) {
    if (m_readers.Running(kind))
        return;
    const KindScanRecord& record = Record(kind);
    const HidHandle handle = OpenCheckedInterface(record.inputIndex, kind, nullptr);
    if (!handle)
        return;
    m_readers.Start(kind, handle, record.inputLength, ++m_readerGeneration[Index(kind)]);
}

void DeviceDiscovery::OnInputReport(ConnectionKind kind, const InputReport& report) {
    m_monitor.OnInputReport(kind, report, Presence());
}

// A late end notice must not wipe the path of a newer reader: if reader 1 reports its end after
// reader 2 has started, 1 differs from the current generation 2 and is ignored.
void DeviceDiscovery::OnReaderEnded(ConnectionKind kind, uint64_t generation) {
    if (generation == m_readerGeneration[Index(kind)])
        RecordOf(kind).inputPath.clear();
}

void DeviceDiscovery::OnArrival() {
    const bool allPresent =
        std::all_of(m_records.begin(), m_records.end(), [](const auto& r) { return r.present; });
    // With every kind already present a scan could find nothing new, so it is skipped.
    if (!allPresent)
        ScanDevices();
    if (m_bAnyPresent && m_bDeviceLost) {
        m_bDeviceLost = false;
        m_host.Refresh();
    }
    m_host.Refresh();
}

// Any HID removal may lead here, so the scan decides whether the mouse is really gone; the program
// quits only when no kind is left and no firmware update is running.
void DeviceDiscovery::OnRemoval() {
    if (!m_bAnyPresent)
        return;
    ScanDevices();
    if (m_bAnyPresent)
        return;
    if (!m_bFirmwareUpdating) {
        m_bDeviceLost = true;
        m_monitor.SetWindowActive(false);
        m_host.HideWindow();
        m_host.CloseSubDialogs();
        m_host.QuitProgram();
    }
    // A firmware update suppresses exactly one exit.
    m_bFirmwareUpdating = false;
}

void DeviceDiscovery::Shutdown() {
    // The timer stops first, so that a pending rescan cannot reopen what is closed below.
    m_rescanTimer.Stop();
    m_readers.StopAll();
    for (const auto& info : kConnectionKindTable)
        m_link.CloseChannel(info.kind);
}

void DeviceDiscovery::ReportAccessProblems() {
    // Sorting makes the comparison independent of enumeration order, so the same set of paths is
    // reported once. An empty set is remembered too, so a problem that clears and later returns is
    // shown again.
    std::sort(m_inaccessible.begin(), m_inaccessible.end());
    if (m_inaccessible == m_reportedInaccessible)
        return;
    m_reportedInaccessible = m_inaccessible;
    if (m_inaccessible.empty())
        return;
    const QString message =
        m_advisor ? m_advisor->Advice(m_inaccessible) : DefaultAccessAdvice(m_inaccessible);
    qWarning().noquote() << message;
    m_host.ShowAccessProblem(message);
}
