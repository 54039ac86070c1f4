#pragma once

#include <functional>

// A restartable timer of the event loop. Code whose timing matters takes a Timer so that tests can fire
// it directly instead of waiting.
class Timer {
public:
    virtual ~Timer() = default;
    // Starts, or restarts, the timer; onFire runs every intervalMs until Stop.
    virtual void Start(int intervalMs, std::function<void()> onFire) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};
