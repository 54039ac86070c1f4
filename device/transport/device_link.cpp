/*
 * Carries command packets and plain feature reports to the mouse over its open HID channels. Each
 * channel is one atomic handle, zero when closed, so one thread can swap handles while another is
 * sending. SendCommand and ReadStatus pick their channel through ActiveChannel and share
 * m_txBuffer, so they must not overlap. SetFeatureOn takes its channel and bytes from the caller
 * and leaves the buffer and the sequence number alone.
 */
#include "device/transport/device_link.h"

#include <algorithm>
#include <span>

DeviceLink::DeviceLink(HidBackend& backend, Clock& clock) : m_backend(backend), m_clock(clock) {}

DeviceLink::~DeviceLink() {
    for (const auto& info : kConnectionKindTable)
        CloseChannel(info.kind);
}

std::atomic<uint64_t>& DeviceLink::HandleOf(ConnectionKind kind) {
    // The order must match the numeric values of ConnectionKind, because the kind is used as the
    // index without a range check.
    std::atomic<uint64_t>* const handles[kConnectionKinds] = {&m_hWired, &m_hBle, &m_hReceiver};
    return *handles[static_cast<size_t>(kind)];
}

const std::atomic<uint64_t>& DeviceLink::HandleOf(ConnectionKind kind) const {
    const std::atomic<uint64_t>* const handles[kConnectionKinds] = {&m_hWired, &m_hBle, &m_hReceiver};
    return *handles[static_cast<size_t>(kind)];
}

bool DeviceLink::OpenChannel(ConnectionKind kind, const std::string& path) {
    CloseChannel(kind);
    const HidHandle handle = m_backend.Open(path);
    // A failed open stores zero, so the channel then reads as closed.
    HandleOf(kind).store(handle.value);
    return static_cast<bool>(handle);
}

void DeviceLink::CloseChannel(ConnectionKind kind) {
    // The exchange empties the slot before the backend closes the handle, so later loads find no
    // channel and a repeated close does nothing.
    const uint64_t old = HandleOf(kind).exchange(0);
    if (old != 0)
        m_backend.Close(HidHandle{old});
}

HidHandle DeviceLink::Channel(ConnectionKind kind) const {
    return HidHandle{HandleOf(kind).load()};
}

bool DeviceLink::AnyChannelOpen() const {
    return ActiveChannel().has_value();
}

bool DeviceLink::WiredOrBleOpen() const {
    return Channel(ConnectionKind::Wired) || Channel(ConnectionKind::Ble);
}

std::optional<ConnectionKind> DeviceLink::ActiveKind() const {
    const auto active = ActiveChannel();
    return active ? std::optional(active->kind) : std::nullopt;
}

std::optional<DeviceLink::ActiveHandle> DeviceLink::ActiveChannel() const {
    for (const auto& info : kConnectionKindTable) {
        // The handle is loaded once and returned with its kind, so the value tested is the value
        // the caller uses.
        const HidHandle handle = Channel(info.kind);
        if (handle)
            return ActiveHandle{handle, info.kind};
    }
    return std::nullopt;
}

TransactionResult DeviceLink::SendCommand(const CommandForm& form) {
    const auto packetBytes = std::span(m_txBuffer).first<kCommandPacketSize>();
    const auto replyWait = form.command == CMD_MACRO_DATA ? kMacroDataReplyWait : kReplyWait;
    TransactionResult result;
    m_retryCount = 0;
    for (;;) {
        // Every try is built anew and takes the next sequence number, so its checksum differs too.
        m_txBuffer.fill(0);
        // The counter is eight bits wide and wraps from 255 to 0; a command that takes four tries
        // from 1 leaves 5 for the next.
        const auto packet = MakePacket(form, m_sequence++).Bytes();
        std::copy(packet.begin(), packet.end(), m_txBuffer.begin());
        ++result.tries;
        result.channel.reset();
        result.error.reset();
        if (const auto active = ActiveChannel()) {
            // A failed set still waits and reads: the wire sees the same tries either way.
            result.error = m_backend.SetFeature(active->handle, packetBytes).Error();
            m_bDeviceWritten.store(true);
            result.channel = active->kind;
        }
        m_clock.SleepFor(replyWait);

        // Clears the sent packet so that its own bytes cannot pass for a reply when no channel is
        // open.
        m_txBuffer.fill(0);
        m_txBuffer[0] = kCommandReportId;
        if (const auto active = ActiveChannel()) {
            const HidResult read = m_backend.GetFeature(active->handle, packetBytes);
            if (!read) {
                if (!result.error)
                    result.error = read.Error();
                // A failed read counts as the zero-filled reply, whatever the backend left behind.
                std::fill(packetBytes.begin(), packetBytes.end(), uint8_t{0});
                m_txBuffer[0] = kCommandReportId;
            }
        }
        if (m_txBuffer[1] != 0) {
            result.acknowledged = true;
            return result;
        }
        m_clock.SleepFor(kRetryWait);
        // The wait above also follows the last try, so an unacknowledged command sleeps 4 x (60 +
        // 60) = 480 ms, or 720 ms for macro data.
        if (++m_retryCount >= kMaxTries)
            return result;
    }
}

StatusRead DeviceLink::ReadStatus() {
    StatusRead status;
    m_txBuffer.fill(0);
    m_txBuffer[0] = REPORT_STATUS;
    const auto active = ActiveChannel();
    if (!active)
        return status;
    status.channel = active->kind;
    const auto reply = std::span(m_txBuffer).first<kStatusReportSize>();
    const HidResult read = m_backend.GetFeature(active->handle, reply);
    status.ok = read.Ok();
    status.error = read.Error();
    // After a failed read the result's bytes stay zero, while its channel still names where the
    // read was attempted.
    if (status.ok)
        std::copy(reply.begin(), reply.end(), status.bytes.begin());
    return status;
}

FeatureSetResult DeviceLink::SetFeatureOn(ConnectionKind kind, std::span<const uint8_t> report) {
    FeatureSetResult result;
    const HidHandle handle = Channel(kind);
    if (!handle)
        return result;
    result.channelOpen = true;
    result.error = m_backend.SetFeature(handle, report).Error();
    return result;
}
