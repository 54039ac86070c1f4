#pragma once

#include "device/commands/factory_reset.h"
#include "device/discovery/device_discovery.h"
#include "device/discovery/device_monitor.h"
#include "device/discovery/device_report_applier.h"
#include "device/roles/change_hub.h"
#include "device/roles/program_launcher.h"
#include "device/roles/saving.h"
#include "device/roles/window_flags.h"
#include "device/roles/window_roles.h"
#include "device/transport/clock.h"
#include "device/transport/device_io_thread.h"
#include "device/transport/device_link.h"
#include "device/transport/owner_post.h"
#include "device/write/device_writer.h"
#include "device/write/write_model.h"
#include "timing/timer.h"
#include "timing/window_timer_ids.h"

#include <chrono>

class HidBackend;

// The window's side of the device layer: its roles, the hub its changes are announced on, its deferred
// save and the launcher of programs.
struct DeviceStackHosts {
    UserNotices& notices;
    WindowPresence& presence;
    ChangeHub& changes;
    Saving& saving;
    ProgramLauncher& launcher;
};

// The owner thread's timers the device layer runs on.
struct DeviceStackTimers {
    Timer& write;    // 30, the deferred write pass
    Timer& presence; // 80
    Timer& battery;  // 110
    Timer& window;   // 40
    Timer& rescan;   // 120
};

// How transactions run and how the I/O thread, the readers and the hotplug listener reach the owner.
struct DeviceStackOptions {
    DeviceIoThread::Mode mode = DeviceIoThread::Mode::Threaded;
    // Outcomes of the I/O thread; empty: called on the I/O thread (inline mode: the owner itself).
    OwnerPost ioPost;
    // Input reports and hotplug events.
    OwnerPost readerPost;
    AccessAdvisor* advisor = nullptr;
};

// The device layer assembled in its one order: link over the backend, I/O thread, write pass, report
// applier, monitor, and discovery with its readers. Members are destroyed in reverse, so discovery ends
// the readers before the link goes. The backend and everything passed by reference outlive the stack.
class DeviceStack {
public:
    // How long shutdown waits for queued batches while a mouse is still connected.
    static constexpr std::chrono::milliseconds kShutdownDrainLimit{2000};

    DeviceStack(HidBackend& backend, Clock& clock, WriteModel& writeModel, ReportModel reportModel,
                WindowFlags flags, DeviceStackHosts hosts, DeviceStackTimers timers,
                DeviceStackOptions options);
    // Shuts down when Shutdown was not called.
    ~DeviceStack();
    DeviceStack(const DeviceStack&) = delete;
    DeviceStack& operator=(const DeviceStack&) = delete;

    // The window's start-up order for the device: notifications, shadows primed from the current
    // profile, then the scan (which opens the command channels and reads the status).
    void Start();
    // Lets the batches already queued reach a connected mouse (at most kShutdownDrainLimit), so a
    // change made just before quitting is not lost; then stops the I/O thread, which drops whatever is
    // left, waits for the transaction in progress, and closes the channels and readers.
    void Shutdown();
    // The start-up sequence's timers the device layer runs: the hide-window timer (40) and the
    // presence check (80) after interval; other ids are not the device layer's.
    void StartTimer(WindowTimerId id, std::chrono::milliseconds interval);

    HidBackend& Backend() { return m_backend; }
    DeviceLink& Link() { return m_link; }
    const DeviceLink& Link() const { return m_link; }
    DeviceIoThread& Io() { return m_io; }
    DeviceWriter& Writer() { return m_writer; }
    DeviceReportApplier& Applier() { return m_applier; }
    DeviceMonitor& Monitor() { return m_monitor; }
    DeviceDiscovery& Discovery() { return m_discovery; }

    // The factory-reset flows over this stack's link, I/O thread and writer, telling the user, refreshing
    // and saving through the stack's own hosts, or through the caller's.
    FactoryReset MakeFactoryReset();
    FactoryReset MakeFactoryReset(UserNotices& notices, Saving& saving);

private:
    HidBackend& m_backend;
    WriteModel& m_writeModel;
    DeviceStackHosts m_hosts;
    DeviceLink m_link;
    DeviceIoThread m_io;
    DeviceWriter m_writer;
    DeviceReportApplier m_applier;
    DeviceMonitor m_monitor;
    DeviceDiscovery m_discovery;
    bool m_shutDown = false;
};
