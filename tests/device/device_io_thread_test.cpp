/*
 * Runs batches of commands and pauses against a simulated mouse and checks packet order, virtual
 * time and the outcome reported for each command. Submit hands over a batch: inline, it has run by
 * the time the outer Submit returns; threaded, a test calls WaitIdle and then drains the owner
 * queue, since the worker's results reach the listener only there. Time is virtual, so durations
 * are exact sums: a packet acknowledged at its first try costs 60 ms, at its second 180 ms. Tests
 * with a GatedClock hold the worker in its first wait, so that the owner acts at a known point.
 */
#include "device/transport/device_io_thread.h"

#include "device/commands/commands.h"
#include "sim_link_fixture.h"
#include "tests/doubles/gated_clock.h"
#include "tests/doubles/owner_queue.h"
#include "tests/doubles/recording_listener.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The value goes to index 5 of the form, so a test can tell by it which of several equal commands
// reached the mouse last.
CommandForm Form(uint8_t command, uint8_t value) {
    CommandForm form;
    form.command = command;
    form.At(5) = value;
    return form;
}

// Two commands around a 10 ms pause. The pause is a step but not a transaction, so the batch gives
// two outcomes, at positions 1 and 2 with a batch size of 2, and one batch report.
IoBatch SampleBatch(uint8_t value) {
    return {IoStep::Command(Form(CMD_SET_POLLING_RATE, value)), IoStep::Pause(10ms),
            IoStep::Command(Form(CMD_SET_DEBOUNCE, value))};
}

class DeviceIoThreadTest : public SimLinkFixture {};

TEST_F(DeviceIoThreadTest, InlineBatchRunsInOrderAndReportsEveryOutcome) {
    Plug(ConnectionKind::Wired);
    // The first try of each packet goes unanswered, so each command is on the wire twice and takes
    // 180 ms.
    sim.SetFaults(ConnectionKind::Wired, {.ackOnTry = 2});
    RecordingListener listener;
    DeviceIoThread io(link, DeviceIoThread::Mode::Inline);
    io.SetListener(&listener);

    // The first id is 1, which keeps 0 free as the answer for an empty batch. Inline mode needs no
    // wait before the checks.
    const uint64_t id = io.Submit(SampleBatch(4));
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(clock.Now(), 180ms + 10ms + 180ms);
    EXPECT_EQ(WireCommands(), (std::vector<uint8_t>{CMD_SET_POLLING_RATE, CMD_SET_POLLING_RATE,
                                                    CMD_SET_DEBOUNCE, CMD_SET_DEBOUNCE}));
    ASSERT_EQ(listener.outcomes.size(), 2u);
    EXPECT_EQ(listener.outcomes[0].command, CMD_SET_POLLING_RATE);
    EXPECT_EQ(listener.outcomes[1].position, 2);
    EXPECT_EQ(listener.outcomes[1].batchSize, 2);
    EXPECT_EQ(listener.outcomes[1].result.tries, 2);
    EXPECT_TRUE(listener.outcomes[1].result.acknowledged);
    ASSERT_EQ(listener.batches.size(), 1u);
    EXPECT_EQ(listener.batches[0].batch, id);
    EXPECT_EQ(listener.batches[0].acknowledged, 2);
    EXPECT_EQ(io.Submit({}), 0u) << "an empty batch is not queued";
}

// A listener that submits while a batch runs gets its batch sent after the running one.
TEST_F(DeviceIoThreadTest, InlineSubmitFromTheListenerDoesNotInterleave) {
    Plug(ConnectionKind::Wired);
    DeviceIoThread io(link, DeviceIoThread::Mode::Inline);
    struct Resubmit : RecordingListener {
        DeviceIoThread* io = nullptr;
        void OnTransaction(const TransactionOutcome& o) override {
            RecordingListener::OnTransaction(o);
            // Both conditions are needed: the submitted batch also has a position 1, and without
            // the batch check its own outcome would submit another batch, and so on without end.
            if (o.batch == 1 && o.position == 1)
                io->Submit({IoStep::Command(Form(CMD_SET_LIFT_DISTANCE, 1))});
        }
    } listener;
    listener.io = &io;
    io.SetListener(&listener);
    io.Submit(SampleBatch(1));
    EXPECT_EQ(WireCommands(),
              (std::vector<uint8_t>{CMD_SET_POLLING_RATE, CMD_SET_DEBOUNCE, CMD_SET_LIFT_DISTANCE}));
}

