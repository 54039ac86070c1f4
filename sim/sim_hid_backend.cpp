/*
 * Simulates in memory a HID backend with one mouse behind three connections. A host enumerates,
 * opens a path and exchanges feature reports on the command interface: a set applies the packet
 * and leaves a reply pending, and a later get answers it, with the connection's faults shaping the
 * result. Changes of the mouse queue input reports on the open input handles, where ReadInput
 * waits for them. One mutex guards the shared state; hotplug events are collected under it and
 * delivered after it is released. A flash restart drops the cable until AdvanceTime finds its
 * return due.
 */
#include "sim/sim_hid_backend.h"

#include "firmware/sample_images.h"

#include <algorithm>
#include <cerrno>

namespace {

constexpr uint16_t kSimVendorId = 0x04F3;
constexpr uint8_t kSimPairReportId = 0xBC;

// The simulated devices: product id and trace name per kind, in ConnectionKind order.
struct SimDevice {
    uint16_t productId;
    const char* name;
    const char* pathStem;
};
constexpr SimDevice kSimDevices[kConnectionKinds] = {
    {0x026E, "wired", "/sim/hid/04f3:026e"},
    {0x026D, "ble", "/sim/hid/04f3:026d"},
    {0x026F, "receiver", "/sim/hid/04f3:026f"},
};

// Per interface: path suffix, usage page, input report length.
struct SimInterface {
    const char* suffix;
    uint16_t usagePage;
    uint16_t inputReportLength;
};
// The input interface carries the command usage page as well: only its input report length tells it
// apart, as on the real mouse.
constexpr SimInterface kSimInterfaces[] = {
    {"/command", 0x000A, 0},
    {"/input", 0x000A, 32},
    {"/pointer", 0x0001, 8},
};

constexpr uint16_t kSimVersion = 0x0100;
constexpr uint8_t kRateCycle[] = {0x08, 0x04, 0x02, 0x01};
constexpr uint8_t kBleRateClass = 0x30;

const SimDevice& DeviceOf(ConnectionKind kind) {
    return kSimDevices[static_cast<size_t>(kind)];
}

std::string Hex(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0x0F]);
    }
    return text;
}

// The parts of a command packet that stay the same on a retry: all but sequence and checksum.
bool SamePacket(const SimReport& a, std::span<const uint8_t> b) {
    // Reads kSimReportSize bytes of b, so the caller checks the length first, as TakeSet does.
    for (size_t i = 0; i < kSimReportSize; ++i)
        if (i != 2 && i != 4 && a[i] != b[i])
            return false;
    return true;
}

} // namespace

// The application the simulated mouse leaves the factory with: an older sample, so that the carried
// sample image is an update for it.
constexpr uint16_t kSimFactoryApplicationVersion = 0x0101;

SimHidBackend::SimHidBackend() {
    // Both images are in place before the boot, which starts the mouse from them.
    m_flash.Program(0, SampleBaseImage());
    m_flash.Program(SimFlash::kAppAddress, SampleApplicationImage(kSimFactoryApplicationVersion));
    m_flash.Boot();
}

SimHidBackend::~SimHidBackend() = default;

std::string SimHidBackend::CommandPath(ConnectionKind kind) {
    return std::string(DeviceOf(kind).pathStem) + kSimInterfaces[0].suffix;
}

std::string SimHidBackend::InputPath(ConnectionKind kind) {
    return std::string(DeviceOf(kind).pathStem) + kSimInterfaces[1].suffix;
}

uint16_t SimHidBackend::ProductId(ConnectionKind kind) {
    return DeviceOf(kind).productId;
}

// Must be called without m_mutex held. The listener is copied under the lock and called outside
// it, so it may open or enumerate devices from within the event.
void SimHidBackend::Notify(const Events& events) {
    std::function<void(const HidHotplugEvent&)> listener;
    {
        std::lock_guard lock(m_mutex);
        listener = m_hotplug;
    }
    if (listener)
        for (const auto& event : events)
            listener(event);
}

