#pragma once

#include "device/commands/command_packet.h"
#include "device/transport/device_link.h"
#include "device/transport/transaction_listener.h"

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

// Told of one batch's outcomes, on the owner thread, right after the listener: the submitter's own
// view of what became of its packets.
struct BatchObserver {
    std::function<void(const TransactionOutcome&)> onTransaction;
    std::function<void(const BatchSummary&)> onDone;
};

// The one place where device transactions run. The owner thread builds ordered batches and submits
// them; batches run strictly one after another, each step in order, so the wire order is the order
// of submission. Outcomes go to the listener through the owner post, in wire order.
//
// A packet is dropped without a try, and reported as such (no tries, no channel), when no command
// channel is open as its batch reaches it (the mouse is gone) or once the thread is stopping; the rest
// of its batch is dropped with it, so a batch never goes out with a hole in it.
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
    // Stops, then ends the worker once the transaction in progress is done.
    ~DeviceIoThread();
    DeviceIoThread(const DeviceIoThread&) = delete;
    DeviceIoThread& operator=(const DeviceIoThread&) = delete;

    void SetListener(TransactionListener* listener);

    // Queues a batch; returns its id (from 1 up), or 0 for an empty batch, which is not queued.
    uint64_t Submit(IoBatch batch, BatchObserver observer = {});
    // Queues a status read behind the batches already submitted; onRead runs through the owner post.
    // Once stopping, onRead gets a failed read.
    void SubmitStatusRead(std::function<void(const StatusRead&)> onRead);
    // Queues one plain feature report for the channel of kind (reports other than the command
    // packets, such as the receiver's pairing request); onDone runs through the owner post. Once
    // stopping, nothing is sent and onDone hears that no channel was open.
    void SubmitFeatureSet(ConnectionKind kind, std::vector<uint8_t> report,
                          std::function<void(const FeatureSetResult&)> onDone);
    // Queues a longer piece of device work (the firmware update) behind the batches already submitted;
    // it runs on the I/O thread, so nothing else goes to the mouse meanwhile. Once stopping it is
    // called with stopping set and must not touch the device.
    void SubmitTask(std::function<void(bool stopping)> task);
    // Blocks until everything submitted so far has run or been dropped.
    void WaitIdle();
    // The same, for at most limit; returns whether everything submitted has run or been dropped.
    bool WaitIdleFor(std::chrono::milliseconds limit);
    // Shutdown: the transaction in progress ends as usual; every other packet submitted, now or later,
    // is dropped at once. Does not wait.
    void Stop();

private:
    struct Job {
        uint64_t id = 0;
        IoBatch steps;
        std::shared_ptr<const BatchObserver> observer;
        std::function<void(const StatusRead&)> onStatus; // set for a status read
        // Set for a plain feature report.
        std::function<void(const FeatureSetResult&)> onFeatureSet;
        ConnectionKind featureKind = ConnectionKind::Wired;
        std::vector<uint8_t> featureReport;
        std::function<void(bool)> task;                  // set for a task
    };
    // Shared with calls posted to the owner, which may run after this object is gone.
    struct ListenerSlot {
        std::mutex mutex;
        TransactionListener* listener = nullptr;
        TransactionListener* Get();
    };

    void Enqueue(Job job);
    void WorkerLoop();
    void DrainInline();
    void Run(const Job& job);
    void RunStatusRead(const Job& job);
    void RunFeatureSet(const Job& job);
    bool Stopping();
    // The outcome to the listener and then to the batch's observer, through the owner post.
    void PostOutcome(const Job& job, const TransactionOutcome& outcome);
    void PostDone(const Job& job, const BatchSummary& summary);
    void ToOwner(std::function<void()> call);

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