// The same batches give the same wire bytes, waits and outcomes on the worker thread as inline.
TEST(DeviceIoThreadModes, ThreadedRunEqualsInlineRun) {
    struct Run {
        std::vector<std::string> trace;
        std::chrono::milliseconds time;
        std::vector<TransactionOutcome> outcomes;
    };
    // Each run builds its own clock, simulator and link, so both modes start from the same state
    // and their results can be compared entry by entry.
    auto run = [](DeviceIoThread::Mode mode) {
        VirtualClock clock;
        SimHidBackend sim;
        sim.Connect(ConnectionKind::Wired);
        sim.SetFaults(ConnectionKind::Wired, {.ackOnTry = 2});
        DeviceLink link(sim, clock);
        link.OpenChannel(ConnectionKind::Wired, SimHidBackend::CommandPath(ConnectionKind::Wired));
        OwnerQueue owner;
        RecordingListener listener;
        {
            // The inner scope ends the io object before the trace, the clock and the outcomes are
            // copied into the result.
            DeviceIoThread io(link, mode, owner.Poster());
            io.SetListener(&listener);
            for (uint8_t v = 1; v <= 5; ++v)
                io.Submit(SampleBatch(v));
            // WaitIdle has to come before Drain: while the worker still runs it can post more
            // outcomes, and an earlier drain would miss them.
            io.WaitIdle();
            owner.Drain();
        }
        return Run{sim.Trace(), clock.Now(), listener.outcomes};
    };
    const Run inlined = run(DeviceIoThread::Mode::Inline);
    const Run threaded = run(DeviceIoThread::Mode::Threaded);
    EXPECT_EQ(threaded.trace, inlined.trace);
    EXPECT_EQ(threaded.time, inlined.time);
    // Five batches of two commands make ten outcomes. The sizes are asserted first because the
    // loop below indexes both vectors.
    ASSERT_EQ(threaded.outcomes.size(), 10u);
    ASSERT_EQ(inlined.outcomes.size(), 10u);
    for (size_t i = 0; i < threaded.outcomes.size(); ++i) {
        EXPECT_EQ(threaded.outcomes[i].batch, inlined.outcomes[i].batch);
        EXPECT_EQ(threaded.outcomes[i].position, inlined.outcomes[i].position);
        EXPECT_EQ(threaded.outcomes[i].result.tries, 2);
    }
}

TEST_F(DeviceIoThreadTest, OutcomesReachTheListenerOnlyThroughTheOwner) {
    Plug(ConnectionKind::Wired);
    OwnerQueue owner;
    RecordingListener listener;
    DeviceIoThread io(link, DeviceIoThread::Mode::Threaded, owner.Poster());
    io.SetListener(&listener);
    io.Submit(SampleBatch(2));
    io.WaitIdle();
    EXPECT_TRUE(listener.outcomes.empty());
    // Three posted calls: one for each of the two commands and one for the end of the batch.
    EXPECT_EQ(owner.Drain(), 3);
    EXPECT_EQ(listener.outcomes.size(), 2u);

    // A listener removed before the owner runs the posted calls is not called.
    io.Submit(SampleBatch(3));
    io.WaitIdle();
    io.SetListener(nullptr);
    owner.Drain();
    EXPECT_EQ(listener.outcomes.size(), 2u);
}

