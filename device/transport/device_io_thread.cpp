/*
 * Runs device work one job at a time from a single queue, on a worker thread or, in inline mode,
 * on a submitting thread. A job is a batch, a status read, a feature report or a task, and Run
 * tells them apart by the callback that is set. Results go back through ToOwner. m_mutex guards
 * the queue, the next id and the busy and stop flags; it is released while a job runs, so a job or
 * its callbacks may submit more work.
 */
#include "device/transport/device_io_thread.h"

#include <algorithm>

DeviceIoThread::DeviceIoThread(DeviceLink& link, Mode mode, OwnerPost post)
    : m_link(link), m_mode(mode), m_post(std::move(post)) {
    if (m_mode == Mode::Threaded)
        m_worker = std::thread([this] { WorkerLoop(); });
}

// The worker is joined before the listener slot is cleared, so outcomes of the last jobs are still
// posted. Clearing the slot makes calls that the owner runs later find no listener.
DeviceIoThread::~DeviceIoThread() {
    Stop();
    if (m_worker.joinable())
        m_worker.join();
    std::lock_guard lock(m_listener->mutex);
    m_listener->listener = nullptr;
}

TransactionListener* DeviceIoThread::ListenerSlot::Get() {
    std::lock_guard lock(mutex);
    return listener;
}

void DeviceIoThread::SetListener(TransactionListener* listener) {
    std::lock_guard lock(m_listener->mutex);
    m_listener->listener = listener;
}

void DeviceIoThread::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
}

// Takes m_mutex itself, so it must be called without that lock held.
bool DeviceIoThread::Stopping() {
    std::lock_guard lock(m_mutex);
    return m_stop;
}

uint64_t DeviceIoThread::Submit(IoBatch batch, BatchObserver observer) {
    if (batch.empty())
        return 0;
    Job job;
    job.steps = std::move(batch);
    // Shared, so that posted calls can still use the observer after the job has been destroyed.
    job.observer = std::make_shared<const BatchObserver>(std::move(observer));
    {
        std::lock_guard lock(m_mutex);
        job.id = m_nextId++;
    }
    // Read before the move, which empties the job's contents; in inline mode the batch may even
    // have finished when Enqueue returns.
    const uint64_t id = job.id;
    Enqueue(std::move(job));
    return id;
}

void DeviceIoThread::SubmitStatusRead(std::function<void(const StatusRead&)> onRead) {
    Job job;
    job.onStatus = std::move(onRead);
    Enqueue(std::move(job));
}

void DeviceIoThread::SubmitFeatureSet(ConnectionKind kind, std::vector<uint8_t> report,
                                      std::function<void(const FeatureSetResult&)> onDone) {
    Job job;
    job.onFeatureSet = std::move(onDone);
    job.featureKind = kind;
    job.featureReport = std::move(report);
    Enqueue(std::move(job));
}

void DeviceIoThread::SubmitTask(std::function<void(bool stopping)> task) {
    Job job;
    job.task = std::move(task);
    Enqueue(std::move(job));
}

void DeviceIoThread::Enqueue(Job job) {
    bool queued = false;
    {
        std::lock_guard lock(m_mutex);
        // Inline mode queues even after Stop, since it has no worker that could have ended:
        // DrainInline still runs the job, and Run sees the stop flag.
        if (!m_stop || m_mode == Mode::Inline) {
            m_queue.push_back(std::move(job));
            queued = true;
        }
    }
    if (!queued) {
        // The worker may have ended already: a stopped thread drops the job right here.
        Run(job);
        return;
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
    // When a job is already running, the loop that runs it takes the lock again afterwards and
    // finds the newly queued job.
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
        // Stop alone does not end the loop. With three batches still queued, each one goes through
        // Run, which drops its packets but reports them, and only the empty queue then ends the
        // worker.
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_queue.empty())
            return; // stopping, and everything submitted has run or been dropped
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        Run(job);
        lock.lock();
        m_busy = false;
        if (m_queue.empty())
            m_idle.notify_all();
    }
}

// Both conditions are needed, because the queue is already empty while the last job runs. Must not
// be called from inside a job: m_busy stays set until that job returns. Calls handed to the owner
// post may still be pending when this returns.
void DeviceIoThread::WaitIdle() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

bool DeviceIoThread::WaitIdleFor(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, limit, [this] { return m_queue.empty() && !m_busy; });
}

void DeviceIoThread::RunStatusRead(const Job& job) {
    const StatusRead status = Stopping() ? StatusRead{} : m_link.ReadStatus();
    ToOwner([onStatus = job.onStatus, status] { onStatus(status); });
}

void DeviceIoThread::RunFeatureSet(const Job& job) {
    const FeatureSetResult result =
        Stopping() ? FeatureSetResult{} : m_link.SetFeatureOn(job.featureKind, job.featureReport);
    ToOwner([onDone = job.onFeatureSet, result] { onDone(result); });
}

void DeviceIoThread::Run(const Job& job) {
    if (job.task) {
        job.task(Stopping());
        return;
    }
    if (job.onStatus) {
        RunStatusRead(job);
        return;
    }
    if (job.onFeatureSet) {
        RunFeatureSet(job);
        return;
    }
    // Pauses are not counted: command, pause, command gives size 2 and the positions 1 and 2.
    const int size = static_cast<int>(
        std::count_if(job.steps.begin(), job.steps.end(), [](const IoStep& s) { return !s.IsPause(); }));
    BatchSummary summary{job.id, size, 0};
    int position = 0;
    // Once set it stays set for the rest of the batch, even if a channel opens again meanwhile.
    bool dropping = false;
    for (const IoStep& step : job.steps) {
        // Nothing more of the batch goes out once the thread stops or the mouse is gone; a packet
        // already begun keeps its tries.
        dropping = dropping || Stopping() || !m_link.AnyChannelOpen();
        if (step.IsPause()) {
            if (!dropping)
                m_link.Wait(step.pause);
            continue;
        }
        // A dropped packet still takes its position and is posted with the default result, so
        // observers hear of as many outcomes as size says.
        TransactionOutcome outcome{job.id, ++position, size, step.form.command, step.form.indexCount, {}};
        if (!dropping)
            outcome.result = m_link.SendCommand(step.form);
        if (outcome.result.acknowledged)
            ++summary.acknowledged;
        PostOutcome(job, outcome);
    }
    PostDone(job, summary);
}

void DeviceIoThread::PostOutcome(const Job& job, const TransactionOutcome& outcome) {
    // The listener is looked up when the call runs on the owner thread, so one removed in between is
    // never called.
    ToOwner([slot = m_listener, observer = job.observer, outcome] {
        if (TransactionListener* listener = slot->Get())
            listener->OnTransaction(outcome);
        if (observer && observer->onTransaction)
            observer->onTransaction(outcome);
    });
}

// Posted after the outcomes of all the batch's packets, also when every one was dropped; the
// summary then has 0 acknowledged. The call captures copies and shared pointers but not this
// object, so it can run later than the object lives.
void DeviceIoThread::PostDone(const Job& job, const BatchSummary& summary) {
    ToOwner([slot = m_listener, observer = job.observer, summary] {
        if (TransactionListener* listener = slot->Get())
            listener->OnBatchDone(summary);
        if (observer && observer->onDone)
            observer->onDone(summary);
    });
}

// Without a post function the call runs at once on the current thread, before the next step of the
// batch. Run is entered without m_mutex, so such a call may submit again without a deadlock.
void DeviceIoThread::ToOwner(std::function<void()> call) {
    if (m_post)
        m_post(std::move(call));
    else
        call();
}
