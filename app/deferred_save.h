#pragma once

#include "timing/timer.h"

#include <chrono>
#include <functional>

// Saves the settings 10 s after the last device write pass. Each pass calls Restart, which starts the
// wait anew; the save runs once when the wait ends, or at exit when one is still pending.
class DeferredSave {
public:
    // Window timer 70.
    static constexpr std::chrono::milliseconds kDelay{10000};

    DeferredSave(Timer& timer, std::function<void()> save);

    void Restart();
    // A change the mouse made itself: the save is due, but the wait is not started anew. It runs
    // when a running wait ends, or at exit.
    void MarkPending() { m_pending = true; }
    // The save at exit: runs it when one is pending.
    void Flush();
    bool Pending() const { return m_pending; }

private:
    void Fire();

    Timer& m_timer;
    std::function<void()> m_save;
    bool m_pending = false;
};