void SimHidBackend::Connect(ConnectionKind kind) {
    Events events;
    {
        std::lock_guard lock(m_mutex);
        Connection& c = Conn(kind);
        if (c.connected)
            return;
        // Starts the connection afresh, which also clears its faults and counters: faults set
        // before a Connect are lost. The wired connection goes through here after a flash restart
        // too, while flash faults stay, as they belong to m_flash.
        c = Connection{};
        c.connected = true;
        for (const auto& iface : kSimInterfaces)
            events.push_back(
                {HidHotplugEvent::Kind::Arrived, DeviceOf(kind).pathStem + std::string(iface.suffix)});
    }
    Notify(events);
}

void SimHidBackend::Disconnect(ConnectionKind kind) {
    Events events;
    {
        std::lock_guard lock(m_mutex);
        DisconnectLocked(kind, events);
    }
    // Wakes readers blocked in ReadInput; they find their handle gone and return Failed instead of
    // waiting on.
    m_inputArrived.notify_all();
    Notify(events);
}

// The caller holds m_mutex. The Removed events are only collected here; after unlocking, the
// caller has to wake the readers and pass the events to Notify. A connection already down adds
// none.
void SimHidBackend::DisconnectLocked(ConnectionKind kind, Events& events) {
    Connection& c = Conn(kind);
    if (!c.connected)
        return;
    c.connected = false;
    c.replyPending = false;
    // Handles die with the connection, so a later feature call on one fails with ENODEV even after
    // the connection is back; the host has to open the path again.
    std::erase_if(m_handles, [kind](const auto& entry) { return entry.second.kind == kind; });
    for (const auto& iface : kSimInterfaces)
        events.push_back(
            {HidHotplugEvent::Kind::Removed, DeviceOf(kind).pathStem + std::string(iface.suffix)});
}

bool SimHidBackend::IsConnected(ConnectionKind kind) const {
    std::lock_guard lock(m_mutex);
    return Conn(kind).connected;
}

void SimHidBackend::SetFaults(ConnectionKind kind, const SimFaults& faults) {
    std::lock_guard lock(m_mutex);
    Connection& c = Conn(kind);
    c.faults = faults;
    // Counting starts over, so disconnectAfterGets and ackOnTry are measured from this call.
    c.gets = 0;
    c.replyPending = false;
    c.triesOfPacket = 0;
}

SimMouseState SimHidBackend::State() const {
    std::lock_guard lock(m_mutex);
    return m_mouse.state;
}

int SimHidBackend::RejectedPackets() const {
    std::lock_guard lock(m_mutex);
    return m_mouse.rejectedPackets;
}

std::string SimHidBackend::LastRejection() const {
    std::lock_guard lock(m_mutex);
    return m_mouse.lastRejection;
}

int SimHidBackend::PairRequests() const {
    std::lock_guard lock(m_mutex);
    return m_pairRequests;
}

std::vector<std::string> SimHidBackend::Trace() const {
    std::lock_guard lock(m_mutex);
    return m_trace;
}

void SimHidBackend::ClearTrace() {
    std::lock_guard lock(m_mutex);
    m_trace.clear();
}

// The sink runs with m_mutex held, from within SetFeature, so it must not call back into the
// backend.
void SimHidBackend::SetTraceSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(m_mutex);
    m_traceSink = std::move(sink);
}

void SimHidBackend::SetHotplugListener(std::function<void(const HidHotplugEvent&)> listener) {
    std::lock_guard lock(m_mutex);
    m_hotplug = std::move(listener);
}

void SimHidBackend::WriteTrace(ConnectionKind kind, std::span<const uint8_t> report,
                               const HidResult& result) {
    std::string line = std::string(DeviceOf(kind).name) + ' ' + Hex(report);
    if (const auto& error = result.Error())
        line += " failed: " + error->Text();
    // The sink comes first, because the line is moved into the trace afterwards.
    if (m_traceSink)
        m_traceSink(line);
    m_trace.push_back(std::move(line));
}

void SimHidBackend::SetClock(const Clock& clock) {
    std::lock_guard lock(m_mutex);
    // Only the address is kept, so the clock must outlive its use here. A flash restart reads it
    // to set the time of return.
    m_clock = &clock;
}

