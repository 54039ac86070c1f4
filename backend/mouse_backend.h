#pragma once

#include "device/transport/clock.h"

#include <QFile>
#include <QString>

#include <functional>
#include <memory>

class AccessAdvisor;
class HidBackend;
class HidrawBackend;
class HotplugNotifier;
class SimControl;
class SimHidBackend;
class SimTickingClock;
class TracingHidBackend;
struct BackendOptions;

// The mouse a program talks to, as its options choose it: the simulated one (with the clock that also
// drives its restart after a firmware update) or the real one over hidraw with its access advisor;
// with --trace, every call goes through the packet trace on the way; with --sim-control, a FIFO's
// lines drive the simulated mouse; the window program's real mouse is watched for arrivals and
// removals. The window program and
// korvexctl both make theirs here.
class MouseBackend {
public:
    struct Setup {
        Clock* clock = nullptr; // protocol time; nullptr for real time
        // Called once the simulated mouse exists, before anything uses it (tests inject faults here).
        std::function<void(SimHidBackend&)> prepareSimulator;
        // Names the program in the trace's first line.
        QString program;
        // The real mouse's arrivals and removals are read from udev on this thread's event loop.
        bool watchArrivals = false;
    };

    MouseBackend();
    ~MouseBackend();
    MouseBackend(const MouseBackend&) = delete;
    MouseBackend& operator=(const MouseBackend&) = delete;

    // Makes the backend the options ask for; returns an error text when the trace file cannot be
    // written.
    QString Open(const BackendOptions& options, Setup setup);
    // Stops the simulated mouse's control channel: nothing changes the mouse from outside any more.
    // Called before the device stack shuts down.
    void StopSimControl();
    // Stops the control channel and the trace (the device stack has ended).
    void Close();

    // What the device layer calls: the traced backend with --trace.
    HidBackend& Backend();
    // The clock device waits run on.
    Clock& DeviceClock();
    // The simulated mouse, when the program runs with one.
    SimHidBackend* Simulator() { return m_simulator; }
    // The real mouse's backend; nullptr with the simulated one.
    HidrawBackend* Hidraw() { return m_hidraw; }
    // Why the real mouse cannot be opened, when it cannot; nullptr with the simulated one.
    AccessAdvisor* Advisor() { return m_advisor.get(); }

private:
    QString OpenTrace(const QString& path, const QString& program);

    SteadyClock m_realClock;
    Clock* m_clock = &m_realClock;
    // The trace file outlives the backends that write it.
    QFile m_trace;
    // With the simulated mouse, device waits also drive its restart after a firmware update.
    std::unique_ptr<SimTickingClock> m_simClock;
    std::unique_ptr<HidBackend> m_backend;
    std::unique_ptr<TracingHidBackend> m_tracing;
    std::unique_ptr<SimControl> m_control;
    SimHidBackend* m_simulator = nullptr;
    HidrawBackend* m_hidraw = nullptr;
    std::unique_ptr<AccessAdvisor> m_advisor;
    std::unique_ptr<HotplugNotifier> m_hotplug;
};
