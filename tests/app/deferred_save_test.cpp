/*
 * Drives DeferredSave with a hand-fired timer and counts its saves, so the ten-second wait takes
 * no real time. Restart starts the wait and marks a save pending, MarkPending only marks it, and
 * either the timer or Flush then saves once. SaveNow goes through a callback of its own.
 */
#include "app/deferred_save.h"

#include "tests/doubles/manual_timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DeferredSaveTest : public ::testing::Test {
protected:
    // Declared before save, which is built from the timer and whose callbacks write to the other
    // two.
    ManualTimer timer;
    int saves = 0;
    std::vector<SaveScope> savedNow;
    DeferredSave save{timer, [this] { ++saves; },
                      [this](SaveScope scope) {
                          savedNow.push_back(scope);
                          return true;
                      }};
};

TEST_F(DeferredSaveTest, SavesOnceTenSecondsAfterTheLastPass) {
    save.Restart();
    save.Restart();
    EXPECT_EQ(timer.starts, 2) << "each pass starts the wait anew";
    EXPECT_EQ(timer.interval, std::chrono::seconds(10));
    EXPECT_EQ(timer.repeat, Timer::Repeat::Once);
    EXPECT_TRUE(save.Pending());
    EXPECT_EQ(saves, 0);
    timer.Fire();
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(save.Pending());
    EXPECT_FALSE(timer.IsActive());
    // Nothing is pending any more, so a second firing must not save again.
    timer.Fire();
    EXPECT_EQ(saves, 1);
}

TEST_F(DeferredSaveTest, ExitSavesOnlyWhenPending) {
    save.Flush();
    EXPECT_EQ(saves, 0);
    save.Restart();
    save.Flush();
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(timer.IsActive());
    save.Flush();
    EXPECT_EQ(saves, 1);
}

TEST_F(DeferredSaveTest, AChangeFromTheMouseIsSavedByTheRunningWaitOrAtExit) {
    save.MarkPending();
    EXPECT_EQ(timer.starts, 0) << "the mouse's change does not restart the wait";
    save.Flush();
    EXPECT_EQ(saves, 1);

    save.Restart();
    save.MarkPending();
    timer.Fire();
    // One save came from the Flush above; Restart and MarkPending together add just one more.
    EXPECT_EQ(saves, 2);
    EXPECT_FALSE(save.Pending());
}

TEST_F(DeferredSaveTest, ASaveNowLeavesThePendingSaveAndItsWaitAlone) {
    save.Restart();
    EXPECT_TRUE(save.SaveNow(SaveScope::AllProfiles));
    EXPECT_EQ(savedNow, std::vector<SaveScope>{SaveScope::AllProfiles});
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(save.Pending());
    EXPECT_TRUE(timer.IsActive());
}

} // namespace
