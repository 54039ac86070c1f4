/*
 * Runs file writes on one thread, fed by a queue under m_mutex. Submit wakes Loop through m_wake,
 * and Loop wakes Wait through m_idle once the queue is empty and no job is in hand.
 */
#include "app/save_worker.h"

#include "settings/settings_log.h"

// The thread starts here and uses the other members at once, so m_thread has to stay the last one
// declared.
SaveWorker::SaveWorker(OwnerPost post) : m_post(std::move(post)), m_thread([this] { Loop(); }) {}

SaveWorker::~SaveWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SaveWorker::Submit(std::vector<StagedFile> files, Done done) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back({std::move(files), std::move(done)});
    }
    m_wake.notify_one();
}

void SaveWorker::Wait() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

int SaveWorker::Queued() {
    std::lock_guard lock(m_mutex);
    return int(m_queue.size()) + (m_busy ? 1 : 0);
}

void SaveWorker::Loop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_queue.empty())
            return; // stopping, with every save written
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        // The job has left the queue, so m_busy keeps it counted by Wait and Queued while the lock
        // is released for the disk work.
        m_busy = true;
        lock.unlock();
        SaveResult result = WriteStagedFiles(job.files);
        // Logged here as well, so that a save that fails while the program ends is still told.
        if (!result.Ok())
            qCWarning(lcSettingsFiles).noquote()
                << QStringLiteral("settings not saved: %1").arg(result.Describe());
        if (job.done && m_post)
            m_post([done = std::move(job.done), result = std::move(result)] { done(result); });
        lock.lock();
        m_busy = false;
        if (m_queue.empty())
            m_idle.notify_all();
    }
}
