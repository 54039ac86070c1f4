/*
 * Runs device transactions from a single queue, on a worker thread or on the submitting thread.
 * Submit and SubmitStatusRead both end in Enqueue, and WorkerLoop or DrainInline takes jobs from
 * the front and passes them to Run. The mutex guards the queue and the busy flag but is released
 * while a job runs, so new work can be queued meanwhile. Results travel through the owner post
 * when there is one.
 */
#include "device/device_io_thread.h"

#include <algorithm>

DeviceIoThread::DeviceIoThread(DeviceLink& link, Mode mode, OwnerPost post)
    : m_link(link), m_mode(mode), m_post(std::move(post)) {
    if (m_mode == Mode::Threaded)
        m_worker = std::thread([this] { WorkerLoop(); });
}

DeviceIoThread::~DeviceIoThread() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    // The listener is cleared only after the join, since the worker still delivers outcomes while
    // it finishes the queue.
    std::lock_guard lock(m_listener->mutex);
    m_listener->listener = nullptr;
}

void DeviceIoThread::SetListener(TransactionListener* listener) {
    std::lock_guard lock(m_listener->mutex);
    m_listener->listener = listener;
}

uint64_t DeviceIoThread::Submit(IoBatch batch) {
    if (batch.empty())
        return 0;
    Job job;
    job.steps = std::move(batch);
    {
        std::lock_guard lock(m_mutex);
        job.id = m_nextId++;
    }
    // The id is kept before the job is moved away. In inline mode without an owner post, outcomes
    // carrying it can reach the listener before Submit returns.
    const uint64_t id = job.id;
    Enqueue(std::move(job));
    return id;
}

void DeviceIoThread::SubmitStatusRead(std::function<void(const StatusRead&)> onRead) {
    Job job;
    job.onStatus = std::move(onRead);
    Enqueue(std::move(job));
}

void DeviceIoThread::Enqueue(Job job) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    if (m_mode == Mode::Threaded)
        m_wake.notify_one();
    else
        DrainInline();
}

void DeviceIoThread::DrainInline() {
    // A listener that submits from inside a batch only queues; the outer drain sends it afterwards,
    // so batches never interleave on the wire.
    std::unique_lock lock(m_mutex);
    if (m_busy)
        return;
    while (!m_queue.empty()) {
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        Run(job);
        lock.lock();
        m_busy = false;
    }
    m_idle.notify_all();
}

void DeviceIoThread::WorkerLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_queue.empty())
            return; // stopping, and everything submitted has run
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        // Set before unlocking, so WaitIdle does not take an empty queue for idle while its last
        // job is still running.
        m_busy = true;
        lock.unlock();
        Run(job);
        lock.lock();
        m_busy = false;
        if (m_queue.empty())
            m_idle.notify_all();
    }
}

// Must not be called from inside a running job, as m_busy stays set until that job returns.
void DeviceIoThread::WaitIdle() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void DeviceIoThread::Run(const Job& job) {
    if (job.onStatus) {
        const StatusRead status = m_link.ReadStatus();
        // The callback is copied into the posted call because the job may be destroyed before the
        // owner runs it.
        auto onStatus = job.onStatus;
        if (m_post)
            m_post([onStatus, status] { onStatus(status); });
        else
            onStatus(status);
        return;
    }
    // Waits are not counted: command, pause, command gives size 2 and positions 1 and 2.
    const int size = static_cast<int>(
        std::count_if(job.steps.begin(), job.steps.end(), [](const IoStep& s) { return !s.IsPause(); }));
    BatchSummary summary{job.id, size, 0};
    int position = 0;
    for (const IoStep& step : job.steps) {
        if (step.IsPause()) {
            m_link.Wait(step.pause);
            continue;
        }
        TransactionOutcome outcome{job.id, ++position, size, step.form.command, step.form.indexCount, {}};
        // A command without acknowledgement does not end the batch. With three commands and the
        // second unacknowledged, all three are sent and the summary reads 2 of 3.
        outcome.result = m_link.SendCommand(step.form);
        if (outcome.result.acknowledged)
            ++summary.acknowledged;
        Post([outcome](TransactionListener& listener) { listener.OnTransaction(outcome); });
    }
    Post([summary](TransactionListener& listener) { listener.OnBatchDone(summary); });
}

void DeviceIoThread::Post(std::function<void(TransactionListener&)> call) {
    // The listener is looked up when the call runs on the owner thread, so one removed in between is
    // never called.
    auto deliver = [slot = m_listener, call = std::move(call)] {
        TransactionListener* listener = nullptr;
        {
            std::lock_guard lock(slot->mutex);
            listener = slot->listener;
        }
        // Called with the slot's mutex released, so the listener may itself call SetListener
        // without a deadlock.
        if (listener)
            call(*listener);
    };
    if (m_post)
        m_post(std::move(deliver));
    else
        deliver();
}
