/*
 * Builds the device access for one run and takes it down again. Open picks a simulated or a hidraw
 * backend, then wraps it in the packet trace if asked, and last starts the FIFO control of the
 * simulator. Backend and DeviceClock hand out the outermost layer, so callers fetch them after
 * Open. Close undoes the outside parts in reverse: control thread, tracer, trace file.
 */
#include "backend/mouse_backend.h"

#include "app/backend_options.h"
#include "backend/sim_control.h"
#include "device/discovery/connection_kind.h"
#include "device/transport/tracing_hid_backend.h"
#include "platform/hidraw_access_advisor.h"
#include "platform/hidraw_backend.h"
#include "platform/hotplug_notifier.h"
#include "sim/sim_clock.h"
#include "sim/sim_hid_backend.h"

#include <QDateTime>

#include <cstdio>

MouseBackend::MouseBackend() = default;

MouseBackend::~MouseBackend() {
    Close();
}

QString MouseBackend::Open(const BackendOptions& options, Setup setup) {
    // The caller keeps ownership of this clock, which must outlive the object.
    if (setup.clock)
        m_clock = setup.clock;
    if (options.simulate) {
        auto simulated = std::make_unique<SimHidBackend>();
        // The plain pointer stays valid after the move below, which passes on ownership without
        // moving the simulator itself.
        m_simulator = simulated.get();
        for (ConnectionKind kind : options.simKinds)
            m_simulator->Connect(kind);
        if (setup.prepareSimulator)
            setup.prepareSimulator(*m_simulator);
        // The simulated mouse's own timed events (a restart) happen during the protocol's waits.
        m_simulator->SetClock(*m_clock);
        // The simulator was given the underlying clock; from here on m_clock is the wrapper, so
        // the tracer and the device waits use the one that ticks the simulator.
        m_simClock = std::make_unique<SimTickingClock>(*m_clock, *m_simulator);
        m_clock = m_simClock.get();
        m_backend = std::move(simulated);
    } else {
        auto hidraw = std::make_unique<HidrawBackend>(kMouseVendorId);
        m_hidraw = hidraw.get();
        m_advisor = std::make_unique<HidrawAccessAdvisor>(*hidraw);
        if (setup.watchArrivals)
            m_hotplug = std::make_unique<HotplugNotifier>(*hidraw);
        m_backend = std::move(hidraw);
    }
    // Comes after the branch because the tracer binds to the objects m_backend and m_clock point
    // to at this moment.
    if (!options.traceFile.isEmpty()) {
        if (const QString error = OpenTrace(options.traceFile, setup.program); !error.isEmpty())
            return error;
    }
    if (m_simulator && !options.simControl.isEmpty()) {
        m_control = std::make_unique<SimControl>();
        const std::string program =
            (setup.program.isEmpty() ? QStringLiteral("korvex") : setup.program).toStdString();
        // The callback runs on the reading thread after Open has returned, so it holds its own
        // copy of the program name.
        const QString error =
            m_control->Start(options.simControl, *m_simulator, [program](const std::string& problem) {
                std::fprintf(stderr, "%s: --sim-control: %s\n", program.c_str(), problem.c_str());
            });
        if (!error.isEmpty()) {
            m_control.reset();
            return error;
        }
    }
    return {};
}

QString MouseBackend::OpenTrace(const QString& path, const QString& program) {
    // The trace shows this run alone.
    m_trace.setFileName(path);
    if (!m_trace.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("cannot write the trace file %1: %2").arg(path, m_trace.errorString());
    // The sink runs under the tracer's lock; nothing else touches the file until Close.
    m_tracing = std::make_unique<TracingHidBackend>(*m_backend, *m_clock, [this](std::string_view line) {
        m_trace.write(line.data(), qint64(line.size()));
        m_trace.write("\n", 1);
        // Flushing each line hands it to the system at once, so a crash loses no finished line.
        m_trace.flush();
    });
    const QString start = QStringLiteral("time %1 %2 %3")
                              .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs),
                                   program.isEmpty() ? QStringLiteral("korvex") : program,
                                   m_simulator ? QStringLiteral("simulated") : QStringLiteral("hidraw"));
    m_tracing->Note(start.toStdString());
    return {};
}

void MouseBackend::StopSimControl() {
    if (m_control)
        m_control->Stop();
}

void MouseBackend::Close() {
    StopSimControl();
    // The sink writes to m_trace, so the tracer stops before the file is closed.
    if (m_tracing)
        m_tracing->Stop();
    m_trace.close();
}

// Needs an earlier Open, since m_backend is null until then.
HidBackend& MouseBackend::Backend() {
    return m_tracing ? static_cast<HidBackend&>(*m_tracing) : *m_backend;
}

Clock& MouseBackend::DeviceClock() {
    return *m_clock;
}
