// A scan of the mouse among 40 HID interfaces over the hidraw backend, against one listing of those
// interfaces. Goal: a scan costs at most two listings. Runs against mocked udev devices; started
// without umockdev-wrapper, it starts itself again under it.
#include "../platform/mocked_nodes.h"

#include "app/device_stack.h"
#include "device/discovery/device_discovery.h"
#include "device/transport/clock.h"
#include "device/transport/device_io_thread.h"
#include "device/transport/owner_post.h"
#include "platform/hidraw_backend.h"
#include "tests/doubles/stack_doubles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <unistd.h>
#include <vector>

namespace {

// Includes the mouse's own three interfaces, which leaves 40 - 3 = 37 for the keyboards.
constexpr int kInterfaces = 40;

// One application collection: a keyboard of another vendor.
const std::vector<uint8_t> kKeyboardDescriptor = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x75,
                                                  0x08, 0x95, 0x08, 0x81, 0x02, 0xC0};

// The cable (three interfaces) and keyboards of another vendor up to 40 interfaces.
class FortyInterfaces {
public:
    // The single node hidraw0 accounts for three of the interfaces; the loop adds hidraw1 to
    // hidraw37 with products 0xC301 to 0xC325, each on its own port. A constructor cannot return a
    // failure, so the message is kept and the caller has to check Error() before using the
    // testbed.
    FortyInterfaces() : m_testbed(umockdev_testbed_new()) {
        std::string error;
        AddMockedNode(m_testbed, "hidraw0", "1-1", kMouseVendorId, 0x026E, kMouseDescriptor, 1, &error);
        m_handlers.push_back(AttachMockedMouse(m_testbed, "hidraw0", m_cable, &error));
        m_cable.product = 0x026E;
        for (int i = 1; i <= kInterfaces - 3; ++i)
            AddMockedNode(m_testbed, "hidraw" + std::to_string(i), "1-" + std::to_string(i + 1), 0x046D,
                          static_cast<uint16_t>(0xC300 + i), kKeyboardDescriptor, i + 1, &error);
        m_error = error;
    }
    // Drops the references to the handlers first, then the one to the testbed. m_cable is
    // destroyed only after this body, so it outlives both releases.
    ~FortyInterfaces() {
        for (UMockdevIoctlBase* handler : m_handlers)
            g_object_unref(handler);
        g_object_unref(m_testbed);
    }
    const std::string& Error() const { return m_error; }

private:
    UMockdevTestbed* m_testbed;
    MockedMouse m_cable;
    std::vector<UMockdevIoctlBase*> m_handlers;
    std::string m_error;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ScanOverFortyInterfaces(benchmark::State& state) {
    // Declared first and so destroyed last: the mocked devices are still there while the stack and
    // the backend are torn down.
    FortyInterfaces bed;
    if (!bed.Error().empty()) {
        state.SkipWithError(bed.Error().c_str());
        return;
    }
    HidrawBackend backend(kMouseVendorId);
    // With another number of interfaces the listing time would not be the yardstick the goal
    // refers to.
    if (backend.Enumerate().size() != kInterfaces) {
        state.SkipWithError("the testbed does not list 40 interfaces");
        return;
    }
    VirtualClock clock;
    StackModel model;
    StackWindow host;
    OwnerCallQueue queue;
    // The backend, clock, model, host and queue passed in here are declared earlier, so they are
    // destroyed after the stack.
    DeviceStack stack(backend, clock, model.writes, model.Reports(), host.Flags(), host.Hosts(),
                      host.Timers(), {DeviceIoThread::Mode::Inline, {}, queue.Poster()});
    DeviceDiscovery& discovery = stack.Discovery();
    // Done before timing starts, so the loop measures repeated scans of a mouse already present
    // and not the cost of opening it.
    discovery.ScanDevices(); // the cable appears: channel and reader open
    if (!discovery.Present(ConnectionKind::Wired)) {
        state.SkipWithError("the cable was not found");
        return;
    }

    // The yardstick is the average of 20 listings, taken with the same clock and the same backend
    // as the scans.
    constexpr int kListings = 20;
    const auto listStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kListings; ++i)
        benchmark::DoNotOptimize(backend.Enumerate());
    const double listing = SecondsSince(listStart) / kListings;

    // Scans are timed by hand as well, because the ratio below needs their average inside this
    // function.
    int scans = 0;
    const auto scanStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
        discovery.ScanDevices();
        ++scans;
    }
    const double scan = SecondsSince(scanStart) / scans;
    state.counters["listing_ms"] = listing * 1e3;
    // For example, a scan of 3 ms against a listing of 2 ms gives 1.5, which is within the goal of
    // 2.
    state.counters["scan_in_listings"] = scan / listing;
    // Scans that no longer see the mouse would be doing different work, so their figure is
    // rejected. There is no return here: the stack is still shut down.
    if (!discovery.Present(ConnectionKind::Wired))
        state.SkipWithError("the cable was lost");
    stack.Shutdown();
}

} // namespace

BENCHMARK(BM_ScanOverFortyInterfaces)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
    // This comes before Initialize, which removes the flags it knows from argv; the restarted
    // process thus gets the full command line. The wrapper's name goes in front of the old argv,
    // and execvp needs the closing null pointer. It returns only on failure, so the lines after it
    // are the error path.
    if (!UnderUmockdev()) {
        std::vector<char*> args{const_cast<char*>("umockdev-wrapper")};
        args.insert(args.end(), argv, argv + argc);
        args.push_back(nullptr);
        execvp(args[0], args.data());
        std::perror("umockdev-wrapper");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
