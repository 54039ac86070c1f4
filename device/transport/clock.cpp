/*
 * Reads time and waits on the steady clock, or on an atomic millisecond counter that only the
 * waits themselves move forward.
 */
#include "device/transport/clock.h"

#include <thread>

std::chrono::milliseconds SteadyClock::Now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void SteadyClock::SleepFor(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

std::chrono::milliseconds VirtualClock::Now() const {
    return std::chrono::milliseconds(m_nowMs.load());
}

void VirtualClock::SleepFor(std::chrono::milliseconds duration) {
    // Zero and negative waits are ignored, so virtual time cannot run backwards.
    if (duration.count() > 0)
        m_nowMs.fetch_add(duration.count());
}
