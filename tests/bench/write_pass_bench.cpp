// A full write pass of a profile whose six buttons hold six different 125-action macros: the host's
// CPU time on virtual time, and the wall time on the real clock against the sum of the waits the
// protocol mandates.
#include "app/device_stack.h"
#include "device/transport/device_io_thread.h"
#include "device/transport/device_link.h"
#include "device/transport/owner_post.h"
#include "device/write/device_writer.h"
#include "macros/function_codes.h"
#include "macros/macro_library.h"
#include "settings/profile_record.h"
#include "settings/sensor_dpi_table.h"
#include "settings/text_table.h"
#include "sim/sim_hid_backend.h"
#include "tests/doubles/stack_doubles.h"
#include "timing/idle_timer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

namespace {

using namespace std::chrono_literals;

constexpr uint16_t kSensor = 0x3311;

// The current profile's six buttons hold six different 125-action macros of the library.
struct BenchModel : StackModel {
    BenchModel() {
        state.settings.sensorId = kSensor;
        BuildSensorDpiTable(kSensor, state.dpiTable);
        ProfileRecord& profile = writes.CurrentProfile();
        SetDefaults(profile, 0, state.texts, kSensor);
        MacroLibrary& library = state.macros;
        for (int b = 0; b < ProfileRecord::kButtons; ++b) {
            MacroLocation where;
            library.AddMacro(MacroLocation::None(), QStringLiteral("m%1").arg(b), &where);
            MacroRecord& macro = *library.Locate(where)->macro;
            for (int i = 0; i < 125; ++i) {
                macro.Insert(macro.actionCount,
                             MacroAction::Key(static_cast<uint8_t>(0x41 + (i + b) % 26), i % 2));
                macro.Insert(macro.actionCount, MacroAction::Delay(static_cast<uint32_t>(5 + i)));
            }
            macro.deviceActionCount = 125;
            ButtonAssignment& button = *profile.Button(b);
            button.functionCode = {FN_MACRO, 0, 0};
            button.macroKeyIndex = macro.macroKeyIndex;
            button.macro.CopyIntoButton(&macro);
        }
    }
};

// A peer that takes every packet at once, so only the host's work is measured.
class AckingBackend : public HidBackend {
public:
    std::vector<HidInterfaceInfo> Enumerate() override { return {}; }
    HidHandle Open(const std::string&) override { return HidHandle{1}; }
    void Close(HidHandle) override {}
    HidResult SetFeature(HidHandle, std::span<const uint8_t>) override { return {}; }
    HidResult GetFeature(HidHandle, std::span<uint8_t> report) override {
        report[1] = 1;
        return {};
    }
    HidReadResult ReadInput(HidHandle, std::span<uint8_t>, std::chrono::milliseconds) override { return {}; }
    void SetHotplugListener(std::function<void(const HidHotplugEvent&)>) override {}
};

// The real clock, summing every wait it is asked for.
class CountingClock : public Clock {
public:
    std::chrono::milliseconds Now() const override { return m_clock.Now(); }
    void SleepFor(std::chrono::milliseconds duration) override {
        m_mandated += duration.count();
        m_clock.SleepFor(duration);
    }
    int64_t MandatedMs() const { return m_mandated.load(); }

private:
    SteadyClock m_clock;
    std::atomic<int64_t> m_mandated{0};
};

// The device stack over one peer, with the cable's command channel open. Nothing here runs an event
// loop, so its timers never fire; nothing is scanned.
struct BenchStack {
    BenchStack(HidBackend& backend, Clock& clock, DeviceIoThread::Mode mode)
        : stack(backend, clock, model.writes, model.Reports(), host.Flags(), host.Hosts(),
                {idle, idle, idle, idle, idle}, {mode, {}, queue.Poster()}) {
        host.active = true;
        host.linked = true;
        stack.Link().OpenChannel(ConnectionKind::Wired, SimHidBackend::CommandPath(ConnectionKind::Wired));
    }
    // A pass of a writer that knows nothing of what the mouse holds: every group and every macro
    // differs from its shadow.
    void FullPass() {
        DeviceWriter& writer = stack.Writer();
        writer.Shadows() = ShadowSet{};
        for (auto group :
             {WriteGroup::Buttons, WriteGroup::Performance, WriteGroup::Power, WriteGroup::SensorOptions})
            writer.MarkDirty(group);
        writer.WritePass();
    }

    BenchModel model;
    StackWindow host;
    IdleTimer idle;
    OwnerCallQueue queue;
    DeviceStack stack;
};

// Host CPU time of one full pass on virtual time. Arg 0: a peer that acknowledges everything; arg 1:
// the simulated mouse, which decodes every packet.
void BM_FullWritePassVirtualClock(benchmark::State& state) {
    VirtualClock clock;
    std::unique_ptr<HidBackend> backend;
    if (state.range(0) == 0) {
        backend = std::make_unique<AckingBackend>();
    } else {
        auto sim = std::make_unique<SimHidBackend>();
        sim->Connect(ConnectionKind::Wired);
        backend = std::move(sim);
    }
    BenchStack bench(*backend, clock, DeviceIoThread::Mode::Inline);
    int64_t virtualMs = 0;
    for (auto _ : state) {
        const auto before = clock.Now();
        bench.FullPass();
        virtualMs = (clock.Now() - before).count();
        benchmark::ClobberMemory();
    }
    state.counters["virtual_ms_per_pass"] = static_cast<double>(virtualMs);
}
BENCHMARK(BM_FullWritePassVirtualClock)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Wall time of the same pass on the real clock, sent by the device I/O thread, against the sum of
// its mandated waits.
void BM_FullWritePassRealClock(benchmark::State& state) {
    CountingClock clock;
    SimHidBackend sim;
    sim.Connect(ConnectionKind::Wired);
    BenchStack bench(sim, clock, DeviceIoThread::Mode::Threaded);
    double wallMs = 0;
    int64_t mandatedMs = 0;
    for (auto _ : state) {
        const int64_t mandatedBefore = clock.MandatedMs();
        const auto start = std::chrono::steady_clock::now();
        bench.FullPass();
        bench.stack.Io().WaitIdle();
        wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        mandatedMs += clock.MandatedMs() - mandatedBefore;
    }
    state.counters["wall_ms"] = wallMs / static_cast<double>(state.iterations());
    state.counters["mandated_ms"] = static_cast<double>(mandatedMs) / static_cast<double>(state.iterations());
    state.counters["overhead_pct"] =
        100.0 * (wallMs - static_cast<double>(mandatedMs)) / static_cast<double>(mandatedMs);
}
BENCHMARK(BM_FullWritePassRealClock)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
