#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class QObject;

// Hands a call to the owner thread. Worker threads (input readers, the hotplug listener) use it as the
// one way into the owner's model.
using OwnerPost = std::function<void(std::function<void()>)>;

// Queued invocations on the thread of context (the window's event loop). context must outlive every
// worker that posts.
OwnerPost QueuedOwnerPost(QObject* context);

// A hand-over queue for owners without an event loop (tests, the command-line tool): workers post,
// the owner thread runs what was posted with Drain.
class OwnerCallQueue {
public:
    void Post(std::function<void()> call);
    OwnerPost Poster();
    // Runs every call queued so far in posting order, including calls they post; returns the count.
    int Drain();
    // Waits until a call is queued or the time is up; returns whether one is queued.
    bool WaitForPost(std::chrono::milliseconds limit);

private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_calls;
};
