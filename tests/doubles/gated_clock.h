#pragma once

#include "device/transport/clock.h"

#include <condition_variable>
#include <mutex>

// Virtual time whose waits hold the waiting thread while the gate is closed; it starts closed. Lets a
// test act on the owner thread while the I/O thread is inside a transaction.
class GatedClock : public Clock {
public:
    std::chrono::milliseconds Now() const override { return m_time.Now(); }
    void SleepFor(std::chrono::milliseconds duration) override {
        m_time.SleepFor(duration);
        std::unique_lock lock(m_mutex);
        ++m_waits;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    // Blocks until a thread has begun a wait since the gate was last closed.
    void AwaitWaiter() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waits > 0; });
    }
    void Open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    void Close() {
        std::lock_guard lock(m_mutex);
        m_open = false;
        m_waits = 0;
    }

private:
    VirtualClock m_time;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_waits = 0;
    bool m_open = false;
};