void SimHidBackend::AdvanceTime() {
    {
        std::lock_guard lock(m_mutex);
        // Testing m_wiredBackAt first means the clock is read only while a restart is pending.
        if (!m_wiredBackAt || m_clock->Now() < *m_wiredBackAt)
            return;
        // Clearing the time makes the return happen once. The flash boots before the connection
        // comes up, so a host reacting to the arrival already meets the restarted application.
        m_wiredBackAt.reset();
        m_flash.Boot();
    }
    // Outside the block above because Connect takes the mutex itself. If the cable was connected
    // by hand in the meantime, it does nothing.
    Connect(ConnectionKind::Wired);
}

void SimHidBackend::SetFlashFaults(const SimFlashFaults& faults) {
    std::lock_guard lock(m_mutex);
    m_flash.faults = faults;
}

void SimHidBackend::SetFlashUnlockValue(uint32_t value) {
    std::lock_guard lock(m_mutex);
    m_flash.unlockValue = value;
}

void SimHidBackend::ProgramFlash(uint32_t address, std::span<const uint8_t> bytes) {
    std::lock_guard lock(m_mutex);
    m_flash.Program(address, bytes);
    m_flash.Boot();
}

SimFlash SimHidBackend::Flash() const {
    std::lock_guard lock(m_mutex);
    return m_flash;
}

int SimHidBackend::Restarts() const {
    std::lock_guard lock(m_mutex);
    return m_restarts;
}

std::vector<HidInterfaceInfo> SimHidBackend::Enumerate() {
    // Lets a host that merely polls the device list see the cable return. It has to run before the
    // lock below, which it takes itself.
    AdvanceTime();
    std::lock_guard lock(m_mutex);
    std::vector<HidInterfaceInfo> list;
    for (int k = 0; k < kConnectionKinds; ++k) {
        if (!m_connections[static_cast<size_t>(k)].connected)
            continue;
        const SimDevice& device = kSimDevices[k];
        for (const auto& iface : kSimInterfaces)
            list.push_back({device.pathStem + std::string(iface.suffix), kSimVendorId, device.productId,
                            kSimVersion, iface.usagePage, iface.inputReportLength});
    }
    return list;
}

HidHandle SimHidBackend::Open(const std::string& path) {
    std::lock_guard lock(m_mutex);
    for (int k = 0; k < kConnectionKinds; ++k) {
        const auto kind = static_cast<ConnectionKind>(k);
        if (!Conn(kind).connected)
            continue;
        for (size_t i = 0; i < std::size(kSimInterfaces); ++i) {
            if (path != kSimDevices[k].pathStem + std::string(kSimInterfaces[i].suffix))
                continue;
            // Handle numbers count up and are not reused, so a stale handle cannot name an
            // interface opened later.
            const uint64_t value = m_nextHandle++;
            // The table index becomes the Role, so the order of kSimInterfaces has to match that
            // enum. The input queue starts empty: reports emitted before the open are not
            // delivered.
            m_handles.emplace(value, OpenHandle{kind, static_cast<Role>(i), {}});
            return HidHandle{value};
        }
    }
    return HidHandle{};
}

void SimHidBackend::Close(HidHandle handle) {
    {
        std::lock_guard lock(m_mutex);
        m_handles.erase(handle.value);
    }
    // A reader blocked on this handle has to wake up to notice that it is gone.
    m_inputArrived.notify_all();
}

// The caller holds m_mutex, and the pointer is good only until the handle is erased; code that
// gives up the lock, as a wait does, has to look it up again.
SimHidBackend::OpenHandle* SimHidBackend::Find(HidHandle handle) {
    const auto it = m_handles.find(handle.value);
    return it == m_handles.end() ? nullptr : &it->second;
}

bool SimHidBackend::Reaches(ConnectionKind kind) const {
    return kind != ConnectionKind::Receiver || m_mouse.state.linkedToReceiver;
}

HidResult SimHidBackend::SetFeature(HidHandle handle, std::span<const uint8_t> report) {
    HidResult result;
    Events events;
    {
        std::lock_guard lock(m_mutex);
        OpenHandle* open = Find(handle);
        if (!open)
            return HidResult::Failed(kSetFeatureCall, ENODEV); // the connection went away
        if (open->role != Role::Command || report.empty())
            return HidResult::Failed(kSetFeatureCall, EINVAL);
        const ConnectionKind kind = open->kind;
        result = TakeSet(kind, report, events);
        // Sets refused above, for a dead handle or a wrong role, leave no trace line; failures
        // from TakeSet, injected ones included, do.
        WriteTrace(kind, report, result);
    }
    if (!events.empty()) {
        m_inputArrived.notify_all();
        Notify(events);
    }
    return result;
}

