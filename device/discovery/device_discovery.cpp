#include "device/discovery/device_discovery.h"

#include "device/commands/report_tables.h"
#include "device/transport/device_link.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>

namespace {

// The order in which a scan takes care of the kinds.
constexpr std::array<ConnectionKind, kConnectionKinds> kScanOrder{
    ConnectionKind::Wired, ConnectionKind::Receiver, ConnectionKind::Ble};

constexpr const char* kUdevRuleFile = "70-korvex-mouse.rules";

// Several interfaces of one node collapse into one entry: "node#0" and "node#1" both give "node".
// A path without '#' is kept whole, because find() then returns npos and substr() takes
// everything.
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

// Whether an interface path belongs to what a removal named: the interface itself, or the device
// node whose interfaces are "node#...".
bool BelongsToRemoved(const std::string& interfacePath, const std::string& removed) {
    if (removed.empty() || !interfacePath.starts_with(removed))
        return false;
    // The character after the prefix decides. With "hidraw1" removed, "hidraw1#0" matches, but
    // "hidraw12#0" does not, since '2' follows the prefix; a bare prefix test would close the
    // wrong mouse's channel.
    return interfacePath.size() == removed.size() || interfacePath[removed.size()] == '#';
}

} // namespace

DeviceDiscovery::DeviceDiscovery(HidBackend& backend, DeviceLink& link, DeviceMonitor& monitor,
                                 DeviceStatus& status, WindowPresence& presence, UserNotices& notices,
                                 ChangeHub& changes, DeviceCapabilities& capabilities, Timer& rescanTimer,
                                 OwnerPost post, AccessAdvisor* advisor)
    : m_backend(backend), m_link(link), m_monitor(monitor), m_status(status), m_presence(presence),
      m_notices(notices), m_changes(changes), m_capabilities(capabilities), m_rescanTimer(rescanTimer),
      m_post(std::move(post)), m_advisor(advisor), m_readers(backend, *this, m_post),
      m_vidText(QString::asprintf("%.4x", kMouseVendorId)) {}

DeviceDiscovery::~DeviceDiscovery() {
    m_backend.SetHotplugListener({});
    m_alive.Revoke();
    Shutdown();
}

void DeviceDiscovery::RegisterDeviceNotifications() {
    m_backend.SetHotplugListener(
        [this, post = m_post, alive = m_alive.Watch()](const HidHotplugEvent& event) {
            post([this, alive, event] {
                if (alive.expired())
                    return;
                if (event.kind == HidHotplugEvent::Kind::Arrived)
                    OnArrival();
                else
                    OnRemoval(event.path);
            });
        });
    for (const auto& info : kConnectionKindTable)
        m_link.CloseChannel(info.kind);
    m_bDeviceLost = true;
}

KindPresence DeviceDiscovery::Presence() const {
    return {Present(ConnectionKind::Wired), Present(ConnectionKind::Ble), Present(ConnectionKind::Receiver)};
}

void DeviceDiscovery::ScanDevices() {
    m_bAnyPresent = false;
    for (KindScanRecord& record : m_records)
        record.present = false;
    m_inaccessible.clear();

    // One listing serves the whole scan: a listing reads every node's descriptor, so listing again per
    // index would cost a hundred times more and tell nothing new.
    const std::vector<HidInterfaceInfo> list = m_backend.Enumerate();
    const int probed = std::min(static_cast<int>(list.size()), kMaxInterfaces);
    for (int index = 0; index < probed; ++index)
        ProbeInterface(list, index);
    m_bAnyPresent = std::any_of(m_records.begin(), m_records.end(), [](const auto& r) { return r.present; });

    for (ConnectionKind kind : kScanOrder) {
        KindScanRecord& record = RecordOf(kind);
        if (Present(kind)) {
            StartReader(kind, list);
            if (!ChannelCurrent(kind))
                OpenCommandChannel(kind, list);
        } else {
            m_link.CloseChannel(kind);
            record.commandPath.clear();
            record.channelPath.clear();
            record.readerWanted = false;
        }
    }

    if (m_bAnyPresent)
        ShowPresentDevice();
    else
        ShowLink(std::nullopt);

    const bool bleVanished = RecordOf(ConnectionKind::Ble).previousPresent && !Present(ConnectionKind::Ble);
    for (KindScanRecord& record : m_records)
        record.previousPresent = record.present;
    if (bleVanished) {
        m_rescanTimer.StartOnce(kRescanDelay, [this] {
            m_rescanTimer.Stop();
            RecordOf(ConnectionKind::Receiver).previousPresent = false; // counts as newly appeared
            ScanDevices();
        });
    }
    ReportAccessProblems();
}

