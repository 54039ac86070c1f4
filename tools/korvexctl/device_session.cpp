/*
 * Opens the mouse backend and builds the device layer over it, then hands the tool's commands the
 * parts they ask for. Start must succeed first: it creates the backend, then the stack that holds
 * a reference to it, and after an error text the stack stays null, so the accessors that go
 * through it may not be used. The stack is given m_linked by reference, and Reachability reads
 * that flag together with the open channels and the recorded access problems. Calls handed to the
 * stack's queue wait there until DrainReports runs them.
 */
#include "device_session.h"

#include "app/device_stack.h"
#include "backend/mouse_backend.h"
#include "device/transport/owner_post.h"
#include "headless_hosts.h"
#include "mouse_nodes.h"
#include "platform/hidraw_backend.h"
#include "tool_model.h"

// The window's stand-ins and the device layer over the backend; destroyed in reverse, so the stack
// shuts down before its stand-ins go.
struct DeviceSession::Stack {
    Stack(HidBackend& hid, Clock& clock, ToolModel& model, bool& active, bool& linked, AccessAdvisor* advisor)
        : backend(hid), device(backend, clock, model.Writes(),
                               {model.Settings(), model.State().dpiTable, model.State().texts,
                                model.State().capabilities, model.State().status},
                               {active, linked}, {window, window, window.changes, saving, launcher},
                               {writeTimer, presenceTimer, batteryTimer, windowTimer, rescanTimer},
                               {DeviceIoThread::Mode::Inline, {}, queue.Poster(), advisor}) {}

    HidBackend& backend;
    HeadlessWindow window;
    NoSaving saving;
    NoLauncher launcher;
    IdleTimer writeTimer;
    IdleTimer presenceTimer;
    IdleTimer batteryTimer;
    IdleTimer windowTimer;
    IdleTimer rescanTimer;
    OwnerCallQueue queue;
    // Declared last because its constructor is handed the window, the savers, the timers and the
    // queue's poster; members are constructed in declaration order, so all of them exist by then.
    DeviceStack device;
};

DeviceSession::DeviceSession(ToolModel& model, SessionSpec spec, TransactionListener* listener)
    : m_model(model), m_spec(std::move(spec)), m_listener(listener) {}

DeviceSession::~DeviceSession() {
    // Each pointer is tested because Start may not have run or may have failed after creating only
    // m_mouse. The backend is closed last, since the stack works through a reference to it until
    // it has shut down.
    if (m_mouse)
        m_mouse->StopSimControl();
    if (m_stack)
        m_stack->device.Shutdown();
    if (m_mouse)
        m_mouse->Close();
}

QString DeviceSession::Start() {
    m_mouse = std::make_unique<MouseBackend>();
    const QString error = m_mouse->Open(m_spec, {.clock = m_spec.clock,
                                                 .prepareSimulator = m_spec.prepareSimulator,
                                                 .program = QStringLiteral("korvexctl")});
    if (!error.isEmpty())
        return error;
    m_stack = std::make_unique<Stack>(m_mouse->Backend(), m_mouse->DeviceClock(), m_model, m_active, m_linked,
                                      m_mouse->Advisor());
    // Set before the device starts, so that the listener is already in place for the transactions
    // of the start-up itself.
    m_stack->device.Io().SetListener(m_listener);
    m_stack->device.Start();
    return {};
}

DeviceSession::Reach DeviceSession::Reachability() const {
    const DeviceLink& link = m_stack->device.Link();
    // An open cable or Bluetooth LE channel is enough by itself. Only the receiver needs the link
    // flag, because its channel can be open while no mouse answers behind it.
    if (link.WiredOrBleOpen())
        return Reach::Ok;
    if (link.Channel(ConnectionKind::Receiver))
        return m_linked ? Reach::Ok : Reach::NotLinked;
    // Looked at only when no channel is open, so a node that could not be opened does not hide a
    // connection that works.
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
        for (const MouseNode& node : ListMouseNodes(m_stack->backend))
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
    // The tool has no event loop: the arrivals and removals udev reported meanwhile are taken here.
    if (HidrawBackend* hidraw = Hidraw())
        hidraw->DispatchHotplug();
    // Drained after the hotplug dispatch, so that calls the dispatch has just queued run in this
    // same pass.
    return m_stack->queue.Drain();
}

HidBackend& DeviceSession::Backend() {
    return m_stack->backend;
}
SimHidBackend* DeviceSession::Simulator() {
    return m_mouse ? m_mouse->Simulator() : nullptr;
}
Clock& DeviceSession::ProtocolClock() {
    return m_mouse->DeviceClock();
}
HidrawBackend* DeviceSession::Hidraw() {
    return m_mouse ? m_mouse->Hidraw() : nullptr;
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
    // The name is a string_view, which need not end in a null character, so its length is passed
    // along.
    const std::string_view name = InfoOf(kind).name;
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

std::optional<ConnectionKind> KindOfName(const QString& name) {
    for (const auto& info : kConnectionKindTable)
        if (name == KindName(info.kind))
            return info.kind;
    return std::nullopt;
}