HidResult SimHidBackend::TakeFirmwareSet(ConnectionKind kind, std::span<const uint8_t> report,
                                         Events& events) {
    // Flash access exists on the cable interface only.
    if (kind != ConnectionKind::Wired)
        return HidResult::Failed(kSetFeatureCall, EINVAL);
    const SimFlash::SetResult taken = m_flash.Set(report);
    if (taken.error != 0)
        return HidResult::Failed(kSetFeatureCall, taken.error);
    switch (taken.effect) {
    // The set itself still succeeds although the connection drops with it; the host notices
    // through the Removed events or ENODEV on its next call. With restartNeverReturns no return
    // time is set, so the cable stays away until Connect is called.
    case SimFlash::Effect::Restart:
        ++m_restarts;
        DisconnectLocked(kind, events);
        if (!m_flash.faults.restartNeverReturns)
            m_wiredBackAt = m_clock->Now() + kRestartTime;
        break;
    case SimFlash::Effect::Unplug:
        DisconnectLocked(kind, events);
        break;
    case SimFlash::Effect::None:
        break;
    }
    return {};
}

HidResult SimHidBackend::TakeSet(ConnectionKind kind, std::span<const uint8_t> report, Events& events) {
    Connection& c = Conn(kind);
    // An injected error comes before everything else: the packet is neither applied nor
    // remembered, and an earlier pending reply stays.
    if (c.faults.setError != 0)
        return HidResult::Failed(kSetFeatureCall, c.faults.setError);
    if (report[0] == kSimFirmwareReportId)
        return TakeFirmwareSet(kind, report, events);

    if (report[0] == kSimPairReportId) {
        if (kind != ConnectionKind::Receiver || report.size() != 8)
            return HidResult::Failed(kSetFeatureCall, EINVAL);
        // Counted even when no mouse is in reach or the link already stands.
        ++m_pairRequests;
        // A mouse in reach pairs at once; the receiver then reports the link.
        if (m_pairable && !m_mouse.state.linkedToReceiver) {
            m_mouse.state.linkedToReceiver = true;
            EmitDeviceState();
        }
        return {};
    }
    if (report[0] != kSimCommandReportId)
        return HidResult::Failed(kSetFeatureCall, EINVAL);

    // A packet counts as a retry only while the previous one is still unacknowledged. With
    // ackOnTry 3, the first set gives 1, and after two refused gets the same packet reaches 3 and
    // is acknowledged. Repeated after that, it starts at 1 again.
    if (report.size() == kSimReportSize && c.replyPending && SamePacket(c.lastPacket, report))
        ++c.triesOfPacket;
    else
        c.triesOfPacket = 1;
    if (report.size() == kSimReportSize)
        std::copy(report.begin(), report.end(), c.lastPacket.begin());
    // Set for a rejected packet as well, so that the next get can report the refusal.
    c.replyPending = true;
    // Through a receiver whose mouse is away the packet goes nowhere.
    c.accepted = Reaches(kind) && m_mouse.ApplyCommand(report);
    return {};
}

HidResult SimHidBackend::GetFeature(HidHandle handle, std::span<uint8_t> report) {
    HidResult result;
    Events events;
    {
        std::lock_guard lock(m_mutex);
        OpenHandle* open = Find(handle);
        if (!open)
            return HidResult::Failed(kGetFeatureCall, ENODEV);
        if (open->role != Role::Command || report.size() < kSimReportSize)
            return HidResult::Failed(kGetFeatureCall, EINVAL);
        const ConnectionKind kind = open->kind;
        Connection& c = Conn(kind);
        ++c.gets;
        result = AnswerGet(kind, report);
        // Checked after the answer is made: with disconnectAfterGets 2 the second get still
        // returns its report, and the third fails with ENODEV. Zero turns the fault off.
        if (c.faults.disconnectAfterGets > 0 && c.gets >= c.faults.disconnectAfterGets)
            DisconnectLocked(kind, events);
    }
    if (!events.empty()) {
        m_inputArrived.notify_all();
        Notify(events);
    }
    return result;
}

