#include "app/gui/korvex_app.h"
#include "app/section_layout.h"
#include "pages/main_window.h"
#include "sim/sim_hid_backend.h"
#include "tests/support/run_events.h"
#include "ui/sector_controls.h"
#include "ui/ui_metrics.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr unsigned kDials[] = {CPollingRateButton::kId250, CPollingRateButton::kId1000,
                               CPollingRateButton::kId2000, CPollingRateButton::kId4000,
                               CPollingRateButton::kId8000};

// The one visible rate dial, 0 when none is.
unsigned ShownDial(const CKorvexDlg& window) {
    unsigned shown = 0;
    for (unsigned id : kDials)
        if (const CControlBase* dial = window.FindControl(id); dial && dial->IsVisible())
            shown = shown ? ~0u : id;
    return shown;
}

struct RateCase {
    const char* name;
    ConnectionKind kind;
    unsigned dial;       // the dial the mouse's rate class on that connection offers
    bool headerDisabled; // the rate cannot be set on that connection
};

class RateCapabilityThroughTheSimulatedMouse : public ::testing::TestWithParam<RateCase> {};

// The simulated mouse reports rate class 8 on the cable and the receiver and 0x30 (fixed) over
// Bluetooth LE in its input report 4; the window starts at "up to 1000 Hz" and must follow what the
// mouse reports.
TEST_P(RateCapabilityThroughTheSimulatedMouse, TheRateControlsFollowTheReportedClass) {
    const RateCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString savedModuleDir = g_moduleDir;
    g_moduleDir = QStringLiteral(KORVEX_SKIN_DIR) + QStringLiteral("/../");
    WindowOptions options;
    options.dataDir = dir.path();
    options.showWindow = false;
    options.scale = 1;
    options.simulate = true;
    options.simKinds = {c.kind};
    KorvexApp app(options);
    app.SetQuitHandler([] {});
    ASSERT_TRUE(app.Start().isEmpty());
    ASSERT_TRUE(app.WaitForLink(3000));
    CKorvexDlg& window = app.Window();
    ASSERT_EQ(ShownDial(window), CPollingRateButton::kId1000) << "no report 4 yet: the start value";

    // The mouse sends report 4 when its state changes; a battery step is such a change. Repeated until
    // the reader runs, which starts beside the link.
    SimHidBackend& sim = *app.Simulator();
    int polls = 0;
    uint8_t level = 90;
    EXPECT_TRUE(RunEventsUntil([&] {
        if (polls++ % 20 == 0)
            sim.SetBattery(level--, 0);
        return ShownDial(window) == c.dial;
    })) << "shown: "
        << ShownDial(window) << ", expected: " << c.dial;
    const CControlBase* header = window.FindControl(unsigned(SectionId::PollingRate));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->IsDisabled(), c.headerDisabled);
    app.Shutdown();
    g_moduleDir = savedModuleDir;
}

INSTANTIATE_TEST_SUITE_P(
    Connections, RateCapabilityThroughTheSimulatedMouse,
    ::testing::Values(RateCase{"Cable", ConnectionKind::Wired, CPollingRateButton::kId8000, false},
                      RateCase{"Receiver", ConnectionKind::Receiver, CPollingRateButton::kId8000, false},
                      RateCase{"BluetoothLe", ConnectionKind::Ble, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
