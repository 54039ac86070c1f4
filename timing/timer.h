#pragma once

#include <chrono>
#include <functional>

// A timer of the owner thread's event loop, one-shot or repeating. Code whose timing matters takes a
// Timer, so that tests fire it by hand instead of waiting.
class Timer {
public:
    enum class Repeat { Once, Every };

    virtual ~Timer() = default;
    // Starts the timer, or restarts a running one with the new interval and function. A one-shot timer
    // is no longer active when onFire runs; a repeating one runs onFire every interval until Stop.
    virtual void Start(std::chrono::milliseconds interval, Repeat repeat, std::function<void()> onFire) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;

    void StartOnce(std::chrono::milliseconds interval, std::function<void()> onFire) {
        Start(interval, Repeat::Once, std::move(onFire));
    }
    void StartRepeating(std::chrono::milliseconds interval, std::function<void()> onFire) {
        Start(interval, Repeat::Every, std::move(onFire));
    }
};