TEST_F(DeviceIoThreadTest, StatusReadRunsBehindQueuedBatches) {
    Plug(ConnectionKind::Wired);
    OwnerQueue owner;
    DeviceIoThread io(link, DeviceIoThread::Mode::Threaded, owner.Poster());
    io.Submit(SampleBatch(2));
    std::optional<StatusRead> status;
    std::chrono::milliseconds readAt{};
    // The callback writes to locals by reference, so they have to outlive the Drain below.
    io.SubmitStatusRead([&](const StatusRead& s) {
        status = s;
        readAt = clock.Now();
    });
    io.WaitIdle();
    owner.Drain();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->ok);
    EXPECT_EQ(status->channel, ConnectionKind::Wired);
    // 60 ms for the first command, 10 ms of pause and 60 ms for the second; the status read adds
    // no virtual time.
    EXPECT_EQ(readAt, 130ms);
}

// Shutdown: the transaction in progress ends as usual; every other packet, queued or submitted
// later, is dropped at once and reported as dropped, instead of taking its tries.
TEST(DeviceIoThreadStop, StopEndsTheTransactionInProgressAndDropsTheRest) {
    GatedClock clock;
    SimHidBackend sim;
    sim.Connect(ConnectionKind::Wired);
    DeviceLink link(sim, clock);
    link.OpenChannel(ConnectionKind::Wired, SimHidBackend::CommandPath(ConnectionKind::Wired));
    OwnerQueue owner;
    RecordingListener listener;
    DeviceIoThread io(link, DeviceIoThread::Mode::Threaded, owner.Poster());
    io.SetListener(&listener);
    for (uint8_t v = 1; v <= 3; ++v)
        io.Submit(SampleBatch(v));

    clock.AwaitWaiter(); // the first packet is set and waits for its reply
    // Stop has to come before the gate opens. The other way round, the worker could begin further
    // packets before it saw the stop, and the single trace line expected below would be a matter
    // of luck.
    io.Stop();
    clock.Open();
    io.WaitIdle();
    io.Submit(SampleBatch(4));
    std::optional<StatusRead> status;
    io.SubmitStatusRead([&](const StatusRead& s) { status = s; });
    owner.Drain();

    EXPECT_EQ(sim.Trace().size(), 1u) << "only the packet in progress went out";
    EXPECT_EQ(clock.Now(), 60ms) << "no waits for dropped packets or pauses";
    // Four batches of two commands, the one submitted after Stop included: a dropped command still
    // gives an outcome, so a caller that counts outcomes is not left waiting.
    ASSERT_EQ(listener.outcomes.size(), 8u);
    EXPECT_TRUE(listener.outcomes[0].result.acknowledged);
    for (size_t i = 1; i < listener.outcomes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(listener.outcomes[i].result.acknowledged);
        EXPECT_EQ(listener.outcomes[i].result.tries, 0);
        // A dropped command was put on no connection, so its result names none.
        EXPECT_FALSE(listener.outcomes[i].result.channel.has_value());
    }
    EXPECT_EQ(listener.batches.size(), 4u);
    ASSERT_TRUE(status.has_value());
    EXPECT_FALSE(status->ok);
}

