#pragma once

#include <atomic>
#include <chrono>

// Every protocol wait goes through a Clock, so timing can be checked on virtual time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::milliseconds Now() const = 0;
    virtual void SleepFor(std::chrono::milliseconds duration) = 0;
};

// Real time: std::chrono::steady_clock and a plain sleep of the calling thread.
class SteadyClock final : public Clock {
public:
    std::chrono::milliseconds Now() const override;
    void SleepFor(std::chrono::milliseconds duration) override;
};

// Virtual time for tests and simulations: SleepFor advances the time at once. Safe to use from
// several threads; the time is the sum of every wait so far.
class VirtualClock final : public Clock {
public:
    std::chrono::milliseconds Now() const override;
    void SleepFor(std::chrono::milliseconds duration) override;

private:
    std::atomic<int64_t> m_nowMs{0};
};
