// The mouse's own changes reach the files: a report that changes the model starts the deferred save,
// which runs 10 s later on the window's timer (here fired by hand), as after a write pass.
#include "app/deferred_save.h"
#include "device/discovery/device_report_applier.h"
#include "tests/doubles/stack_doubles.h"
#include "tests/doubles/state_report.h"

#include <gtest/gtest.h>

namespace {

using devlayer_test::StateReport;

// The whole path from a report to a save: the applier changes the model and restarts the deferred
// save, which starts saveTimer, and firing that timer puts a scope into saved.
class MouseChangeSave : public testing::Test, protected StackWindow {
protected:
    MouseChangeSave() {
        model.DefaultProfilesFor(0x3311);
        model.state.settings.Current().m_pollingRate.value = {3, 0, 0}; // 1000 Hz, as the default report says
        // With the rate above, this brings the model in line with the unedited StateReport, so
        // only the field a test edits counts as a change. If the two drift apart,
        // AReportThatChangesNothingStartsNoSave fails.
        model.state.settings.Current().m_lighting.lighting1ModeValue = {0, 0, 0};
    }
    // True when the report changed the model, which is the sign the tests assert before they look
    // at the timer.
    bool Apply(const InputReport& bytes) {
        return applier.Apply(DeviceStateReport::FromBytes(bytes), ConnectionKind::Wired, 8, false);
    }

    StackModel model;
    ManualTimer saveTimer; // 70
    std::vector<SaveScope> saved;
    // Declared after the timer and the list it uses and before the applier that is given it, since
    // members are built in this order.
    DeferredSave deferred{saveTimer, [this](SaveScope scope) { saved.push_back(scope); }};
    DeviceReportApplier applier{model.Reports(), window.hub, deferred, launcher, {}};
};

TEST_F(MouseChangeSave, ADpiButtonPressIsSavedTenSecondsLater) {
    ASSERT_TRUE(Apply(StateReport([](auto& r) { r.dpiLevel = 4; })));
    ASSERT_TRUE(saveTimer.IsActive()) << "the report starts the save's wait";
    EXPECT_EQ(saveTimer.interval, std::chrono::seconds(10));
    EXPECT_TRUE(saved.empty());
    saveTimer.Fire();
    EXPECT_EQ(saved, std::vector<SaveScope>{SaveScope::SettingsAndProfiles});
}

TEST_F(MouseChangeSave, EveryPressStartsTheWaitAnewAndOneSaveFollows) {
    // Each level differs from the one before, so all four reports are changes. A repeated level
    // would leave the model as it is and the count of starts below 4.
    for (uint8_t level : {3, 4, 5, 6}) {
        ASSERT_TRUE(Apply(StateReport([level](auto& r) { r.dpiLevel = level; })));
    }
    EXPECT_EQ(saveTimer.starts, 4);
    saveTimer.Fire();
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_FALSE(saveTimer.IsActive());
}

TEST_F(MouseChangeSave, AReportThatChangesNothingStartsNoSave) {
    EXPECT_FALSE(Apply(StateReport([](DeviceStateReport&) {})));
    EXPECT_FALSE(saveTimer.IsActive());
    EXPECT_FALSE(deferred.Pending());
}

TEST_F(MouseChangeSave, AChangeDuringAPassIsSavedAfterThePassEnds) {
    deferred.PassStarted();
    ASSERT_TRUE(Apply(StateReport([](auto& r) { r.rateCode = 0x02; })));
    EXPECT_FALSE(saveTimer.IsActive()) << "the pass still sends";
    deferred.PassEnded();
    ASSERT_TRUE(saveTimer.IsActive());
    saveTimer.Fire();
    EXPECT_EQ(saved.size(), 1u);
}

} // namespace
