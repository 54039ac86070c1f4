#pragma once

#include "device/transport/clock.h"

#include <QFile>
#include <QString>

#include <memory>

class AccessAdvisor;
class HidBackend;
class HotplugNotifier;
class SimHidBackend;
class SimTickingClock;
struct WindowOptions;

// The mouse the program talks to: the simulated one (with its packet trace and the clock that also
// drives its restart after a firmware update) or the real one over hidraw with its access advisor and
// the udev monitor that brings its arrivals and removals to the event loop.
class MouseBackend {
public:
    MouseBackend();
    ~MouseBackend();
    MouseBackend(const MouseBackend&) = delete;
    MouseBackend& operator=(const MouseBackend&) = delete;

    // Makes the backend the options ask for; returns an error text when the trace file cannot be
    // written.
    QString Open(const WindowOptions& options);
    // Stops writing the trace (the device stack has ended).
    void Close();

    HidBackend& Backend() { return *m_backend; }
    // The clock device waits run on.
    Clock& DeviceClock();
    // The simulated mouse, when the program runs with one.
    SimHidBackend* Simulator() { return m_simulator; }
    // Why the real mouse cannot be opened, when it cannot; nullptr with the simulated one.
    AccessAdvisor* Advisor() { return m_advisor.get(); }

private:
    SteadyClock m_clock;
    // The simulated mouse's packet trace (--trace); it outlives the backend that writes it.
    QFile m_trace;
    // With the simulated mouse, device waits also drive its restart after a firmware update.
    std::unique_ptr<SimTickingClock> m_simClock;
    std::unique_ptr<HidBackend> m_backend;
    SimHidBackend* m_simulator = nullptr;
    std::unique_ptr<AccessAdvisor> m_advisor;
    // Watches the backend, so it goes first.
    std::unique_ptr<HotplugNotifier> m_hotplug;
};
