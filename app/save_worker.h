#pragma once

#include "device/transport/owner_post.h"
#include "settings/save_result.h"
#include "settings/staged_save.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Writes the window's saves on a thread of its own, so that the window's thread never waits for the
// disk: the owner copies what a save holds (SettingsStore::Stage) and hands it over; the saves are
// written one at a time, in the order they were handed over. What each save did is handed back to the
// owner through its post.
class SaveWorker {
public:
    using Done = std::function<void(const SaveResult&)>;

    explicit SaveWorker(OwnerPost post);
    // Writes what was handed over, then ends the thread.
    ~SaveWorker();
    SaveWorker(const SaveWorker&) = delete;
    SaveWorker& operator=(const SaveWorker&) = delete;

    // Queues one save; done (when set) runs through the owner's post after it was written.
    void Submit(std::vector<StagedFile> files, Done done);
    // Returns once every save handed over so far is written (shutdown, the end of the session).
    void Wait();
    // Saves handed over and not yet written.
    int Queued();

private:
    struct Job {
        std::vector<StagedFile> files;
        Done done;
    };
    void Loop();

    OwnerPost m_post;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_queue;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};
