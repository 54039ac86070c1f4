/*
 * Steps the pairing flow through its states by firing its timer by hand, so no test waits in real
 * time. The flow reads the linked flag, counts its requests and records the texts it shows through
 * callbacks into the fixture. A press starts the waiting, ticks look for the link, and the flow
 * ends as Paired or, after 26 ticks without a link, as Failed.
 */
#include "firmware/pairing_flow.h"

#include "tests/doubles/manual_timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The flow on a timer fired by hand, with a link flag the test sets.
class PairingFlowTest : public ::testing::Test {
protected:
    // A failed assertion leaves only this helper, not the calling test, so later checks still run
    // and may fail as well.
    void Tick(int times = 1) {
        for (int i = 0; i < times; ++i)
            ASSERT_TRUE(timer.Fire()) << "the timer stopped after " << i << " ticks";
    }

    ManualTimer timer;
    bool linked = false;
    int requests = 0;
    std::vector<int> shown;
    // Declared last because the flow uses the members above, which must exist before it and
    // outlive it.
    PairingFlow flow{{timer, [this] { return linked; }, [this] { ++requests; },
                      [this](int text) { shown.push_back(text); }}};
};

TEST_F(PairingFlowTest, StartsIdleWithTheStartText) {
    EXPECT_EQ(flow.CurrentState(), PairingFlow::State::Idle);
    EXPECT_EQ(flow.StatusText(), PairingFlow::kTextStart);
    EXPECT_FALSE(timer.active);
}

TEST_F(PairingFlowTest, PairSendsOneRequestAndTicksEverySecond) {
    flow.PressPair();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(flow.CurrentState(), PairingFlow::State::Waiting);
    EXPECT_TRUE(timer.active);
    EXPECT_EQ(timer.interval, std::chrono::milliseconds(1000));
    EXPECT_EQ(timer.repeat, Timer::Repeat::Every);
}

// The press itself does not settle the state: the timer still starts, and the link is noticed at
// the first tick.
TEST_F(PairingFlowTest, AlreadyLinkedMouseIsPairedAtTheFirstTick) {
    linked = true;
    flow.PressPair();
    Tick();
    EXPECT_EQ(flow.CurrentState(), PairingFlow::State::Paired);
    EXPECT_EQ(shown, std::vector<int>{PairingFlow::kTextPaired});
    EXPECT_FALSE(timer.active);
}

TEST_F(PairingFlowTest, WaitingTextCyclesAndFailsAfterTwentySixTicks) {
    flow.PressPair();
    Tick(25);
    EXPECT_EQ(flow.CurrentState(), PairingFlow::State::Waiting);
    ASSERT_GE(shown.size(), 4u);
    // The text follows the tick count modulo three: ticks 1, 2, 3 and 4 show texts 1, 2, 0 and 1.
    EXPECT_EQ((std::vector<int>(shown.begin(), shown.begin() + 4)),
              (std::vector<int>{PairingFlow::kTextWaiting1, PairingFlow::kTextWaiting2,
                                PairingFlow::kTextWaiting0, PairingFlow::kTextWaiting1}));
    EXPECT_EQ(shown.back(), PairingFlow::WaitingText(25));

    Tick();
    EXPECT_EQ(flow.CurrentState(), PairingFlow::State::Failed);
    EXPECT_EQ(shown.back(), PairingFlow::kTextFailed);
    // 25 waiting texts and one failure text; the press itself shows nothing through the callback.
    EXPECT_EQ(shown.size(), 26u);
    EXPECT_FALSE(timer.active);
}

TEST_F(PairingFlowTest, LinkArrivingWhileWaitingEndsPaired) {
    flow.PressPair();
    Tick(3);
    linked = true;
    Tick();
    EXPECT_EQ(flow.CurrentState(), PairingFlow::State::Paired);
    EXPECT_EQ(shown.back(), PairingFlow::kTextPaired);
}

TEST_F(PairingFlowTest, SecondClickWhileWaitingIsIgnored) {
    flow.PressPair();
    Tick(5);
    // Comparing the number of starts catches a restart, which an active timer alone would not
    // reveal.
    const int starts = timer.starts;
    flow.PressPair();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(timer.starts, starts);
    EXPECT_EQ(flow.SecondsWaited(), 5);
}

TEST_F(PairingFlowTest, ClickWhenPairedIsIgnored) {
    linked = true;
    flow.PressPair();
    Tick();
    flow.PressPair();
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(timer.active);
    EXPECT_EQ(flow.CurrentState(), PairingFlow::State::Paired);
}

TEST_F(PairingFlowTest, RetryAfterFailureWaitsAgainWithoutANewRequest) {
    flow.PressPair();
    Tick(26);
    ASSERT_EQ(flow.CurrentState(), PairingFlow::State::Failed);
    flow.PressPair();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(flow.CurrentState(), PairingFlow::State::Waiting);
    EXPECT_EQ(flow.SecondsWaited(), 0);
    EXPECT_TRUE(timer.active);
    Tick(26);
    EXPECT_EQ(flow.CurrentState(), PairingFlow::State::Failed);
}

TEST_F(PairingFlowTest, StopEndsTheTimer) {
    flow.PressPair();
    flow.Stop();
    EXPECT_FALSE(timer.active);
}

} // namespace
