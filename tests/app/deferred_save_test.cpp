#include "app/deferred_save.h"

#include <gtest/gtest.h>

namespace {

// A timer that fires only when the test says so.
class ManualTimer : public Timer {
public:
    void Start(int intervalMs, std::function<void()> onFire) override {
        interval = intervalMs;
        fire = std::move(onFire);
        active = true;
        ++starts;
    }
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }
    void Fire() {
        if (active)
            fire();
    }

    int interval = 0;
    int starts = 0;
    bool active = false;
    std::function<void()> fire;
};

class DeferredSaveTest : public ::testing::Test {
protected:
    ManualTimer timer;
    int saves = 0;
    DeferredSave save{timer, [this] { ++saves; }};
};

TEST_F(DeferredSaveTest, SavesOnceTenSecondsAfterTheLastPass) {
    save.Restart();
    save.Restart();
    EXPECT_EQ(timer.starts, 2) << "each pass starts the wait anew";
    EXPECT_EQ(timer.interval, 10000);
    EXPECT_TRUE(save.Pending());
    EXPECT_EQ(saves, 0);
    timer.Fire();
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(save.Pending());
    EXPECT_FALSE(timer.IsActive());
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
    EXPECT_EQ(saves, 2);
    EXPECT_FALSE(save.Pending());
}

} // namespace