void DeviceDiscovery::ShowLink(std::optional<ConnectionKind> kind) {
    if (m_status.link == kind)
        return;
    m_status.link = kind;
    m_changes.Announce(ModelGroup::Status, ChangeSource::Mouse);
}

void DeviceDiscovery::ShowPresentDevice() {
    m_monitor.StartBatteryDisplay();
    const ConnectionKind shown = Present(ConnectionKind::Wired) ? ConnectionKind::Wired
                                 : Present(ConnectionKind::Ble) ? ConnectionKind::Ble
                                                                : ConnectionKind::Receiver;
    ShowLink(shown);
    if (!Record(shown).previousPresent)
        m_monitor.RequestStatus();
    // On the receiver, a rate class that enables particular report-rate buttons is the connection's
    // capability.
    const uint8_t rateClass = m_monitor.State().m_rateClass;
    if (shown == ConnectionKind::Receiver && ReceiverRateButtons(rateClass)) {
        m_capabilities.rateCapability = rateClass;
        m_changes.Announce(ModelGroup::Capabilities, ChangeSource::Mouse);
    }
    m_monitor.StartPresenceCheck(DeviceMonitor::kPresenceAfterScan);
}

// Records an interface under its connection kind if vendor, product and role fit and it can be
// opened. Only a command interface sets present; an input interface alone leaves the kind absent.
// If two interfaces fit the same role, the later index wins.
void DeviceDiscovery::ProbeInterface(const std::vector<HidInterfaceInfo>& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return;
    const HidInterfaceInfo& info = list[static_cast<size_t>(index)];
    if (info.path.find(m_vidText.toStdString()) == std::string::npos || info.vendorId != kMouseVendorId)
        return;
    const auto kind = KindOfProductId(info.productId);
    if (!kind)
        return;
    const bool input = info.inputReportLength == kInputReportLength;
    const bool command = !input && info.usagePage == kCommandUsagePage;
    if (!input && !command)
        return;

    // The probe only checks that the interface opens; it never keeps a handle.
    const HidHandle handle = m_backend.Open(info.path);
    // A failed open leaves the record untouched, so a kind whose command interface is not
    // accessible counts as absent. The path is kept for the notice at the end of the scan.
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
        record.commandIndex = index;
        record.commandPath = info.path;
        record.present = true;
        if (*kind == ConnectionKind::Wired)
            m_wiredVersion = info.version;
    }
}

bool DeviceDiscovery::ChannelCurrent(ConnectionKind kind) const {
    const KindScanRecord& record = Record(kind);
    return m_link.Channel(kind) && record.channelPath == record.commandPath;
}

// The recorded index dates from the last scan while this listing is new, so the index may point at
// a different interface; the overload checks vendor and product for that reason.
void DeviceDiscovery::OpenCommandChannel(ConnectionKind kind) {
    OpenCommandChannel(kind, m_backend.Enumerate());
}

void DeviceDiscovery::OpenCommandChannel(ConnectionKind kind, const std::vector<HidInterfaceInfo>& list) {
    KindScanRecord& record = RecordOf(kind);
    const int index = record.commandIndex;
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return;
    const HidInterfaceInfo& info = list[static_cast<size_t>(index)];
    // Cleared before the attempt, so after a failure ChannelCurrent returns false and the next
    // scan that finds the kind tries again.
    record.channelPath.clear();
    if (!m_link.OpenChannel(kind, info.path))
        return;
    // The list may have changed since the probe: the interface must still be this kind's.
    if (info.vendorId != kMouseVendorId || info.productId != InfoOf(kind).productId) {
        m_link.CloseChannel(kind);
        return;
    }
    record.channelPath = info.path;
    if (m_onChannelOpened)
        m_onChannelOpened(kind);
}

// Returns an empty handle for an index out of range, including the initial -1, or for an interface
// of another product.
HidHandle DeviceDiscovery::OpenCheckedInterface(const std::vector<HidInterfaceInfo>& list, int index,
                                                ConnectionKind kind) {
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return {};
    const HidInterfaceInfo& info = list[static_cast<size_t>(index)];
    if (info.vendorId != kMouseVendorId || info.productId != InfoOf(kind).productId)
        return {};
    return m_backend.Open(info.path);
}

