/*
 * Picks the mouse the program works with: a simulated one, or the hidraw devices with an access
 * advisor and a hotplug notifier beside them. Open fills the members for one of the two, and which
 * are set then steers Close and DeviceClock, so it must run first.
 */
#include "shell/mouse_backend.h"

#include "app/window_options.h"
#include "device/discovery/connection_kind.h"
#include "platform/hidraw_access_advisor.h"
#include "platform/hidraw_backend.h"
#include "platform/hotplug_notifier.h"
#include "sim/sim_clock.h"
#include "sim/sim_hid_backend.h"

MouseBackend::MouseBackend() = default;

MouseBackend::~MouseBackend() = default;

QString MouseBackend::Open(const WindowOptions& options) {
    if (options.simulate) {
        auto simulated = std::make_unique<SimHidBackend>();
        // Ownership moves to m_backend below; this plain pointer keeps the simulator's own calls
        // reachable.
        m_simulator = simulated.get();
        for (ConnectionKind kind : options.simKinds)
            m_simulator->Connect(kind);
        m_simulator->SetClock(m_clock);
        m_simClock = std::make_unique<SimTickingClock>(m_clock, *m_simulator);
        m_backend = std::move(simulated);
        if (!options.traceFile.isEmpty()) {
            // The trace shows this run alone. The sink runs on the device I/O thread, under the
            // simulator's lock; nothing else touches the file until the device stack has ended.
            m_trace.setFileName(options.traceFile);
            if (!m_trace.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return QStringLiteral("cannot write the trace file %1: %2")
                    .arg(options.traceFile, m_trace.errorString());
            m_simulator->SetTraceSink([&trace = m_trace](const std::string& line) {
                trace.write(line.data(), qint64(line.size()));
                trace.write("\n", 1);
                // Flushed per line, so the file holds every finished line even when the process
                // ends abruptly.
                trace.flush();
            });
        }
    } else {
        auto hidraw = std::make_unique<HidrawBackend>(kMouseVendorId);
        // Both helpers take the backend by reference before the move empties hidraw; the object
        // keeps its address.
        m_advisor = std::make_unique<HidrawAccessAdvisor>(*hidraw);
        m_hotplug = std::make_unique<HotplugNotifier>(*hidraw);
        m_backend = std::move(hidraw);
    }
    return {};
}

void MouseBackend::Close() {
    // An empty sink ends the tracing into m_trace.
    if (m_simulator)
        m_simulator->SetTraceSink({});
}

Clock& MouseBackend::DeviceClock() {
    // Without a simulator, or before Open, this is the plain clock.
    return m_simClock ? static_cast<Clock&>(*m_simClock) : m_clock;
}