// A batch that finds no command channel open (the mouse is gone) is dropped at once, and so is the
// rest of a batch whose mouse goes while it runs; a packet already begun keeps its tries.
TEST(DeviceIoThreadGone, BatchesForAMouseThatIsGoneAreDroppedAtOnce) {
    // One entry in tries stands for one command, in batch order; 0 means the command was dropped
    // without being sent.
    struct Case {
        const char* name;
        SimFaults faults;
        bool closedBefore;
        size_t wirePackets;
        std::chrono::milliseconds time;
        std::vector<int> tries;
    };
    const Case cases[] = {
        {"gone before the batch", {}, true, 0, 0ms, {0, 0}},
        {"gone during its first packet", {.disconnectAfterGets = 1}, false, 1, 60ms, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualClock clock;
        SimHidBackend sim;
        DeviceLink link(sim, clock);
        sim.Connect(ConnectionKind::Wired);
        sim.SetFaults(ConnectionKind::Wired, c.faults);
        link.OpenChannel(ConnectionKind::Wired, SimHidBackend::CommandPath(ConnectionKind::Wired));
        // Plays the owner's part: the link learns that the mouse is gone by having its channel
        // closed. The path is compared so that only the removal of the command path does this.
        sim.SetHotplugListener([&link](const HidHotplugEvent& e) {
            if (e.kind == HidHotplugEvent::Kind::Removed &&
                e.path == SimHidBackend::CommandPath(ConnectionKind::Wired))
                link.CloseChannel(ConnectionKind::Wired);
        });
        if (c.closedBefore)
            link.CloseChannel(ConnectionKind::Wired);
        RecordingListener listener;
        DeviceIoThread io(link, DeviceIoThread::Mode::Inline);
        io.SetListener(&listener);
        io.Submit(SampleBatch(7));

        EXPECT_EQ(sim.Trace().size(), c.wirePackets);
        EXPECT_EQ(clock.Now(), c.time);
        std::vector<int> tries;
        for (const auto& o : listener.outcomes)
            tries.push_back(o.result.tries);
        EXPECT_EQ(tries, c.tries);
        ASSERT_EQ(listener.batches.size(), 1u);
        // Dropped commands are counted as well, so the total stays 2 in both cases.
        EXPECT_EQ(listener.batches[0].transactions, 2);
        // The handler holds a reference to the link, which is destroyed before the simulator, so
        // it is taken out first.
        sim.SetHotplugListener({});
    }
}

// The owner closes the cable while the worker waits for the first reply: the get and every later
// packet go to the receiver and none is lost.
TEST(DeviceIoThreadChannels, OwnerClosingTheCableMidBatchMovesTheRest) {
    GatedClock clock;
    SimHidBackend sim;
    DeviceLink link(sim, clock);
    // With both channels open the cable is used first; the receiver takes over only once the
    // cable's channel is closed.
    for (auto kind : {ConnectionKind::Wired, ConnectionKind::Receiver}) {
        sim.Connect(kind);
        link.OpenChannel(kind, SimHidBackend::CommandPath(kind));
    }
    OwnerQueue owner;
    RecordingListener listener;
    DeviceIoThread io(link, DeviceIoThread::Mode::Threaded, owner.Poster());
    io.SetListener(&listener);
    IoBatch batch;
    for (int i = 0; i < 20; ++i)
        batch.push_back(IoStep::Command(Form(CMD_SET_DEBOUNCE, static_cast<uint8_t>(i))));
    io.Submit(std::move(batch));

    clock.AwaitWaiter(); // the first packet is set on the cable
    // The gate holds the worker between the set on the cable and its get. The get then asks the
    // receiver, which never saw the packet, so the first try fails and the second sends it again
    // there.
    link.CloseChannel(ConnectionKind::Wired);
    clock.Open();
    io.WaitIdle();
    owner.Drain();

    ASSERT_EQ(listener.outcomes.size(), 20u);
    for (const auto& o : listener.outcomes) {
        EXPECT_TRUE(o.result.acknowledged);
        EXPECT_EQ(o.result.channel, ConnectionKind::Receiver);
    }
    EXPECT_EQ(listener.outcomes[0].result.tries, 2) << "the receiver had nothing to acknowledge";
    const auto packets = ParseTrace(sim.Trace());
    // Twenty commands plus the repeated first one: one packet on the cable and twenty on the
    // receiver.
    ASSERT_EQ(packets.size(), 21u);
    EXPECT_EQ(packets[0].connection, "wired");
    for (size_t i = 1; i < packets.size(); ++i)
        EXPECT_EQ(packets[i].connection, "receiver");
    // The values run from 0 to 19, so 19 at the end shows that the last command was applied last.
    EXPECT_EQ(sim.State().debounce, 19);
}

} // namespace