void DeviceDiscovery::StartReader(ConnectionKind kind, const std::vector<HidInterfaceInfo>& list) {
    KindScanRecord& record = RecordOf(kind);
    if (m_readers.Running(kind)) {
        // Either it serves the kind, or it is still ending after a removal: then its end starts the
        // reader this scan wanted.
        record.readerWanted = true;
        return;
    }
    record.readerWanted = false;
    const HidHandle handle = OpenCheckedInterface(list, record.inputIndex, kind);
    if (!handle)
        return;
    // Each start takes a new generation number, the first being 1. An end notice that carries an
    // older number is thereby recognised as belonging to a reader already replaced.
    m_readers.Start(kind, handle, record.inputLength, ++m_readerGeneration[Index(kind)]);
}

void DeviceDiscovery::OnInputReport(ConnectionKind kind, const InputReport& report) {
    m_monitor.OnInputReport(kind, report, Presence());
}

void DeviceDiscovery::OnReaderEnded(ConnectionKind kind, uint64_t generation) {
    if (generation != m_readerGeneration[Index(kind)])
        return; // a newer reader runs already
    KindScanRecord& record = RecordOf(kind);
    if (record.present && record.readerWanted) {
        // A quick unplug and replug: the last scan found the kind again while this reader was ending.
        StartReader(kind, m_backend.Enumerate());
        if (m_readers.Running(kind))
            return;
    }
    // Reached when no replacement is wanted or it could not be started; the kind then has no input
    // path until a probe records one.
    record.inputPath.clear();
}

void DeviceDiscovery::OnArrival() {
    const bool allPresent =
        std::all_of(m_records.begin(), m_records.end(), [](const auto& r) { return r.present; });
    if (!allPresent)
        ScanDevices();
    // A device that was lost and is back may differ in anything; otherwise the connection changed.
    if (m_bAnyPresent && m_bDeviceLost) {
        m_bDeviceLost = false;
        m_changes.Announce(ModelGroups::All(), ChangeSource::Mouse);
        return;
    }
    m_changes.Announce(ModelGroup::Status, ChangeSource::Mouse);
}

void DeviceDiscovery::OnRemoval(const std::string& removed) {
    // A channel on the removed node is dead even when the device is back by the time this runs (the
    // backend hands over all waiting events at once): the scan opens it anew.
    for (const auto& info : kConnectionKindTable) {
        KindScanRecord& record = RecordOf(info.kind);
        if (BelongsToRemoved(record.channelPath, removed)) {
            m_link.CloseChannel(info.kind);
            record.channelPath.clear();
        }
    }
    // With nothing present before, this removal cannot be the loss of the last device, so it must
    // not reach the exit below.
    if (!m_bAnyPresent)
        return;
    ScanDevices();
    if (m_bAnyPresent)
        return;
    // During a firmware update the window stays and the device is not marked lost, so its return
    // announces just the status.
    if (!m_bFirmwareUpdating) {
        m_bDeviceLost = true;
        m_monitor.SetWindowActive(false);
        m_presence.HideWindow();
        m_presence.CloseSubDialogs();
        m_presence.QuitProgram();
    }
    // A firmware update suppresses exactly one exit.
    m_bFirmwareUpdating = false;
}

void DeviceDiscovery::Shutdown() {
    // The rescan callback holds a plain this pointer, so the timer must be stopped before the
    // object goes away.
    m_rescanTimer.Stop();
    m_readers.StopAll();
    for (const auto& info : kConnectionKindTable) {
        m_link.CloseChannel(info.kind);
        RecordOf(info.kind).channelPath.clear();
    }
}

void DeviceDiscovery::ReportAccessProblems() {
    std::sort(m_inaccessible.begin(), m_inaccessible.end());
    if (m_inaccessible == m_reportedInaccessible)
        return;
    m_reportedInaccessible = m_inaccessible;
    if (m_inaccessible.empty())
        return;
    const QString message =
        m_advisor ? m_advisor->Advice(m_inaccessible) : DefaultAccessAdvice(m_inaccessible);
    // The advisor says nothing when the nodes went away (or opened) since the scan: a mouse unplugged
    // while it was being scanned is no access problem.
    if (message.isEmpty())
        return;
    qWarning().noquote() << message;
    m_notices.ShowAccessProblem(message);
}
