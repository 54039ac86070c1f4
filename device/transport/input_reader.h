#pragma once

#include "device/commands/device_state_report.h"
#include "device/discovery/connection_kind.h"
#include "device/transport/hid_backend.h"
#include "device/transport/owner_post.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

// Receives what the input readers hand over, on the owner thread.
class InputReportSink {
public:
    virtual ~InputReportSink() = default;
    virtual void OnInputReport(ConnectionKind kind, const InputReport& report) = 0;
    // The reader of kind ended (read failure, hang-up, removal or stop). generation is the value the
    // reader was started with, so a late notice is told apart from a newer reader's.
    virtual void OnReaderEnded(ConnectionKind kind, uint64_t generation) = 0;
};

// One reader thread per connection kind. A reader only reads: every device-state report goes to
// the sink through the owner post, nothing else is touched on the reader's thread. A reader waits
// without a timeout, so an idle mouse costs no wake-up; it ends when a read fails (the handle was
// closed, the device hung up or its removal was reported); StopAll closes the handles, which wakes
// blocked reads, and joins the threads.
class InputReaders {
public:
    // Rest after the reports waiting at a wake-up were taken. hidraw keeps 64 reports per open node,
    // 8 ms at 8,000 reports a second; 4 ms lets about 32 gather (half the queue, so a late wake-up
    // loses none) and delays report 4 by at most that.
    static constexpr std::chrono::milliseconds kGatherTime{4};

    // post must hand calls to the owner thread; the sink is called only there.
    InputReaders(HidBackend& backend, InputReportSink& sink, OwnerPost post);
    ~InputReaders();
    InputReaders(const InputReaders&) = delete;
    InputReaders& operator=(const InputReaders&) = delete;

    // Owner thread. Whether the reader of kind runs (its running mark).
    bool Running(ConnectionKind kind) const;
    // Owner thread. Starts the reader of kind on an open handle, which the reader then owns. When a
    // reader of that kind already runs, the handle is closed and false returned.
    bool Start(ConnectionKind kind, HidHandle handle, uint16_t reportLength, uint64_t generation);
    // Owner thread. Ends every reader and waits for its thread; never blocks on a read.
    void StopAll();

private:
    struct Reader {
        std::atomic<bool> running{false};
        std::atomic<bool> stop{false};
        std::atomic<uint64_t> handle{0};
        std::thread thread;
    };
    // Shared with calls already posted, which may run after this object is gone.
    struct SinkSlot {
        std::mutex mutex;
        InputReportSink* sink = nullptr;
    };

    void Run(ConnectionKind kind, Reader& reader, uint16_t reportLength, uint64_t generation);
    void HandOver(ConnectionKind kind, std::span<const uint8_t> report);
    void CloseHandle(Reader& reader);
    Reader& ReaderOf(ConnectionKind kind) { return m_readers[static_cast<size_t>(kind)]; }

    HidBackend& m_backend;
    const OwnerPost m_post;
    const std::shared_ptr<SinkSlot> m_sink = std::make_shared<SinkSlot>();
    std::array<Reader, kConnectionKinds> m_readers;
};
