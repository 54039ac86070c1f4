/*
 * Builds the parts of the device layer, connects them and runs their start and stop order. Parts
 * hold references to parts built before them, and callbacks carry calls between applier, discovery
 * and writer. Control enters through Start, and Shutdown ends it once, either called directly or
 * from the destructor.
 */
#include "app/device_stack.h"

// Initialisers run in the order the class declares its members, so moving a member can break this:
// m_monitor takes m_writer.Dirty() and needs the writer already built.
DeviceStack::DeviceStack(HidBackend& backend, Clock& clock, WriteModel& writeModel, ReportModel reportModel,
                         WindowFlags flags, DeviceStackHosts hosts, DeviceStackTimers timers,
                         DeviceStackOptions options)
    : m_backend(backend), m_writeModel(writeModel), m_hosts(hosts), m_link(backend, clock),
      m_io(m_link, options.mode, std::move(options.ioPost)),
      m_writer(m_link, m_io, writeModel, flags, hosts.notices, hosts.changes, hosts.saving, timers.write),
      m_applier(reportModel, hosts.changes, hosts.saving, hosts.launcher,
                [this] { m_writer.PrimeShadows(); }),
      m_monitor(m_link, m_io, m_applier, m_writer.Dirty(), reportModel.status, hosts.changes, hosts.presence,
                hosts.notices, flags, {timers.presence, timers.battery, timers.window}),
      m_discovery(backend, m_link, m_monitor, reportModel.status, hosts.presence, hosts.notices,
                  hosts.changes, reportModel.capabilities, timers.rescan, std::move(options.readerPost),
                  options.advisor) {
    // Set before Start can scan, so the writer also hears of the first channels opened.
    m_discovery.SetChannelOpenedListener([this](ConnectionKind) { m_writer.OnChannelOpened(); });
}

DeviceStack::~DeviceStack() {
    if (!m_shutDown)
        Shutdown();
}

void DeviceStack::Start() {
    m_discovery.RegisterDeviceNotifications();
    m_writer.PrimeShadows();
    m_discovery.ScanDevices();
}

void DeviceStack::Shutdown() {
    m_shutDown = true;
    // Batches for a mouse that is gone are dropped by the I/O thread at once, so the wait ends early
    // then too; it is skipped when no channel is open.
    if (m_link.AnyChannelOpen())
        m_io.WaitIdleFor(kShutdownDrainLimit);
    // Stop comes before the unlimited wait, so that wait covers only the transaction in progress
    // and not the rest of the queue. Discovery closes the channels last, when no transaction uses
    // them.
    m_io.Stop();
    m_io.WaitIdle();
    m_discovery.Shutdown();
}

void DeviceStack::StartTimer(WindowTimerId id, std::chrono::milliseconds interval) {
    switch (id) {
    case WindowTimerId::kHideWindow:
        m_monitor.StartWindowTimer();
        break;
    case WindowTimerId::kPresenceCheck:
        m_monitor.StartPresenceCheck(interval);
        break;
    default:
        break;
    }
}

FactoryReset DeviceStack::MakeFactoryReset() {
    return MakeFactoryReset(m_hosts.notices, m_hosts.saving);
}

FactoryReset DeviceStack::MakeFactoryReset(UserNotices& notices, Saving& saving) {
    // Changes are still announced on the stack's own hub, even when the caller supplies the
    // notices and saving.
    return FactoryReset(m_link, m_io, m_writer, m_writeModel, notices, m_hosts.changes, saving);
}
