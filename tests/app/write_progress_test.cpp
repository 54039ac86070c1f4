// When the progress display of a write opens, what it shows, and when it closes.
#include "app/write_progress.h"
#include "tests/doubles/manual_timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WriteProgressTest : public ::testing::Test {
protected:
    // Transaction position of batch, of size in all.
    void Outcome(uint64_t batch, int position, int size) {
        TransactionOutcome outcome;
        outcome.batch = batch;
        outcome.position = position;
        outcome.batchSize = size;
        progress.OnTransaction(outcome);
    }
    void Done(uint64_t batch) { progress.OnBatchDone({batch, 0, 0}); }

    ManualTimer timer;
    std::vector<std::string> shown;
    WriteProgress progress{timer,
                           {[this](int text) { shown.push_back("open " + std::to_string(text)); },
                            [this](int percent) { shown.push_back(std::to_string(percent) + "%"); },
                            [this] { shown.push_back("close"); }}};
};

TEST_F(WriteProgressTest, AQuickWriteShowsNothing) {
    progress.Follow(146, 3);
    EXPECT_EQ(timer.interval, WriteProgress::kShowDelay);
    Outcome(3, 1, 1);
    Done(3);
    EXPECT_FALSE(timer.Fire()) << "the show delay was called off";
    EXPECT_TRUE(shown.empty());
}

TEST_F(WriteProgressTest, ALongWriteOpensFollowsItsBatchAndClosesWhenDone) {
    progress.Follow(146, 3);
    Outcome(3, 1, 4);
    ASSERT_TRUE(timer.Fire());
    Outcome(2, 1, 1); // another batch's transaction
    Outcome(3, 3, 4);
    Done(3);
    EXPECT_EQ(timer.interval, WriteProgress::kCloseDelay);
    EXPECT_TRUE(progress.Open());
    ASSERT_TRUE(timer.Fire());
    EXPECT_FALSE(progress.Open());
    EXPECT_EQ(shown, (std::vector<std::string>{"open 146", "25%", "75%", "100%", "close"}));
}

TEST_F(WriteProgressTest, ANewBatchWhileOpenIsFollowedInTheSameDisplay) {
    progress.Follow(146, 3);
    ASSERT_TRUE(timer.Fire());
    Done(3);
    progress.Follow(146, 4); // the user changed something else before the display closed
    EXPECT_FALSE(timer.IsActive()) << "closing was called off";
    Outcome(4, 1, 2);
    Done(4);
    ASSERT_TRUE(timer.Fire());
    EXPECT_EQ(shown, (std::vector<std::string>{"open 146", "0%", "100%", "0%", "50%", "100%", "close"}));
}

TEST_F(WriteProgressTest, ABatchThatAlreadyEndedOrNoBatchShowsNothing) {
    Done(5); // the I/O ran before the pass handed the batch over
    progress.Follow(146, 5);
    progress.Follow(146, 0);
    EXPECT_FALSE(timer.IsActive());
    EXPECT_TRUE(shown.empty());
}

} // namespace
