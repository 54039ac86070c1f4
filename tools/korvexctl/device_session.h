#pragma once

#include "app/backend_options.h"
#include "device/commands/factory_reset.h"
#include "device/discovery/connection_kind.h"
#include "device/transport/clock.h"
#include "device/transport/transaction_listener.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AccessAdvisor;
class DeviceDiscovery;
class DeviceLink;
class DeviceMonitor;
class DeviceWriter;
class DeviceIoThread;
class HeadlessWindow;
class HidBackend;
class HidrawBackend;
class MouseBackend;
class SimHidBackend;
class ToolModel;

// Where the session's mouse comes from: the tool's options, and what tests inject.
struct SessionSpec : BackendOptions {
    Clock* clock = nullptr; // protocol time; nullptr for real time
    // Called once the simulated mouse exists, before the scan (tests inject faults here).
    std::function<void(SimHidBackend&)> prepareSimulator;
};

// The device layer of the window without the window: backend, device link, device I/O thread in
// inline mode (each batch is sent before Submit returns), write pass, monitor and discovery. Start
// does what the window's start-up does for the device: prime the shadows from the current profile,
// then scan, open the command channels and read the status (which sets the link flag).
class DeviceSession {
public:
    enum class Reach { Ok, NotConnected, NoPermission, NotLinked };

    DeviceSession(ToolModel& model, SessionSpec spec, TransactionListener* listener);
    ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // Returns an error text, empty on success (the trace file could not be written).
    QString Start();

    // Whether a write pass can reach the mouse, and a one-line message when it cannot.
    Reach Reachability() const;
    QString ReachMessage() const;

    // Takes the arrivals and removals udev reported meanwhile, then runs what the input readers and the
    // hotplug listener handed over so far; returns how many calls.
    int DrainReports();

    bool Linked() const { return m_linked; }
    HidBackend& Backend();
    // The simulated mouse; nullptr for a real one.
    SimHidBackend* Simulator();
    // The clock the device layer waits on.
    Clock& ProtocolClock();
    HidrawBackend* Hidraw();
    DeviceLink& Link();
    DeviceIoThread& Io();
    DeviceWriter& Writer();
    HeadlessWindow& Window();
    DeviceMonitor& Monitor();
    DeviceDiscovery& Discovery();
    // The factory-reset flows of the session's device stack; the caller answers and saves.
    FactoryReset MakeFactoryReset(UserNotices& notices, Saving& saving);

private:
    struct Stack;

    ToolModel& m_model;
    SessionSpec m_spec;
    TransactionListener* m_listener;
    bool m_active = true;
    bool m_linked = false;
    std::unique_ptr<MouseBackend> m_mouse; // outlives the stack
    std::unique_ptr<Stack> m_stack;
};

// The trace name of a kind ("wired", "ble", "receiver") and back.
QString KindName(ConnectionKind kind);
std::optional<ConnectionKind> KindOfName(const QString& name);
