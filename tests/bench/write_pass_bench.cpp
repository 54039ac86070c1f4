// A full write pass of a profile whose six buttons hold six different 125-action macros: the host's
// CPU time on virtual time, and the wall time on the real clock against the sum of the waits the
// protocol mandates.
#include "device/transport/device_io_thread.h"
#include "device/transport/device_link.h"
#include "device/write/device_writer.h"
#include "device/write/write_model.h"
#include "macros/function_codes.h"
#include "macros/macro_library.h"
#include "settings/profile_record.h"
#include "settings/sensor_dpi_table.h"
#include "settings/text_table.h"
#include "sim/sim_hid_backend.h"
#include "tests/doubles/recording_window.h"
#include "timing/timer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

namespace {

using namespace std::chrono_literals;

class BenchModel : public WriteModel {
public:
    BenchModel() {
        BuildSensorDpiTable(0x3311, table);
        SetDefaults(profile, 0, texts, 0x3311);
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
    ProfileRecord& CurrentProfile() override { return profile; }
    int CurrentProfileIndex() const override { return 0; }
    uint16_t SensorId() const override { return 0x3311; }
    const SensorDpiTable& DpiTable() const override { return table; }
    const MacroLibrary& Library() const override { return library; }
    const TextTable& Texts() const override { return texts; }
    bool& MacrosChanged() override { return macrosChanged; }

    ProfileRecord profile;
    SensorDpiTable table;
    MacroLibrary library;
    TextTable texts;
    bool macrosChanged = false;
};

class IdleTimer : public Timer {
public:
    void Start(std::chrono::milliseconds, Repeat, std::function<void()>) override {}
    void Stop() override {}
    bool IsActive() const override { return false; }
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

void MarkEverything(DeviceWriter& writer) {
    for (auto group :
         {WriteGroup::Buttons, WriteGroup::Performance, WriteGroup::Power, WriteGroup::SensorOptions})
        writer.MarkDirty(group);
}

// Host CPU time of one full pass on virtual time. Arg 0: a peer that acknowledges everything; arg 1:
// the simulated mouse, which decodes every packet.
void BM_FullWritePassVirtualClock(benchmark::State& state) {
    BenchModel model;
    RecordingWindow window;
    RecordingSaving saving;
    bool active = true, linked = true;
    IdleTimer timer;
    VirtualClock clock;
    std::unique_ptr<HidBackend> backend;
    if (state.range(0) == 0) {
        backend = std::make_unique<AckingBackend>();
    } else {
        auto sim = std::make_unique<SimHidBackend>();
        sim->Connect(ConnectionKind::Wired);
        backend = std::move(sim);
    }
    DeviceLink link(*backend, clock);
    link.OpenChannel(ConnectionKind::Wired, SimHidBackend::CommandPath(ConnectionKind::Wired));
    DeviceIoThread io(link, DeviceIoThread::Mode::Inline);
    int64_t virtualMs = 0;
    for (auto _ : state) {
        // A writer with empty shadows: every group and every macro differs from what it knows.
        DeviceWriter writer(link, io, model, {active, linked}, window, window, saving, timer);
        MarkEverything(writer);
        const auto before = clock.Now();
        writer.WritePass();
        virtualMs = (clock.Now() - before).count();
        benchmark::ClobberMemory();
    }
    state.counters["virtual_ms_per_pass"] = static_cast<double>(virtualMs);
}
BENCHMARK(BM_FullWritePassVirtualClock)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Wall time of the same pass on the real clock, sent by the device I/O thread, against the sum of
// its mandated waits.
void BM_FullWritePassRealClock(benchmark::State& state) {
    BenchModel model;
    RecordingWindow window;
    RecordingSaving saving;
    bool active = true, linked = true;
    IdleTimer timer;
    CountingClock clock;
    SimHidBackend sim;
    sim.Connect(ConnectionKind::Wired);
    DeviceLink link(sim, clock);
    link.OpenChannel(ConnectionKind::Wired, SimHidBackend::CommandPath(ConnectionKind::Wired));
    DeviceIoThread io(link, DeviceIoThread::Mode::Threaded);
    double wallMs = 0;
    int64_t mandatedMs = 0;
    for (auto _ : state) {
        DeviceWriter writer(link, io, model, {active, linked}, window, window, saving, timer);
        MarkEverything(writer);
        const int64_t mandatedBefore = clock.MandatedMs();
        const auto start = std::chrono::steady_clock::now();
        writer.WritePass();
        io.WaitIdle();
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
