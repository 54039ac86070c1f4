// One look at the running programs: a /proc-like tree of 1,000 processes, every one read, against the
// entries of five profiles; one of them matches. The watcher looks every 2 s, so 5 ms of CPU per look
// is 0.25 % of one core.
#include "app/process_scan.h"
#include "app/program_match.h"
#include "tests/support/fake_proc_tree.h"

#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

void BM_ScanThousandProcesses(benchmark::State& state) {
    FakeProcTree tree;
    for (int pid = 1; pid <= 1000; ++pid) {
        const QByteArray name = "proc" + QByteArray::number(pid);
        FakeProcTree::Process process{
            pid, "/usr/bin/" + name, {"/usr/bin/" + name, "--option", "value"}, name, uint64_t(pid) * 10};
        // Every tenth one a Wine process with a Windows path, as games run through Proton show.
        if (pid % 10 == 0)
            process = {pid,
                       "/usr/lib/wine/wine64-preloader",
                       {"C:\\Games\\" + name + "\\game" + name + ".exe"},
                       name,
                       uint64_t(pid) * 10};
        if (!tree.Add(process)) {
            state.SkipWithError("cannot build the process tree");
            return;
        }
    }
    std::vector<ProgramEntry> entries;
    for (int profile = 0; profile < 5; ++profile)
        for (int k = 0; k < 3; ++k)
            entries.push_back({profile, QStringLiteral("absent%1-%2.exe").arg(profile).arg(k)});
    entries.back().text = QStringLiteral("gameproc500.exe");
    const ProgramMatcher matcher(entries);
    size_t seen = 0;
    for (auto _ : state) {
        const std::vector<ProgramSighting> sightings =
            ScanPrograms(tree.Root(), uint32_t(::getuid()), matcher);
        seen = sightings.size();
        benchmark::DoNotOptimize(sightings.data());
    }
    if (seen != 1)
        state.SkipWithError("the scan did not find the one running game");
}
BENCHMARK(BM_ScanThousandProcesses)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The same look at this machine's own /proc (its processes as they are; the count is reported).
void BM_ScanThisMachine(benchmark::State& state) {
    const ProgramMatcher matcher(
        {{0, QStringLiteral("absent-game.exe")}, {1, QStringLiteral("/opt/absent/game")}});
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanPrograms(QStringLiteral("/proc"), uint32_t(::getuid()), matcher));
    state.counters["processes"] = double(QDir(QStringLiteral("/proc"))
                                             .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                             .filter(QRegularExpression(QStringLiteral("^[0-9]+$")))
                                             .size());
}
BENCHMARK(BM_ScanThisMachine)->Unit(benchmark::kMillisecond);

} // namespace
