#pragma once

#include "device/command_packet.h"
#include "device/device_link.h"
#include "device/transaction_listener.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One step of a batch: a command transaction or a plain wait before the next step.
struct IoStep {
    CommandForm form;
    std::chrono::milliseconds pause{0}; // a wait step when non-zero; form is then unused

    static IoStep Command(const CommandForm& form) { return IoStep{form, {}}; }
    static IoStep Pause(std::chrono::milliseconds duration) { return IoStep{{}, duration}; }
    bool IsPause() const { return pause.count() > 0; }
};
using IoBatch = std::vector<IoStep>;

// The one place where device transactions run. The owner thread builds ordered batches and submits
// them; batches run strictly one after another, each step in order, so the wire order is the order
// of submission. Outcomes go to the listener through the owner post, in wire order.
//
// Threaded mode runs the batches on a worker thread of its own. Inline mode runs them on the
// submitting thread before Submit returns (tests and the command-line tool); both send exactly the
// same packets with the same waits. The link must outlive this object.
class DeviceIoThread {
public:
    enum class Mode { Inline, Threaded };
    // Hands a call to the owner thread (for a Qt owner: a queued invocation on its event loop). An
    // empty function calls on the I/O thread itself.
    using OwnerPost = std::function<void(std::function<void()>)>;

    DeviceIoThread(DeviceLink& link, Mode mode, OwnerPost post = {});
    // Finishes every submitted batch, then ends the worker.
    ~DeviceIoThread();
    DeviceIoThread(const DeviceIoThread&) = delete;
    DeviceIoThread& operator=(const DeviceIoThread&) = delete;

    void SetListener(TransactionListener* listener);

    // Queues a batch; returns its id (from 1 up), or 0 for an empty batch, which is not queued.
    uint64_t Submit(IoBatch batch);
    // Queues a status read behind the batches already submitted; onRead runs through the owner post.
    void SubmitStatusRead(std::function<void(const StatusRead&)> onRead);
    // Blocks until everything submitted so far has run.
    void WaitIdle();

private:
    struct Job {
        uint64_t id = 0;
        IoBatch steps;
        std::function<void(const StatusRead&)> onStatus; // set for a status read
    };
    // Shared with calls posted to the owner, which may run after this object is gone.
    struct ListenerSlot {
        std::mutex mutex;
        TransactionListener* listener = nullptr;
    };

    void Enqueue(Job job);
    void WorkerLoop();
    void DrainInline();
    void Run(const Job& job);
    void Post(std::function<void(TransactionListener&)> call);

    DeviceLink& m_link;
    const Mode m_mode;
    const OwnerPost m_post;
    const std::shared_ptr<ListenerSlot> m_listener = std::make_shared<ListenerSlot>();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_queue;
    uint64_t m_nextId = 1;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_worker;
};
