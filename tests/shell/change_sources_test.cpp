// Every announcement on the change hub says where the change came from: the user's edit in the
// window, the mouse's own button, the per-application switch. The on-screen display follows the
// mouse's own changes only.
#include "app/app_state.h"
#include "app/device_stack.h"
#include "device/roles/change_hub.h"
#include "device/write/device_writer.h"
#include "pages/dpi_section.h"
#include "pages/main_window.h"
#include "pages/on_screen_display.h"
#include "settings/gui/profile_panel.h"
#include "sim/sim_hid_backend.h"
#include "tests/doubles/fake_proc_tree.h"
#include "tests/support/program_fixture.h"
#include "tests/support/run_events.h"
#include "ui/control_base.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ChangeSourcesTest : public ::testing::Test, protected ProgramFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.Valid());
        options.procRoot = tree.Root();
        ASSERT_TRUE(StartLinked({ConnectionKind::Wired}));
        // The mouse holds the profile's DPI levels once they were sent (a fresh simulated mouse has
        // none enabled, so its button would not move).
        ASSERT_TRUE(RunEventsUntil([&] { return app->Simulator()->State().dpiEnabledMask != 0; }));
        subscription = app->Changes().Subscribe(
            ModelGroups::All(), [this](const ModelChange& change) { heard.push_back(change); });
    }

    // The sources of what was heard since the last call.
    std::vector<ChangeSource> Take() {
        std::vector<ChangeSource> sources;
        for (const ModelChange& change : heard)
            sources.push_back(change.source);
        heard.clear();
        return sources;
    }
    bool OsdShown() { return app->Osd() && app->Osd()->Shown(); }

    FakeProcTree tree;
    std::vector<ModelChange> heard;
    ChangeHub::Subscription subscription;
};

TEST_F(ChangeSourcesTest, EachChangeNamesWhereItCameFrom) {
    AppState& state = app->State();
    CKorvexDlg& window = app->Window();

    // The user: a DPI level made current in the window.
    const int level = CurrentProfileOf(state).CurrentDpiLevel() == 0 ? 1 : 0;
    window.SendMessage(DpiSection::kLabelId + unsigned(level), 0, CtrlEvent_Clicked);
    ASSERT_EQ(CurrentProfileOf(state).CurrentDpiLevel(), level);
    EXPECT_EQ(Take(), std::vector<ChangeSource>{ChangeSource::User});
    EXPECT_FALSE(OsdShown()) << "the user's own edit shows no display";
    ASSERT_TRUE(
        RunEventsUntil([&] { return !app->Device().Writer().Dirty().Unsent(WriteGroup::Performance); }));
    Take();

    // The mouse: its DPI button.
    app->Simulator()->PressDpiButton();
    ASSERT_TRUE(RunEventsUntil([&] { return OsdShown(); }));
    const std::vector<ChangeSource> pressed = Take();
    ASSERT_FALSE(pressed.empty());
    for (const ChangeSource source : pressed)
        EXPECT_EQ(source, ChangeSource::Mouse);

    // The per-application switch: a program of profile 2 starts.
    state.settings.profiles[1].SetOptionText(kOptGameFile1, QStringLiteral("korvex-test-game"));
    ASSERT_TRUE(
        tree.Add({4242, "/home/u/bin/korvex-test-game", {"korvex-test-game"}, "korvex-test-gam", 900}));
    app->LookAtPrograms();
    ASSERT_EQ(state.settings.currentProfile, 1);
    const std::vector<ChangeSource> switched = Take();
    ASSERT_FALSE(switched.empty());
    for (const ChangeSource source : switched)
        EXPECT_EQ(source, ChangeSource::Switch);
}

} // namespace
