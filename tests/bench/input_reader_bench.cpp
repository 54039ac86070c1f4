// What one input reader costs while the mouse moves: 8,000 pointer reports per second (and one
// device-state report in a hundred) reach the reader's node; the figure is the reader thread's CPU
// time over the wall time. Goal: under 2 % of one core.
//
// The node is a FIFO opened by the hidraw backend. Every record written is 32 bytes, the reader's
// buffer length, so each read takes exactly one report, as a read on a hidraw node does.
#include "device/transport/input_reader.h"
#include "platform/hidraw_backend.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr int kReportsPerSecond = 8000;
constexpr int kStateReportEvery = 100; // one report 4 among this many
constexpr auto kRunTime = 1s;

class NullSink final : public InputReportSink {
public:
    void OnInputReport(ConnectionKind, const InputReport&) override {}
    void OnReaderEnded(ConnectionKind, uint64_t) override {}
};

// CPU time of one thread of this process, in nanoseconds, from the scheduler's own account.
int64_t ThreadCpuNs(pid_t tid) {
    const std::string path = "/proc/self/task/" + std::to_string(tid) + "/schedstat";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        return -1;
    long long ns = -1;
    if (std::fscanf(f, "%lld", &ns) != 1)
        ns = -1;
    std::fclose(f);
    return ns;
}

std::set<pid_t> Tasks() {
    std::set<pid_t> tasks;
    DIR* dir = opendir("/proc/self/task");
    if (!dir)
        return tasks;
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.')
            tasks.insert(static_cast<pid_t>(std::atoi(entry->d_name)));
    closedir(dir);
    return tasks;
}

// Writes the reports at a steady rate, one at a time as the mouse sends them.
void Feed(int fd, std::chrono::nanoseconds duration, int& written) {
    prctl(PR_SET_TIMERSLACK, 1UL); // wake on time, not up to 50 µs late
    uint8_t pointer[32] = {0x01, 0x00, 0x03, 0x00, 0xFE, 0xFF};
    uint8_t state[32] = {0x04, 0x01, 0x02, 0x08, 0x50};
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    const long period = 1'000'000'000L / kReportsPerSecond;
    const long total = static_cast<long>(duration.count() / period);
    for (long i = 0; i < total; ++i) {
        const uint8_t* report = (i % kStateReportEvery == kStateReportEvery - 1) ? state : pointer;
        if (::write(fd, report, 32) == 32)
            ++written;
        next.tv_nsec += period;
        if (next.tv_nsec >= 1'000'000'000L) {
            next.tv_nsec -= 1'000'000'000L;
            ++next.tv_sec;
        }
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {
        }
    }
}

void BM_InputReaderAtEightKilohertz(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string fifo = dir.filePath(QStringLiteral("hidraw0")).toStdString();
    if (mkfifo(fifo.c_str(), 0600) != 0) {
        state.SkipWithError("mkfifo failed");
        return;
    }
    HidrawBackend backend(kMouseVendorId);
    std::atomic<int> handedOver{0};
    NullSink sink;
    InputReaders readers(backend, sink, [&handedOver](std::function<void()>) { ++handedOver; });

    const std::set<pid_t> before = Tasks();
    const HidHandle handle = backend.Open(fifo + "#vid_04f3&pid_026e&col03");
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    if (!handle || writer < 0 || !readers.Start(ConnectionKind::Wired, handle, 32, 1)) {
        state.SkipWithError("could not open the FIFO");
        return;
    }
    std::this_thread::sleep_for(20ms);
    std::set<pid_t> started = Tasks();
    for (pid_t tid : before)
        started.erase(tid);
    if (started.size() != 1) {
        state.SkipWithError("reader thread not found");
        return;
    }
    const pid_t readerTid = *started.begin();

    int64_t cpuNs = 0, wallNs = 0;
    int written = 0;
    for (auto _ : state) {
        const int64_t cpu0 = ThreadCpuNs(readerTid);
        const auto wall0 = std::chrono::steady_clock::now();
        std::thread feeder(Feed, writer, kRunTime, std::ref(written));
        feeder.join();
        // The reader takes what is left (a busy machine may have kept it from the CPU for a while).
        int waiting = 0;
        for (int i = 0; i < 200 && ::ioctl(writer, FIONREAD, &waiting) == 0 && waiting > 0; ++i)
            std::this_thread::sleep_for(10ms);
        std::this_thread::sleep_for(10ms);
        cpuNs += ThreadCpuNs(readerTid) - cpu0;
        wallNs +=
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - wall0)
                .count();
    }
    const int stateReports = handedOver.load(); // the end notice of StopAll is a hand-over too
    readers.StopAll();
    ::close(writer);
    state.counters["reader_cpu_percent"] = 100.0 * static_cast<double>(cpuNs) / static_cast<double>(wallNs);
    state.counters["reports_per_second"] = 1e9 * written / static_cast<double>(wallNs);
    state.counters["state_reports"] = stateReports;
    if (stateReports != written / kStateReportEvery)
        state.SkipWithError("device-state reports were lost");
}

} // namespace

BENCHMARK(BM_InputReaderAtEightKilohertz)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
