#include "device_session.h"

#include "app/device_stack.h"
#include "device/transport/owner_post.h"
#include "headless_hosts.h"
#include "mouse_nodes.h"
#include "platform/hidraw_access_advisor.h"
#include "platform/hidraw_backend.h"
#include "sim/sim_clock.h"
#include "sim/sim_hid_backend.h"
#include "tool_model.h"

#include <QFile>

// The backend, the window's stand-ins and the device layer over them; destroyed in reverse, so the
// stack shuts down before the backend goes.
struct DeviceSession::Stack {
    Stack(std::unique_ptr<HidBackend> hid, Clock& clock, ToolModel& model, bool& active, bool& linked,
          AccessAdvisor* advisor)
        : backend(std::move(hid)),
          device(*backend, clock, model.Writes(),
                 {model.Settings(), model.State().dpiTable, model.State().texts, model.State().capabilities,
                  model.State().status},
                 {active, linked}, {window, window, window.changes, saving, launcher},
                 {writeTimer, presenceTimer, batteryTimer, windowTimer, rescanTimer},
                 {DeviceIoThread::Mode::Inline, {}, queue.Poster(), advisor}) {}

    QFile trace;
    std::unique_ptr<HidBackend> backend;
    HeadlessWindow window;
    NoSaving saving;
    NoLauncher launcher;
    IdleTimer writeTimer;
    IdleTimer presenceTimer;
    IdleTimer batteryTimer;
    IdleTimer windowTimer;
    IdleTimer rescanTimer;
    OwnerCallQueue queue;
    DeviceStack device;
};

DeviceSession::DeviceSession(ToolModel& model, SessionSpec spec, TransactionListener* listener)
    : m_model(model), m_spec(std::move(spec)), m_listener(listener) {}

DeviceSession::~DeviceSession() {
    if (m_stack) {
        m_stack->device.Shutdown();
        if (m_sim)
            m_sim->SetTraceSink({});
    }
}

QString DeviceSession::Start() {
    std::unique_ptr<HidBackend> backend;
    if (m_spec.simulate) {
        auto simulated = std::make_unique<SimHidBackend>();
        m_sim = simulated.get();
        for (ConnectionKind kind : m_spec.simKinds)
            m_sim->Connect(kind);
        if (m_spec.prepareSimulator)
            m_spec.prepareSimulator(*m_sim);
        backend = std::move(simulated);
    } else {
        auto hidraw = std::make_unique<HidrawBackend>(kMouseVendorId);
        m_hidraw = hidraw.get();
        backend = std::move(hidraw);
    }

    Clock* clock = m_spec.clock ? m_spec.clock : &m_realClock;
    if (m_sim) {
        // The simulated mouse's own timed events (a restart) happen during the protocol's waits.
        m_sim->SetClock(*clock);
        m_simClock = std::make_unique<SimTickingClock>(*clock, *m_sim);
        clock = m_simClock.get();
    }
    m_clock = clock;
    m_advisor = m_hidraw ? std::make_unique<HidrawAccessAdvisor>(*m_hidraw) : nullptr;
    m_stack =
        std::make_unique<Stack>(std::move(backend), *clock, m_model, m_active, m_linked, m_advisor.get());

    if (m_sim && !m_spec.traceFile.isEmpty()) {
        QFile& trace = m_stack->trace;
        trace.setFileName(m_spec.traceFile);
        if (!trace.open(QIODevice::WriteOnly | QIODevice::Append))
            return QStringLiteral("cannot write the trace file %1: %2")
                .arg(m_spec.traceFile, trace.errorString());
        m_sim->SetTraceSink([&trace](const std::string& line) {
            trace.write(line.data(), qint64(line.size()));
            trace.write("\n", 1);
            trace.flush();
        });
    }

    m_stack->device.Io().SetListener(m_listener);
    m_stack->device.Start();
    return {};
}

DeviceSession::Reach DeviceSession::Reachability() const {
    const DeviceLink& link = m_stack->device.Link();
    if (link.WiredOrBleOpen())
        return Reach::Ok;
    if (link.Channel(ConnectionKind::Receiver))
        return m_linked ? Reach::Ok : Reach::NotLinked;
    if (!m_stack->window.accessProblems.isEmpty())
        return Reach::NoPermission;
    return Reach::NotConnected;
}

QString DeviceSession::ReachMessage() const {
    switch (Reachability()) {
    case Reach::Ok:
        return {};
    case Reach::NotLinked:
        return QStringLiteral("the receiver is connected, but the mouse is not linked to it (switched off "
                              "or asleep?)");
    case Reach::NoPermission: {
        QStringList nodes;
        for (const MouseNode& node : ListMouseNodes(*m_stack->backend))
            if (!node.accessible)
                nodes << node.node;
        return QStringLiteral("the mouse is connected, but this user may not open %1; run 'korvexctl "
                              "doctor' to see what to do")
            .arg(nodes.join(QStringLiteral(", ")));
    }
    case Reach::NotConnected:
        break;
    }
    return QStringLiteral("no mouse connected (vendor 04f3; product 026e cable, 026f receiver, 026d "
                          "Bluetooth LE)");
}

int DeviceSession::DrainReports() {
    return m_stack->queue.Drain();
}

HidBackend& DeviceSession::Backend() {
    return *m_stack->backend;
}
DeviceLink& DeviceSession::Link() {
    return m_stack->device.Link();
}
DeviceIoThread& DeviceSession::Io() {
    return m_stack->device.Io();
}
FactoryReset DeviceSession::MakeFactoryReset(UserNotices& notices, Saving& saving) {
    return m_stack->device.MakeFactoryReset(notices, saving);
}
DeviceWriter& DeviceSession::Writer() {
    return m_stack->device.Writer();
}
HeadlessWindow& DeviceSession::Window() {
    return m_stack->window;
}
DeviceMonitor& DeviceSession::Monitor() {
    return m_stack->device.Monitor();
}
DeviceDiscovery& DeviceSession::Discovery() {
    return m_stack->device.Discovery();
}

QString KindName(ConnectionKind kind) {
    const std::string_view name = InfoOf(kind).name;
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

std::optional<ConnectionKind> KindOfName(const QString& name) {
    for (const auto& info : kConnectionKindTable)
        if (name == KindName(info.kind))
            return info.kind;
    return std::nullopt;
}
