#include "device/transport/input_reader.h"

#include <algorithm>
#include <vector>

InputReaders::InputReaders(HidBackend& backend, InputReportSink& sink, OwnerPost post)
    : m_backend(backend), m_post(std::move(post)) {
    m_sink->sink = &sink;
}

InputReaders::~InputReaders() {
    StopAll();
    std::lock_guard lock(m_sink->mutex);
    m_sink->sink = nullptr;
}

bool InputReaders::Running(ConnectionKind kind) const {
    return m_readers[static_cast<size_t>(kind)].running.load();
}

bool InputReaders::Start(ConnectionKind kind, HidHandle handle, uint16_t reportLength, uint64_t generation) {
    Reader& reader = ReaderOf(kind);
    if (reader.running.load()) {
        m_backend.Close(handle);
        return false;
    }
    // A reader that ended by itself has cleared its mark as its last step: the join returns at once.
    if (reader.thread.joinable())
        reader.thread.join();
    reader.stop = false;
    reader.handle = handle.value;
    reader.running = true;
    reader.thread = std::thread(
        [this, kind, &reader, reportLength, generation] { Run(kind, reader, reportLength, generation); });
    return true;
}

void InputReaders::CloseHandle(Reader& reader) {
    const uint64_t handle = reader.handle.exchange(0);
    if (handle != 0)
        m_backend.Close(HidHandle{handle});
}

void InputReaders::StopAll() {
    for (Reader& reader : m_readers) {
        reader.stop = true;
        CloseHandle(reader); // the backend wakes a read blocked on this handle
    }
    for (Reader& reader : m_readers)
        if (reader.thread.joinable())
            reader.thread.join();
}

void InputReaders::HandOver(ConnectionKind kind, std::span<const uint8_t> buffer) {
    InputReport report;
    std::copy_n(buffer.begin(), report.size(), report.begin());
    m_post([slot = m_sink, kind, report] {
        InputReportSink* sink = nullptr;
        {
            std::lock_guard lock(slot->mutex);
            sink = slot->sink;
        }
        if (sink)
            sink->OnInputReport(kind, report);
    });
}

void InputReaders::Run(ConnectionKind kind, Reader& reader, uint16_t reportLength, uint64_t generation) {
    // hidraw hands over every report of the node, those of the pointer collection included, while the
    // device-state collection carries only report 4: the others are dropped here, so the owner sees
    // exactly the reports of the input interface.
    std::vector<uint8_t> buffer(std::max<size_t>(reportLength, kInputReportLength), 0xFF);
    buffer[0] = REPORT_DEVICE_STATE;
    bool failed = false;
    while (!failed && !reader.stop.load()) {
        const HidHandle handle{reader.handle.load()};
        if (!handle)
            break;
        // Wait for the first report, then take every report already waiting without waiting again.
        HidReadResult read = m_backend.ReadInput(handle, buffer, kReadWithoutTimeout);
        bool took = false;
        while (read.status == HidReadStatus::Report && !reader.stop.load()) {
            took = true;
            if (read.length > 0 && buffer[0] == REPORT_DEVICE_STATE)
                HandOver(kind, buffer);
            read = m_backend.ReadInput(handle, buffer, std::chrono::milliseconds(0));
        }
        failed = read.status == HidReadStatus::Failed;
        // A mouse in motion sends up to 8,000 pointer reports a second on this node; waking for each
        // would cost more than everything else the reader does. Resting between wake-ups lets the
        // reports gather in the node's queue and be taken in one go.
        if (took && !failed)
            std::this_thread::sleep_for(kGatherTime);
    }
    CloseHandle(reader);
    // The mark is cleared before the end is told, so the owner may start the kind's next reader as
    // soon as the notice arrives (Start joins this thread, which only has the post left to do).
    reader.running = false;
    m_post([slot = m_sink, kind, generation] {
        InputReportSink* sink = nullptr;
        {
            std::lock_guard lock(slot->mutex);
            sink = slot->sink;
        }
        if (sink)
            sink->OnReaderEnded(kind, generation);
    });
}