HidResult SimHidBackend::AnswerGet(ConnectionKind kind, std::span<uint8_t> report) {
    Connection& c = Conn(kind);
    const SimFaults& f = c.faults;
    if (f.getError != 0)
        return HidResult::Failed(kGetFeatureCall, f.getError);
    if (report[0] == kSimFirmwareReportId) {
        // A get on another connection is invalid, while a silent mouse or a flash without a read
        // request to answer looks like a timeout.
        if (kind != ConnectionKind::Wired || f.silent || !m_flash.Answer(report))
            return HidResult::Failed(kGetFeatureCall, kind != ConnectionKind::Wired ? EINVAL : ETIMEDOUT);
        return {};
    }
    if (report[0] != kSimStatusReportId && report[0] != kSimCommandReportId)
        return HidResult::Failed(kGetFeatureCall, EINVAL);
    // A mouse that does not answer, directly or behind its receiver, lets the transfer time out.
    if (f.silent || (report[0] == kSimCommandReportId && !Reaches(kind)))
        return HidResult::Failed(kGetFeatureCall, ETIMEDOUT);

    if (report[0] == kSimStatusReportId) {
        // The receiver answers the status report itself, so it succeeds with the mouse out of
        // reach and carries the missing link as its content.
        const bool link = kind != ConnectionKind::Receiver || m_mouse.state.linkedToReceiver;
        const SimReport status = m_mouse.StatusReport(link);
        std::fill(report.begin(), report.end(), uint8_t{0});
        std::copy(status.begin(), status.end(), report.begin());
        return {};
    }
    std::fill(report.begin(), report.end(), uint8_t{0});
    // Written again because the fill has just wiped it. Without a pending reply, the host gets
    // this id followed by zeros.
    report[0] = kSimCommandReportId;
    if (c.replyPending) {
        // The nak and ackOnTry faults only withhold the acknowledgement. The mouse has already
        // applied an accepted packet in TakeSet, and applies it again on each retry.
        const bool ack = c.accepted && !f.nak && c.triesOfPacket >= f.ackOnTry;
        // Inverting makes every byte differ from the packet sent, for example 0x21 becomes 0xDE,
        // so the reply cannot pass for an echo. Byte 1 is then set apart so that it still shows
        // the acknowledgement, or 0 for a refusal.
        if (f.foreignReply) {
            for (size_t i = 0; i < kSimReportSize; ++i)
                report[i] = static_cast<uint8_t>(~c.lastPacket[i]);
            report[1] = ack ? static_cast<uint8_t>(report[1] | 0x80) : 0;
        } else {
            std::copy(c.lastPacket.begin(), c.lastPacket.end(), report.begin());
            // An acknowledged packet is echoed with byte 1 as sent; 0 there marks a refusal.
            report[1] = ack ? c.lastPacket[1] : 0;
        }
        // A packet acknowledged is done; one refused waits for its retry.
        c.replyPending = !ack;
    }
    return {};
}

HidReadResult SimHidBackend::ReadInput(HidHandle handle, std::span<uint8_t> buffer,
                                       std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    // A vanished handle also counts as ready, otherwise a reader without a timeout would sleep on
    // after a close or disconnect.
    auto ready = [&] {
        const OpenHandle* open = Find(handle);
        return !open || !open->input.empty();
    };
    const OpenHandle* open = Find(handle);
    if (!open || open->role != Role::Input)
        return {HidReadStatus::Failed, 0};
    // A negative timeout waits without limit; zero only looks at what is already queued.
    if (timeout.count() < 0)
        m_inputArrived.wait(lock, ready);
    else if (!m_inputArrived.wait_for(lock, timeout, ready))
        return {HidReadStatus::Timeout, 0};
    // The wait gives up the lock, so the handle may have been erased since the first lookup.
    OpenHandle* current = Find(handle);
    if (!current)
        return {HidReadStatus::Failed, 0};
    const SimReport report = current->input.front();
    current->input.pop_front();
    // A buffer shorter than the report gets its beginning only; the rest is lost, since the report
    // has already left the queue.
    const size_t n = std::min(buffer.size(), report.size());
    std::copy_n(report.begin(), n, buffer.begin());
    return {HidReadStatus::Report, n};
}

