#pragma once

#include "timing/timer.h"

#include <chrono>
#include <functional>
#include <utility>

// A timer the test fires by hand, in place of the event loop's.
class ManualTimer final : public Timer {
public:
    void Start(std::chrono::milliseconds interval, Repeat repeat, std::function<void()> onFire) override {
        active = true;
        this->interval = interval;
        this->repeat = repeat;
        fire = std::move(onFire);
        ++starts;
    }
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }

    // Runs the timer's function as the event loop would when it is due: a one-shot timer stops first.
    // Returns false, running nothing, when the timer is not running.
    bool Fire() {
        if (!active)
            return false;
        if (repeat == Repeat::Once)
            active = false;
        // A copy: the function may restart the timer with another one.
        auto call = fire;
        call();
        return true;
    }

    bool active = false;
    std::chrono::milliseconds interval{0};
    Repeat repeat = Repeat::Once;
    std::function<void()> fire;
    int starts = 0;
};
