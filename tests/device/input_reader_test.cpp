/*
 * Exercises the reader threads that wait for input reports and hand them to their owner. A test
 * starts a reader on a handle of the fake backend, pushes input or unplugs the device, then drains
 * the queue. The readers post their calls to that queue, so the sink is called on the test's own
 * thread. The number given last to Start comes back as the generation when that reader ends.
 */
#include "device/transport/input_reader.h"

#include "tests/doubles/fake_hid_backend.h"
#include "tests/doubles/owner_queue.h"
#include "tests/doubles/state_report.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace devlayer_test;

using namespace std::chrono_literals;

// Records what reaches the owner, with the thread it arrived on.
class RecordingSink final : public InputReportSink {
public:
    // The vectors have no lock: calls must arrive through the queue, which the test thread drains.
    void OnInputReport(ConnectionKind kind, const InputReport& report) override {
        reports.push_back({kind, report});
        threads.push_back(std::this_thread::get_id());
    }
    void OnReaderEnded(ConnectionKind kind, uint64_t generation) override {
        ended.push_back({kind, generation});
    }

    std::vector<std::pair<ConnectionKind, InputReport>> reports;
    std::vector<std::pair<ConnectionKind, uint64_t>> ended;
    std::vector<std::thread::id> threads;
};

class InputReaderTest : public testing::Test {
protected:
    InputReaderTest() {
        for (ConnectionKind kind : {ConnectionKind::Wired, ConnectionKind::Receiver})
            backend.Plug(kind);
    }

    HidHandle OpenInput(ConnectionKind kind) {
        return backend.Open(FakeHidBackend::PathOf(FakeHidBackend::NodeOfKind(kind), kMouseVendorId,
                                                   InfoOf(kind).productId, 3));
    }

    // Members of the fixture outlive the InputReaders object, which is given all three and is a
    // local of each test.
    FakeHidBackend backend;
    RecordingSink sink;
    OwnerCallQueue queue;
};

TEST_F(InputReaderTest, ReportsArriveInOrderOnTheOwnerThreadOnlyReportFour) {
    InputReaders readers(backend, sink, queue.Poster());
    ASSERT_TRUE(readers.Start(ConnectionKind::Wired, OpenInput(ConnectionKind::Wired), 32, 1));

    const std::string node = "/dev/hidraw10";
    // Pushed first, so if it were passed on it would be reports[0] and fail the report id check
    // below.
    backend.PushInput(node, {0x01, 0x00, 0x05, 0x00}); // a pointer report of the same node
    for (uint8_t battery : {uint8_t{10}, uint8_t{20}, uint8_t{30}})
        backend.PushInput(ConnectionKind::Wired, StateReport([battery](auto& r) { r.battery = battery; }));

    ASSERT_TRUE(DrainUntil(queue, [&] { return sink.reports.size() == 3; }));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sink.reports[i].first, ConnectionKind::Wired);
        EXPECT_EQ(sink.reports[i].second[0], REPORT_DEVICE_STATE);
        // Byte 4 is the battery: 10, 20 and 30 for i of 0, 1 and 2, which shows the order was
        // kept.
        EXPECT_EQ(sink.reports[i].second[4], 10 * (i + 1));
        EXPECT_EQ(sink.threads[i], std::this_thread::get_id());
    }
}

TEST_F(InputReaderTest, SecondStartOfARunningKindIsRefusedAndItsHandleClosed) {
    InputReaders readers(backend, sink, queue.Poster());
    ASSERT_TRUE(readers.Start(ConnectionKind::Wired, OpenInput(ConnectionKind::Wired), 32, 1));
    // OpenInput has already opened a second handle when Start refuses, so Start must close it. The
    // one handle left is the running reader's.
    EXPECT_FALSE(readers.Start(ConnectionKind::Wired, OpenInput(ConnectionKind::Wired), 32, 2));
    EXPECT_EQ(backend.OpenHandles(), 1);
    EXPECT_TRUE(readers.Start(ConnectionKind::Receiver, OpenInput(ConnectionKind::Receiver), 32, 3));
    EXPECT_TRUE(readers.Running(ConnectionKind::Receiver));
}

TEST_F(InputReaderTest, ReaderEndsWhenItsDeviceGoesAndCanStartAgain) {
    InputReaders readers(backend, sink, queue.Poster());
    ASSERT_TRUE(readers.Start(ConnectionKind::Wired, OpenInput(ConnectionKind::Wired), 32, 7));
    backend.Unplug(ConnectionKind::Wired);
    // Both conditions are awaited, because a new Start of this kind is refused while the old
    // reader still counts as running.
    ASSERT_TRUE(
        DrainUntil(queue, [&] { return !sink.ended.empty() && !readers.Running(ConnectionKind::Wired); }));
    EXPECT_EQ(sink.ended[0], std::make_pair(ConnectionKind::Wired, uint64_t{7}));
    EXPECT_EQ(backend.OpenHandles(), 0) << "the reader closes its own handle";

    backend.Plug(ConnectionKind::Wired);
    ASSERT_TRUE(readers.Start(ConnectionKind::Wired, OpenInput(ConnectionKind::Wired), 32, 8));
    backend.PushInput(ConnectionKind::Wired, StateReport([](auto&) {}));
    EXPECT_TRUE(DrainUntil(queue, [&] { return sink.reports.size() == 1; }));
}

TEST_F(InputReaderTest, StopAllWakesBlockedReadersAndClosesTheirHandles) {
    InputReaders readers(backend, sink, queue.Poster());
    readers.Start(ConnectionKind::Wired, OpenInput(ConnectionKind::Wired), 32, 1);
    readers.Start(ConnectionKind::Receiver, OpenInput(ConnectionKind::Receiver), 32, 2);
    readers.StopAll(); // both are waiting in a read that would last a second
    // Checked before the queue is drained: StopAll itself must leave no reader running and no
    // handle open.
    EXPECT_FALSE(readers.Running(ConnectionKind::Wired));
    EXPECT_FALSE(readers.Running(ConnectionKind::Receiver));
    EXPECT_EQ(backend.OpenHandles(), 0);
    queue.Drain();
    EXPECT_EQ(sink.ended.size(), 2u);
}

TEST_F(InputReaderTest, CallsPostedBeforeDestructionAreDroppedAfterIt) {
    {
        InputReaders readers(backend, sink, queue.Poster());
        readers.Start(ConnectionKind::Wired, OpenInput(ConnectionKind::Wired), 32, 1);
        backend.PushInput(ConnectionKind::Wired, StateReport([](auto&) {}));
        // Waits for a posted call without running it, so that one is still queued when the readers
        // are destroyed.
        ASSERT_TRUE(queue.WaitForPost(10s));
    }
    // Runs what was left in the queue after the readers are gone. It must not reach the sink,
    // neither as a report nor as a reader's end.
    queue.Drain();
    EXPECT_TRUE(sink.reports.empty());
    EXPECT_TRUE(sink.ended.empty());
}

} // namespace
