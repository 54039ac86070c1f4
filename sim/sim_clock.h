#pragma once

#include "device/transport/clock.h"
#include "sim/sim_hid_backend.h"

// A clock that lets the simulated mouse's own timed events (a restarted cable interface coming back)
// happen during the protocol's waits: after every wait on the inner clock it advances the simulator.
class SimTickingClock final : public Clock {
public:
    SimTickingClock(Clock& inner, SimHidBackend& sim) : m_inner(inner), m_sim(sim) {}

    std::chrono::milliseconds Now() const override { return m_inner.Now(); }
    void SleepFor(std::chrono::milliseconds duration) override {
        m_inner.SleepFor(duration);
        m_sim.AdvanceTime();
    }

private:
    Clock& m_inner;
    SimHidBackend& m_sim;
};
