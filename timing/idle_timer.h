#pragma once

#include "timing/timer.h"

#include <chrono>
#include <functional>

// A timer for a program that runs no event loop (the command-line tool does one command and ends):
// started and stopped, it never fires and never counts as running.
class IdleTimer final : public Timer {
public:
    void Start(std::chrono::milliseconds, Repeat, std::function<void()>) override {}
    void Stop() override {}
    bool IsActive() const override { return false; }
};
