#include "app/deferred_save.h"

#include "tests/doubles/manual_timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class DeferredSaveTest : public ::testing::Test {
protected:
    ManualTimer timer;
    // Every scope saved, the deferred save's included.
    std::vector<SaveScope> saved;
    DeferredSave save{timer, [this](SaveScope scope) { saved.push_back(scope); }};

    int DeferredSaves() const {
        return int(std::count(saved.begin(), saved.end(), SaveScope::SettingsAndProfiles));
    }
};

TEST_F(DeferredSaveTest, SavesOnceTenSecondsAfterTheLastChange) {
    save.Restart();
    save.Restart();
    EXPECT_EQ(timer.starts, 2) << "each change starts the wait anew";
    EXPECT_EQ(timer.interval, std::chrono::seconds(10));
    EXPECT_EQ(timer.repeat, Timer::Repeat::Once);
    EXPECT_TRUE(save.Pending());
    EXPECT_EQ(DeferredSaves(), 0);
    timer.Fire();
    EXPECT_EQ(saved, std::vector<SaveScope>{SaveScope::SettingsAndProfiles})
        << "config.ini and every profile";
    EXPECT_FALSE(save.Pending());
    EXPECT_FALSE(timer.IsActive());
    timer.Fire();
    EXPECT_EQ(DeferredSaves(), 1);
}

TEST_F(DeferredSaveTest, ExitSavesOnlyWhenPending) {
    save.Flush();
    EXPECT_EQ(DeferredSaves(), 0);
    save.Restart();
    save.Flush();
    EXPECT_EQ(DeferredSaves(), 1);
    EXPECT_FALSE(timer.IsActive());
    save.Flush();
    EXPECT_EQ(DeferredSaves(), 1);
}

// The wait of a pass starts when its last packet is done: a long macro pass is not saved while it
// still sends, and the save comes 10 s after it ended. Passes may overlap (a new change while one
// sends): the wait starts when the last of them ends.
TEST_F(DeferredSaveTest, APassHoldsTheSaveUntilItEnds) {
    save.Restart();
    ASSERT_TRUE(timer.IsActive());
    save.PassStarted();
    EXPECT_FALSE(timer.IsActive()) << "no save while a pass sends";
    EXPECT_TRUE(save.Pending());
    save.PassStarted();
    save.Restart(); // the mouse changed something meanwhile
    EXPECT_FALSE(timer.IsActive());
    save.PassEnded();
    EXPECT_FALSE(timer.IsActive()) << "one pass still sends";
    save.PassEnded();
    ASSERT_TRUE(timer.IsActive());
    EXPECT_EQ(timer.interval, std::chrono::seconds(10));
    EXPECT_EQ(save.PassesSending(), 0);
    timer.Fire();
    EXPECT_EQ(DeferredSaves(), 1);
    // A pass that ends after the save ran (the save at exit) starts nothing.
    save.PassStarted();
    save.Flush();
    EXPECT_EQ(DeferredSaves(), 2) << "the exit saves even while a pass sends";
    save.PassEnded();
    EXPECT_FALSE(timer.IsActive());
}

TEST_F(DeferredSaveTest, AChangeFromTheMouseStartsTheWaitAsAPassDoes) {
    save.Restart();
    EXPECT_EQ(timer.starts, 1) << "the mouse's change starts the wait";
    timer.Fire();
    EXPECT_EQ(DeferredSaves(), 1);
}

TEST_F(DeferredSaveTest, ASaveNowLeavesThePendingSaveAndItsWaitAlone) {
    save.Restart();
    save.SaveNow(SaveScope::AllProfiles);
    EXPECT_EQ(saved, std::vector<SaveScope>{SaveScope::AllProfiles});
    EXPECT_TRUE(save.Pending());
    EXPECT_TRUE(timer.IsActive());
}

} // namespace
