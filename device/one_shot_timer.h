#pragma once

#include <chrono>
#include <functional>

// A single-shot timer of the owner thread (the window's timers keyed by id). Starting a running
// timer restarts it with the new interval.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    virtual void Start(std::chrono::milliseconds interval, std::function<void()> onFire) = 0;
    virtual void Stop() = 0;
};
