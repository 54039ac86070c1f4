#pragma once

#include "device/commands/command_packet.h"
#include "device/discovery/connection_kind.h"
#include "device/transport/clock.h"
#include "device/transport/hid_backend.h"
#include "device/transport/transaction_listener.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

inline constexpr uint8_t REPORT_STATUS = 0x05;
inline constexpr size_t kStatusReportSize = 32;

// A status feature report as read, with the kind of the channel it came from.
struct StatusRead {
    bool ok = false; // false: no channel was open or the read failed; the bytes are then not valid
    std::optional<ConnectionKind> channel;
    std::optional<HidError> error; // why the read failed, when a channel was open
    std::array<uint8_t, kStatusReportSize> bytes{};
};

// A plain feature report set on one channel.
struct FeatureSetResult {
    bool channelOpen = false;      // false: the channel was not open, nothing was sent
    std::optional<HidError> error; // why the set failed, when it was sent
    bool Sent() const { return channelOpen && !error; }
};

// The command side of the mouse: the three command channels, the transfer buffer, the sequence
// counter and the SendCommand transaction.
//
// Threads: the owner thread opens and closes the channels; SendCommand and ReadStatus run on the one
// device I/O thread (or inline on the owner thread when there is none), which alone touches
// m_txBuffer, m_sequence and m_retryCount. The channel choice is evaluated anew before every set and
// every get, so a channel closed by the owner between two tries moves the next try.
class DeviceLink {
public:
    static constexpr size_t kTxBufferSize = 1024;
    static constexpr int kMaxTries = 4;
    static constexpr std::chrono::milliseconds kReplyWait{60};
    static constexpr std::chrono::milliseconds kMacroDataReplyWait{120};
    static constexpr std::chrono::milliseconds kRetryWait{60};

    DeviceLink(HidBackend& backend, Clock& clock);
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    // Owner thread. Opening closes the kind's previous handle first; a failed open leaves none.
    bool OpenChannel(ConnectionKind kind, const std::string& path);
    void CloseChannel(ConnectionKind kind);
    HidHandle Channel(ConnectionKind kind) const;
    bool AnyChannelOpen() const;
    bool WiredOrBleOpen() const;
    // The kind of the first open channel in the order wired, BLE, receiver.
    std::optional<ConnectionKind> ActiveKind() const;

    // I/O thread. One transaction: build (new sequence and checksum on every try), set, wait 60 ms
    // (120 ms for macro data), get, accept when reply byte 1 is non-zero, else wait 60 ms; at most
    // four tries. A failed set or get counts as unacknowledged; the result keeps the last try's error.
    TransactionResult SendCommand(const CommandForm& form);
    // Feature read of the status report on the active channel.
    StatusRead ReadStatus();
    // Sends one plain feature report (not a command packet) on the channel of kind; no reply is read.
    FeatureSetResult SetFeatureOn(ConnectionKind kind, std::span<const uint8_t> report);
    // A plain wait between two packets.
    void Wait(std::chrono::milliseconds duration) { m_clock.SleepFor(duration); }

    // Set by every set on an open channel; the write pass clears it.
    bool DeviceWritten() const { return m_bDeviceWritten.load(); }
    void ClearDeviceWritten() { m_bDeviceWritten.store(false); }

    // I/O thread: the sequence number the next packet gets.
    uint8_t NextSequence() const { return m_sequence; }

private:
    struct ActiveHandle {
        HidHandle handle;
        ConnectionKind kind;
    };
    std::optional<ActiveHandle> ActiveChannel() const;
    std::atomic<uint64_t>& HandleOf(ConnectionKind kind);
    const std::atomic<uint64_t>& HandleOf(ConnectionKind kind) const;

    HidBackend& m_backend;
    Clock& m_clock;

    std::atomic<uint64_t> m_hWired{0};
    std::atomic<uint64_t> m_hBle{0};
    std::atomic<uint64_t> m_hReceiver{0};

    std::array<uint8_t, kTxBufferSize> m_txBuffer{};
    uint8_t m_sequence = 1;
    int m_retryCount = 0;
    std::atomic<bool> m_bDeviceWritten{false};
};
