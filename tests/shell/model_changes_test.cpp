#include "app/app_state.h"
#include "app/device_stack.h"
#include "device/roles/change_hub.h"
#include "pages/dpi_dialogs.h"
#include "pages/dpi_section.h"
#include "pages/main_window.h"
#include "shell/korvex_app.h"
#include "sim/sim_hid_backend.h"
#include "tests/support/program_fixture.h"
#include "tests/support/run_events.h"
#include "ui/ui_metrics.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The program on the simulated mouse (cable), with every announcement on its hub recorded from the
// moment the test starts listening.
class ModelChangesTest : public ::testing::Test, protected ProgramFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartLinked({ConnectionKind::Wired}));
        // The mouse holds the profile's DPI levels once they were sent (a fresh simulated mouse has
        // none enabled, so its button would not move).
        ProfileRecord& profile = CurrentProfileOf(app->State());
        profile.SetDpiStepX(1, uint16_t(profile.DpiStepX(1) + 1));
        app->Device().Writer().MarkDirty(WriteGroup::Performance);
        app->Device().Writer().WritePass();
        ASSERT_TRUE(RunEventsUntil(
            [this] { return !app->Device().Writer().Dirty().Unsent(WriteGroup::Performance); }));
        // A first report takes the mouse's own state into the model; what follows changes only what
        // each report changes.
        ReportBattery(90);
    }
    void ReportBattery(int level) {
        app->Simulator()->SetBattery(uint8_t(level), 0);
        ASSERT_TRUE(RunEventsUntil(
            [this, level] { return app->Device().Monitor().State().m_batteryLevel == level; }));
    }
    void Listen() {
        subscription = app->Changes().Subscribe(
            ModelGroups::All(), [this](const ModelChange& change) { heard.push_back(change); });
    }
    int Heard(ModelGroup group) const {
        int count = 0;
        for (const ModelChange& change : heard)
            count += change.groups.Has(group) ? 1 : 0;
        return count;
    }

    std::vector<ModelChange> heard;
    ChangeHub::Subscription subscription;
};

TEST_F(ModelChangesTest, ADpiDialogOkReloadsNoOtherSectionAndItsWritePassReloadsNothing) {
    Listen();
    bool closed = false;
    std::function<void()> pressOk = [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = dynamic_cast<CDPIValueSettingDlg*>(widget); dialog && dialog->isVisible()) {
                dialog->SendMessage(CDPIValueDlgBase::kOk, CDPIValueDlgBase::kOk, CtrlEvent_Clicked);
                closed = true;
                return;
            }
        }
        QTimer::singleShot(10, pressOk);
    };
    QTimer::singleShot(0, pressOk);
    CKorvexDlg& window = app->Window();
    window.SendMessage(DpiSection::kBarId + 1, DpiSection::kBarId + 1, CtrlEvent_Clicked);
    ASSERT_TRUE(RunEventsUntil([&] { return closed; }));
    // The OK asked for the performance group; its pass has run once the group is sent.
    ASSERT_TRUE(
        RunEventsUntil([this] { return !app->Device().Writer().Dirty().Unsent(WriteGroup::Performance); }));
    // The OK announced the user's DPI edit once (the DPI views and the tray follow it); its write pass
    // announces nothing.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].groups, ModelGroups(ModelGroup::Dpi));
    EXPECT_EQ(heard[0].source, ChangeSource::User);
}

TEST_F(ModelChangesTest, TheMousesDpiButtonReloadsOnlyTheDpiViews) {
    Listen();
    const int before = CurrentProfileOf(app->State()).CurrentDpiLevel();
    app->Simulator()->PressDpiButton();
    ASSERT_TRUE(RunEventsUntil([&] { return CurrentProfileOf(app->State()).CurrentDpiLevel() != before; }));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].groups, ModelGroups(ModelGroup::Dpi));
}

TEST_F(ModelChangesTest, ABatteryReportReloadsNoSection) {
    Listen();
    ReportBattery(37);
    EXPECT_EQ(Heard(ModelGroup::Dpi), 0);
    // Only the status views follow it: the status area and the tray.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].groups, ModelGroups(ModelGroup::Status));
    EXPECT_EQ(heard[0].source, ChangeSource::Mouse);
}

} // namespace
