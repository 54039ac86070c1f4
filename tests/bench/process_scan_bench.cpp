// One look at the running programs: a /proc-like tree of 1,000 processes against the entries of five
// profiles; one of them matches. The watcher looks every 2 s with the same scanner, so 5 ms of CPU per
// look is 0.25 % of one core. BM_ScanThousandProcesses is such a look (the average over many looks,
// periodic full reads included) once the processes have run for a while;
// BM_ScanThousandYoungProcesses a look while all of them are new, and BM_FirstLookThousandProcesses
// the first look, which reads every process in full.
#include "autoprofile/process_scan.h"
#include "autoprofile/program_match.h"
#include "tests/doubles/fake_proc_tree.h"

#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

// Fills tree with 1,000 processes and returns the entries of five profiles, one of which runs.
std::vector<ProgramEntry> ThousandProcesses(FakeProcTree& tree, benchmark::State& state) {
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
            return {};
        }
    }
    std::vector<ProgramEntry> entries;
    for (int profile = 0; profile < 5; ++profile)
        for (int k = 0; k < 3; ++k)
            entries.push_back({profile, QStringLiteral("absent%1-%2.exe").arg(profile).arg(k)});
    entries.back().text = QStringLiteral("gameproc500.exe");
    return entries;
}

void BM_ScanThousandProcesses(benchmark::State& state) {
    FakeProcTree tree;
    const ProgramMatcher matcher(ThousandProcesses(tree, state));
    ProcessScanner scanner(tree.Root(), uint32_t(::getuid()));
    // Every process has run for a while (the usual state): past its young looks.
    size_t seen = 0;
    for (unsigned look = 0; look <= ProcessScanner::kYoungLooks; ++look)
        seen = scanner.Scan(matcher).size();
    for (auto _ : state) {
        const std::vector<ProgramSighting> sightings = scanner.Scan(matcher);
        seen = sightings.size();
        benchmark::DoNotOptimize(sightings.data());
    }
    if (seen != 1)
        state.SkipWithError("the scan did not find the one running game");
}
BENCHMARK(BM_ScanThousandProcesses)->Unit(benchmark::kMillisecond);

// The worst look after the first: all 1,000 processes started within the last minute.
void BM_ScanThousandYoungProcesses(benchmark::State& state) {
    FakeProcTree tree;
    const ProgramMatcher matcher(ThousandProcesses(tree, state));
    size_t seen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ProcessScanner scanner(tree.Root(), uint32_t(::getuid()));
        scanner.Scan(matcher);
        state.ResumeTiming();
        const std::vector<ProgramSighting> sightings = scanner.Scan(matcher);
        seen = sightings.size();
        benchmark::DoNotOptimize(sightings.data());
    }
    if (seen != 1)
        state.SkipWithError("the scan did not find the one running game");
}
BENCHMARK(BM_ScanThousandYoungProcesses)->Unit(benchmark::kMillisecond);

void BM_FirstLookThousandProcesses(benchmark::State& state) {
    FakeProcTree tree;
    const ProgramMatcher matcher(ThousandProcesses(tree, state));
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
BENCHMARK(BM_FirstLookThousandProcesses)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The same looks at this machine's own /proc (its processes as they are; the count is reported).
void BM_ScanThisMachine(benchmark::State& state) {
    const ProgramMatcher matcher(
        {{0, QStringLiteral("absent-game.exe")}, {1, QStringLiteral("/opt/absent/game")}});
    ProcessScanner scanner(QStringLiteral("/proc"), uint32_t(::getuid()));
    for (auto _ : state)
        benchmark::DoNotOptimize(scanner.Scan(matcher));
    state.counters["processes"] = double(QDir(QStringLiteral("/proc"))
                                             .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                             .filter(QRegularExpression(QStringLiteral("^[0-9]+$")))
                                             .size());
}
BENCHMARK(BM_ScanThisMachine)->Unit(benchmark::kMillisecond);

} // namespace
