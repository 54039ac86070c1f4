// The window stays responsive while a long write pass runs: six buttons get six different 125-action
// macros (about 11 s of waits the protocol demands), sent to the simulated mouse by the device I/O
// thread, while a probe timer on the window's event loop measures the longest gap between two of its
// turns. Reported as counters: the longest gap (goal below 16 ms) and the pass's duration.

#include "app/app_state.h"
#include "app/device_stack.h"
#include "app/gui/korvex_app.h"
#include "device/write/device_writer.h"
#include "macros/function_codes.h"
#include "sim/sim_hid_backend.h"
#include "ui/ui_metrics.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>

#include <benchmark/benchmark.h>

namespace {

void GiveEveryButtonALongMacro(AppState& state) {
    ProfileRecord& profile = CurrentProfileOf(state);
    for (int b = 0; b < ProfileRecord::kButtons; ++b) {
        MacroLocation where;
        state.macros.AddMacro(MacroLocation::None(), QStringLiteral("bench%1").arg(b), &where);
        MacroRecord& macro = *state.macros.Locate(where)->macro;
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

void BM_EventLoopGapDuringMacroPass(benchmark::State& bench) {
    for (auto _ : bench) {
        QTemporaryDir dir;
        WindowOptions options;
        options.simulate = true;
        options.simKinds = {ConnectionKind::Wired};
        options.dataDir = dir.path();
        options.scale = 1;
        KorvexApp app(options);
        if (!app.Start().isEmpty() || !app.WaitForLink(3000)) {
            bench.SkipWithError("the simulated mouse did not answer");
            return;
        }
        GiveEveryButtonALongMacro(app.State());
        DeviceWriter& writer = app.Device().Writer();
        writer.MarkDirty(WriteGroup::Buttons);

        QElapsedTimer clock;
        clock.start();
        qint64 last = clock.elapsed();
        qint64 longest = 0;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        probe.start(1);
        const qint64 start = clock.elapsed();
        std::atomic<int> packets{0};
        app.Simulator()->SetTraceSink([&packets](const std::string&) { ++packets; });
        writer.WritePass();
        // The macro images belong to no group: the pass is over when the I/O thread is idle.
        DeviceIoThread& io = app.Device().Io();
        while (!io.WaitIdleFor(std::chrono::milliseconds(0)) && clock.elapsed() - start < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        probe.stop();
        app.Simulator()->SetTraceSink({});
        bench.counters["packets"] = double(packets.load());
        bench.counters["longest_gap_ms"] = double(longest);
        bench.counters["pass_ms"] = double(clock.elapsed() - start);
    }
}
BENCHMARK(BM_EventLoopGapDuringMacroPass)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    InitModuleDir();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
