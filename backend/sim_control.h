#pragma once

#include <QString>

#include <functional>
#include <string>
#include <thread>

class SimHidBackend;

// Reads the simulated mouse's commands from a FIFO while the program runs (--sim-control FIFO), one
// line each (sim/sim_commands.h), on a thread of its own; a line it does not take is reported and
// skipped. Writers may come and go: the FIFO stays open for the whole run.
class SimControl {
public:
    using Report = std::function<void(const std::string& problem)>;

    SimControl() = default;
    ~SimControl();
    SimControl(const SimControl&) = delete;
    SimControl& operator=(const SimControl&) = delete;

    // Opens the FIFO and starts reading; returns an error text when path is no FIFO or cannot be
    // opened. report is called from the reading thread.
    QString Start(const QString& path, SimHidBackend& sim, Report report);
    // Stops reading and waits for the thread; a line being run is finished first.
    void Stop();

private:
    void Run(SimHidBackend& sim, Report report);

    int m_fifo = -1;
    int m_keepOpen = -1; // our own writer: the FIFO never reads as ended when the last writer closes
    int m_wake = -1;     // an eventfd that ends the thread's poll
    std::thread m_thread;
};
