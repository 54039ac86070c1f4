#pragma once

#include "app/timer.h"
#include "device/one_shot_timer.h"

#include <chrono>
#include <functional>

// Test doubles of the device layer tests, in a namespace of their own so that their names never
// meet other tests' helpers.
namespace devlayer_test {

// A one-shot timer the test fires by hand.
class ManualOneShot final : public OneShotTimer {
public:
    void Start(std::chrono::milliseconds interval, std::function<void()> onFire) override {
        active = true;
        this->interval = interval;
        fire = std::move(onFire);
        ++starts;
    }
    void Stop() override { active = false; }
    // Runs the timer's function as the event loop would when it is due.
    void Fire() {
        if (active) {
            auto f = fire;
            f();
        }
    }

    bool active = false;
    std::chrono::milliseconds interval{0};
    std::function<void()> fire;
    int starts = 0;
};

// A periodic timer the test fires by hand.
class ManualTimer final : public Timer {
public:
    void Start(int intervalMs, std::function<void()> onFire) override {
        active = true;
        interval = intervalMs;
        fire = std::move(onFire);
    }
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }
    void Fire() {
        if (active)
            fire();
    }

    bool active = false;
    int interval = 0;
    std::function<void()> fire;
};

} // namespace devlayer_test
