#pragma once

#include "device/transport/owner_post.h"

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

// Stands in for the owner thread's event loop: posted calls wait until the test drains them.
class OwnerQueue {
public:
    void Post(std::function<void()> call) {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    int Drain() {
        std::deque<std::function<void()>> calls;
        {
            std::lock_guard lock(m_mutex);
            calls.swap(m_calls);
        }
        for (auto& call : calls)
            call();
        return static_cast<int>(calls.size());
    }
    auto Poster() {
        return [this](std::function<void()> call) { Post(std::move(call)); };
    }

private:
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_calls;
};

// Runs the owner's side of queue until done holds; the limit only stops a hung test.
inline bool DrainUntil(OwnerCallQueue& queue, const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < limit) {
        queue.Drain();
        if (done())
            return true;
        queue.WaitForPost(std::chrono::milliseconds(10));
    }
    return false;
}
