// The tray follows the model on the change hub: a battery report of the mouse and a DPI click in the
// window reach its icon and tooltip at once, not at the next tick of the one-second battery timer, on
// the device stack over the simulated mouse and the injected clock.
#include "app/section_scheduler.h"
#include "pages/color_palette_dlg.h"
#include "pages/dpi_section.h"
#include "pages/program_icon.h"
#include "pages/tray_icon.h"
#include "pages/tray_status.h"
#include "shell/window_sections.h"
#include "sim/sim_hid_backend.h"
#include "test_dialog.h"
#include "tests/device/device_stack_fixture.h"
#include "tests/doubles/owner_queue.h"
#include "ui/radio_buttons.h"
#include "ui/ui_metrics.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// How late the tray may show a change.
constexpr std::chrono::milliseconds kTrayLimit{50};

// Value and colour dialogs are not opened by a label click.
class NoValues final : public DpiValueEditor {
public:
    std::optional<DpiValueChoice> EditValue(const SensorDpiTable&, uint32_t, uint32_t) override {
        return std::nullopt;
    }
};
class NoColors final : public ColorEditor {
public:
    bool EditColor(ProfileRecord&, PaletteMode, int, int) override { return false; }
};

class TrayFollowsTest : public DeviceStackFixture<SimHidBackend> {
protected:
    TrayFollowsTest() {
        active = true;
        linked = true;
        model.DefaultProfilesFor(0x3311);
        AppState& state = model.state;
        state.texts.SetText(460, QStringLiteral("Battery: %1%"));
        state.texts.SetText(463, QStringLiteral("Profile: %1"));
        state.texts.SetText(464, QStringLiteral("DPI: %1"));
        state.texts.SetText(465, QStringLiteral("Battery low"));
        state.texts.SetText(466, QStringLiteral("%1% left"));
        view.Attach(&tray);
        peer.Connect(ConnectionKind::Receiver);
        discovery.RegisterDeviceNotifications();
        discovery.ScanDevices();
    }
    ~TrayFollowsTest() override { stack.Shutdown(); }

    TrayIcon tray{model.state.texts, ProgramIcon()};
    TrayStatusView view{model.state, window.hub};
};

// The battery timer (110) is never fired here: before, the tray heard of the battery only at its tick.
TEST_F(TrayFollowsTest, ABatteryReportReachesTheTrayIconAtOnce) {
    ASSERT_TRUE(DrainUntil(queue, [&] { return tray.Battery().shown; })) << "the receiver's first report";
    const TrayBattery before = tray.Battery();
    const std::chrono::milliseconds sent = clock.Now();
    peer.SetBattery(10, 0);
    ASSERT_TRUE(DrainUntil(queue, [&] { return !(tray.Battery() == before); }));
    EXPECT_LE(clock.Now() - sent, kTrayLimit);
    EXPECT_EQ(tray.Battery().step, BatteryStep(10));
    EXPECT_TRUE(tray.Icon().toolTip().contains(QStringLiteral("Battery: 10%")))
        << tray.Icon().toolTip().toStdString();
}

TEST_F(TrayFollowsTest, ADpiClickReachesTheTrayTooltipAtOnce) {
    SetUiScale(1);
    AppState& state = model.state;
    // The DPI section as the window has it: its scheduler sends through the stack's writer and
    // announces its edits.
    SectionScheduler scheduler(writer, window.hub, SectionEdits(SectionId::Dpi));
    DpiSection section(state.settings, state.dpiTable, state.texts, scheduler, std::make_unique<NoValues>(),
                       std::make_unique<NoColors>());
    TestDialog dialog([&](TestDialog& d) { section.CreateControls(d); });
    dialog.SetDesignSize(400, 300);
    dialog.OnInitDialog();
    section.MapMessages(dialog);
    section.Place(0, 0);
    section.Refresh();

    ProfileRecord& profile = CurrentProfileOf(state);
    int level = 0;
    while (level == profile.CurrentDpiLevel() || !profile.DpiLevelEnabled(level))
        ++level;
    const int dpi = state.dpiTable.Dpi(profile.DpiStepX(level));
    ASSERT_FALSE(tray.Icon().toolTip().contains(QStringLiteral("DPI: %1").arg(dpi)));

    const std::chrono::milliseconds clicked = clock.Now();
    const CRect r = section.Label(level)->GetRect();
    dialog.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ASSERT_EQ(profile.CurrentDpiLevel(), level);
    EXPECT_TRUE(tray.Icon().toolTip().contains(QStringLiteral("DPI: %1").arg(dpi)))
        << tray.Icon().toolTip().toStdString();
    EXPECT_LE(clock.Now() - clicked, kTrayLimit);
    EXPECT_TRUE(writeTimer.active) << "the write pass waits for its timer; the tooltip did not";
}

} // namespace
