// The window's event loop while the settings are saved: the longest gap between two ticks of a 1 ms
// timer over a run (60 s; KORVEX_BENCH_SECONDS sets another length) in which config.ini and the five
// profile files are saved every 200 ms (fifty times more often than the deferred save's 10 s allow),
// each save synced to the disk. Written on the save worker as the window does (worker:1), and, for
// comparison, on the loop's own thread (worker:0). The files lie in the working folder, on a real
// disk: a tmpfs would sync in no time. The goal for worker:1 is a longest gap below 16 ms (one frame).
#include "app/save_worker.h"
#include "settings/data_folder.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

int RunSeconds() {
    const int seconds = qEnvironmentVariableIntValue("KORVEX_BENCH_SECONDS");
    return seconds > 0 ? seconds : 60;
}

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "save_gap_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

void BM_LongestEventLoopGapWithSaves(benchmark::State& state) {
    QCoreApplication& app = App();
    const bool onWorker = state.range(0) == 1;
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/save-gap-XXXXXX"));
    const DataFolder folder = DataFolder::At(dir.path());
    if (!dir.isValid() || !folder.Create()) {
        state.SkipWithError("cannot create the data folder in the working folder");
        return;
    }
    SettingsModel model;
    TextTable texts;
    SettingsStore store(folder, model, texts);
    static_cast<void>(store.LoadAppConfig()); // a new folder: the defaults
    if (!store.SaveSettingsAndProfiles()) {
        state.SkipWithError("cannot save in the data folder");
        return;
    }
    QObject owner;
    SaveWorker worker(QueuedOwnerPost(&owner));
    int saves = 0;
    int failed = 0;
    qint64 longest = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        qint64 last = 0;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        QTimer saver;
        saver.setInterval(200);
        QObject::connect(&saver, &QTimer::timeout, [&] {
            // A change, as a pass leaves one: the current DPI level of profile 1.
            model.profiles[0].currentDPILevel = uint8_t((model.profiles[0].currentDPILevel + 1) % 6);
            ++saves;
            if (!onWorker) {
                failed += store.SaveSettingsAndProfiles() ? 0 : 1;
                return;
            }
            std::vector<StagedFile> staged = store.Stage(SaveScope::SettingsAndProfiles);
            std::vector<StagedFile> settle = staged;
            worker.Submit(std::move(staged), [&, settle = std::move(settle)](const SaveResult& result) {
                store.Settle(settle, result);
                failed += result.Ok() ? 0 : 1;
            });
        });
        QTimer::singleShot(RunSeconds() * 1000, &app, [&app] { app.quit(); });
        clock.start();
        tick.start();
        saver.start();
        app.exec();
        worker.Wait();
        QCoreApplication::sendPostedEvents(&owner);
    }
    state.counters["longest_gap_ms"] = double(longest) / 1e6;
    state.counters["saves"] = saves;
    state.counters["failed_saves"] = failed;
}

BENCHMARK(BM_LongestEventLoopGapWithSaves)
    ->ArgName("worker")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