// The caller holds m_mutex. Each open input handle has its own queue and gets its own copy, so two
// readers of one interface do not take reports from each other.
void SimHidBackend::EmitDeviceState() {
    for (auto& [value, open] : m_handles) {
        if (open.role != Role::Input)
            continue;
        const bool receiver = open.kind == ConnectionKind::Receiver;
        const bool ble = open.kind == ConnectionKind::Ble;
        if (receiver && !m_mouse.state.linkedToReceiver) {
            // The receiver alone: only the lost link to tell.
            SimReport lost{};
            lost[0] = kSimDeviceStateReportId;
            open.input.push_back(lost);
            continue;
        }
        // Set for the receiver alone; the cable and BLE send 0 here although the mouse is
        // reachable.
        const uint8_t link = receiver ? 1 : 0;
        open.input.push_back(
            m_mouse.DeviceStateReport(link, ble ? kBleRateClass : m_mouse.state.maxRateClass));
    }
    m_inputArrived.notify_all();
}

void SimHidBackend::PressDpiButton() {
    std::lock_guard lock(m_mutex);
    SimMouseState& s = m_mouse.state;
    // The next enabled level, wrapping; with no level enabled the level stays.
    for (int step = 1; step <= 8; ++step) {
        // From level 6 with only levels 0 and 2 enabled, step 1 tries 7 and step 2 wraps to 0,
        // which is taken. Step 8 comes back to the current level, so a sole enabled level is kept.
        const int level = (s.dpiLevel + step) % 8;
        if (s.dpiEnabledMask & (1 << level)) {
            s.dpiLevel = static_cast<uint8_t>(level);
            break;
        }
    }
    EmitDeviceState();
}

void SimHidBackend::PressRateButton() {
    std::lock_guard lock(m_mutex);
    SimMouseState& s = m_mouse.state;
    const auto* at = std::find(std::begin(kRateCycle), std::end(kRateCycle), s.rateCode);
    // Steps 0x08, 0x04, 0x02, 0x01 and back to 0x08; a rate code not in the cycle also goes to
    // 0x08.
    s.rateCode = (at == std::end(kRateCycle) || at + 1 == std::end(kRateCycle)) ? kRateCycle[0] : at[1];
    EmitDeviceState();
}

void SimHidBackend::SetBattery(uint8_t level, uint8_t chargeState) {
    std::lock_guard lock(m_mutex);
    m_mouse.state.battery = level;
    m_mouse.state.chargeState = chargeState;
    EmitDeviceState();
}

void SimHidBackend::SetLinked(bool linked) {
    std::lock_guard lock(m_mutex);
    m_mouse.state.linkedToReceiver = linked;
    EmitDeviceState();
}

void SimHidBackend::SetSensorCode(uint8_t code) {
    std::lock_guard lock(m_mutex);
    m_mouse.state.sensorCode = code;
    EmitDeviceState();
}

void SimHidBackend::SetBodyColour(uint8_t colour) {
    std::lock_guard lock(m_mutex);
    m_mouse.state.bodyColour = colour;
    EmitDeviceState();
}

void SimHidBackend::PressLaunchKey(uint8_t button) {
    std::lock_guard lock(m_mutex);
    m_mouse.state.launchKey = button;
    EmitDeviceState();
    // The key is present only in the reports just queued. Left set, it would repeat the press with
    // the next battery or DPI change.
    m_mouse.state.launchKey = 0;
}

void SimHidBackend::SetPairable(bool pairable) {
    std::lock_guard lock(m_mutex);
    // Takes effect at the next pairing request; an existing link is not touched.
    m_pairable = pairable;
}

// Queues no input report, so unlike a battery or link change it does not wake a waiting reader.
void SimHidBackend::SetFirmwareFlags(uint8_t a, uint8_t b) {
    std::lock_guard lock(m_mutex);
    m_mouse.state.firmwareFlagA = a;
    m_mouse.state.firmwareFlagB = b;
}
