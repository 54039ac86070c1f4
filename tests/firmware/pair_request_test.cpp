/*
 * Checks what a pairing request sends to a simulated mouse and what the user is told about it.
 * Each test plugs in the connections it needs, calls Request and compares the returned result with
 * the simulator's trace and request count. The same result then goes through PairRequestProblem,
 * which gives an empty text on success.
 */
#include "firmware/pair_request.h"

#include "device/transport/device_io_thread.h"
#include "settings/text_table.h"
#include "tests/device/sim_link_fixture.h"

#include <optional>

namespace {

class PairRequestTest : public SimLinkFixture {
protected:
    // The callback writes to a local by reference, so it has to run before RequestPairing returns;
    // the Inline mode of io makes that hold. An empty optional means the callback was not called.
    std::optional<FeatureSetResult> Request() {
        std::optional<FeatureSetResult> outcome;
        RequestPairing(io, [&outcome](const FeatureSetResult& result) { outcome = result; });
        return outcome;
    }

    DeviceIoThread io{link, DeviceIoThread::Mode::Inline};
};

TEST_F(PairRequestTest, GoesToTheReceiverOnlyAsTheEightBytePairingReport) {
    Plug(ConnectionKind::Wired);
    Plug(ConnectionKind::Receiver);
    // The trace is compared as a whole below, so whatever plugging in recorded must be gone first.
    sim.ClearTrace();
    const auto outcome = Request();
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->Sent());
    EXPECT_TRUE(PairRequestProblem(*outcome).isEmpty());
    EXPECT_EQ(sim.PairRequests(), 1);
    EXPECT_EQ(sim.Trace(), std::vector<std::string>{"receiver bc03000000000000"});
}

TEST_F(PairRequestTest, UnlinkedMouseLinksWhenTheReceiverPairs) {
    Plug(ConnectionKind::Receiver);
    sim.SetLinked(false);
    ASSERT_FALSE(sim.State().linkedToReceiver);
    Request();
    EXPECT_TRUE(sim.State().linkedToReceiver);
}

TEST_F(PairRequestTest, WithoutReceiverNothingIsSentAndTheUserIsTold) {
    Plug(ConnectionKind::Wired);
    sim.ClearTrace();
    const auto outcome = Request();
    ASSERT_TRUE(outcome);
    // A closed channel tells a missing receiver from a set that failed, where channelOpen stays
    // true.
    EXPECT_FALSE(outcome->channelOpen);
    EXPECT_TRUE(sim.Trace().empty());
    EXPECT_EQ(sim.PairRequests(), 0);
    EXPECT_TRUE(PairRequestProblem(*outcome).contains(QStringLiteral("No receiver")));
    TextTable texts;
    texts.SetText(kTextNoReceiver, QStringLiteral("no receiver"));
    EXPECT_EQ(PairRequestProblem(*outcome, texts), QStringLiteral("no receiver"));
}

TEST_F(PairRequestTest, FailedSetNamesTheError) {
    Plug(ConnectionKind::Receiver);
    SimFaults faults;
    faults.setError = EPIPE;
    sim.SetFaults(ConnectionKind::Receiver, faults);
    const auto outcome = Request();
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->channelOpen);
    EXPECT_FALSE(outcome->Sent());
    EXPECT_TRUE(PairRequestProblem(*outcome).contains(QStringLiteral("SFEATURE")));
    TextTable texts;
    texts.SetText(kTextPairRequestFailed, QStringLiteral("not sent (%1)"));
    const QString told = PairRequestProblem(*outcome, texts);
    EXPECT_TRUE(told.startsWith(QStringLiteral("not sent (")) && told.contains(QStringLiteral("SFEATURE")))
        << told.toStdString();
}

TEST_F(PairRequestTest, StoppedThreadSendsNothing) {
    Plug(ConnectionKind::Receiver);
    io.Stop();
    const auto outcome = Request();
    // Even a stopped thread has to answer the callback, or the caller would wait for a result
    // forever.
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->Sent());
    EXPECT_EQ(sim.PairRequests(), 0);
}

} // namespace
