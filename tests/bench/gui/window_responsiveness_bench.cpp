// The window stays responsive while a long write pass runs: six buttons get six different 125-action
// macros (about 11 s of waits the protocol demands), sent to the simulated mouse by the device I/O
// thread, while a probe timer on the window's event loop measures the longest gap between two of its
// turns. The pass starts once the window has painted its first frame (loading the skin pictures and
// fonts is the first frame's cost, not the pass's). Reported as counters: the longest gap (goal below
// 16 ms) and when it began, the longest in the pass's first 500 ms, the time WritePass takes on the
// window's thread, and the pass's duration.
// KORVEX_BENCH_GAPS=1 also prints every gap above 8 ms.

#include "app/app_state.h"
#include "app/device_stack.h"
#include "device/write/device_writer.h"
#include "macros/function_codes.h"
#include "pages/main_window.h"
#include "shell/korvex_app.h"
#include "sim/sim_hid_backend.h"
#include "ui/ui_metrics.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cstdio>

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

// Notes the first paint of a widget.
class PaintSeen : public QObject {
public:
    explicit PaintSeen(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
    bool painted = false;
};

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
        PaintSeen firstFrame(&app.Window());
        QElapsedTimer waited;
        waited.start();
        while (!firstFrame.painted && waited.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        GiveEveryButtonALongMacro(app.State());
        DeviceWriter& writer = app.Device().Writer();
        writer.MarkDirty(WriteGroup::Buttons);

        QElapsedTimer clock;
        clock.start();
        const qint64 start = clock.elapsed();
        qint64 last = start;
        qint64 longest = 0;
        qint64 longestFrom = 0;
        qint64 longestAtStart = 0; // within the pass's first 500 ms
        const bool printGaps = qEnvironmentVariableIsSet("KORVEX_BENCH_GAPS");
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            if (now - last > longest) {
                longest = now - last;
                longestFrom = last;
            }
            if (last - start < 500)
                longestAtStart = std::max(longestAtStart, now - last);
            if (printGaps && now - last > 8)
                std::fprintf(stderr, "gap of %lld ms from %lld ms\n", now - last, last);
            last = now;
        });
        probe.start(1);
        std::atomic<int> packets{0};
        app.Simulator()->SetTraceSink([&packets](const std::string&) { ++packets; });
        QElapsedTimer passCall;
        passCall.start();
        writer.WritePass();
        const qint64 passCallUs = passCall.nsecsElapsed() / 1000;
        // The macro images belong to no group: the pass is over when the I/O thread is idle.
        DeviceIoThread& io = app.Device().Io();
        while (!io.WaitIdleFor(std::chrono::milliseconds(0)) && clock.elapsed() - start < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        probe.stop();
        app.Simulator()->SetTraceSink({});
        bench.counters["packets"] = double(packets.load());
        bench.counters["longest_gap_ms"] = double(longest);
        bench.counters["gap_from_ms"] = double(longestFrom - start);
        bench.counters["start_gap_ms"] = double(longestAtStart);
        bench.counters["write_pass_call_us"] = double(passCallUs);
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
