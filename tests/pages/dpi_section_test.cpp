// The DPI section alone on a test dialog, with a recording write scheduler and scripted dialogs.
#include "app/app_state.h"
#include "app/dpi_levels.h"
#include "device/roles/write_scheduler.h"
#include "pages/color_palette_dlg.h"
#include "pages/dpi_section.h"
#include "tests/doubles/recording_scheduler.h"
#include "tests/support/case_name.h"
#include "ui/check_button.h"
#include "ui/color_select_buttons.h"
#include "ui/radio_buttons.h"
#include "ui/slider_controls.h"
#include "ui/ui_globals.h"

#include "test_dialog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The value dialog as a script: what it was opened with and what it answers.
class ScriptedValues final : public DpiValueEditor {
public:
    // The answer stays set for later openings until a test changes it. Left empty, as it is at
    // first, it acts as a cancelled dialog.
    std::optional<DpiValueChoice> EditValue(const SensorDpiTable&, uint32_t x, uint32_t y) override {
        opened.push_back({x, y});
        return answer;
    }
    std::vector<DpiValueChoice> opened;
    std::optional<DpiValueChoice> answer;
};

class ScriptedColors final : public ColorEditor {
public:
    // The colour goes straight into the profile, and the section learns from the return value
    // alone whether anything changed. A cancelled dialog returns before the write, so the profile
    // keeps its colour.
    bool EditColor(ProfileRecord& profile, PaletteMode mode, int index, int) override {
        opened.push_back(index);
        if (!answer)
            return false;
        CColorPaletteDlg::FieldOf(profile, mode, index, 0) = *answer;
        return true;
    }
    std::vector<int> opened;
    std::optional<ColorRef> answer;
};

class DpiSectionTest : public ::testing::Test {
protected:
    // Scale 1 makes the pixel positions in the tests hold. The sensor table and the profile are
    // filled before Refresh() at the end, which shows them in the controls.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetUiScale(1);
        ASSERT_TRUE(BuildSensorDpiTable(0x3311, state.dpiTable));
        ProfileRecord& p = Profile();
        // Levels 1 to 6 are on, 7 and 8 off; bit k stands for the level with index k.
        p.dpiOffOnFlag = 0b00111111;
        for (int k = 0; k < 8; ++k) {
            // A step s means 100 * (s + 1) DPI on this sensor, so level index 2 has step 11 and
            // 1200 DPI.
            p.SetDpiStepX(k, uint16_t(3 + 4 * k)); // 400, 800, ... DPI
            p.SetDpiStepY(k, uint16_t(3 + 4 * k));
            p.SetDpiColor(k, RgbColor(uint8_t(10 * k), 0, 0));
        }
        p.currentDPILevel = 1;
        dialog.SetDesignSize(400, 300);
        dialog.OnInitDialog();
        section.MapMessages(dialog);
        section.Place(0, 0);
        section.Refresh();
    }
    // The live record, not a copy. A test that changes it directly has to call section.Refresh()
    // before the controls show the change.
    ProfileRecord& Profile() { return CurrentProfileOf(state); }
    QPoint Centre(CControlBase* control) {
        const CRect r = control->GetRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // The click goes through the dialog like a real one, so a disabled control can refuse it. The
    // pointer then moves to the last pixel of the 400 by 300 dialog.
    void ClickOn(CControlBase* control) {
        const QPoint c = Centre(control);
        dialog.Click(c.x(), c.y());
        dialog.Move(399, 299); // leave it, as the pointer does
    }

    QTemporaryDir dir;
    AppState state{DataFolder::At(dir.path())};
    RecordingScheduler scheduler;
    // The section takes ownership of both scripts through the unique_ptrs below, so the fixture
    // must not delete them. The raw pointers let tests set answers and stay valid as long as the
    // section lives, which is why they are declared before it.
    ScriptedValues* values = new ScriptedValues;
    ScriptedColors* colors = new ScriptedColors;
    DpiSection section{state.settings,
                       state.dpiTable,
                       state.texts,
                       scheduler,
                       std::unique_ptr<DpiValueEditor>(values),
                       std::unique_ptr<ColorEditor>(colors)};
    // Declared after the section because its callback creates the section's controls.
    TestDialog dialog{[this](TestDialog& d) { section.CreateControls(d); }};
};

// The scheduler's whole record after a single change. Comparing against it also catches a second,
// needless write.
const std::vector<WriteGroup> kOneWrite{WriteGroup::Performance};

TEST_F(DpiSectionTest, RefreshShowsTheProfile) {
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(section.OnOffBox(k)->IsChecked(), k < 6);
        EXPECT_EQ(section.Label(k)->IsDisabled(), k >= 6);
        EXPECT_EQ(section.OnOffBox(k)->IsDisabled(), k >= 6);
        // The label counts in units of 50 DPI: level index 0 has step 3, which is 400 DPI, so its
        // value is 8.
        EXPECT_EQ(section.Label(k)->Value() * 50, 100 * (4 + 4 * k));
        EXPECT_EQ(section.Bar(k)->Value(), 3 + 4 * k);
        EXPECT_EQ(section.Bar(k)->StepCount(), 240);
        EXPECT_EQ(section.Swatch(k)->Color(), RgbColor(uint8_t(10 * k), 0, 0));
    }
    EXPECT_EQ(section.CurrentLevel(), 1);
    // One bit for each level up to the current one: index 1 gives 0x03, index 4 would give 0x1F.
    EXPECT_EQ(g_dpiLevelBarMask & 0xFF, 0x03u);
    EXPECT_TRUE(section.Label(1)->IsSelected());
    EXPECT_FALSE(section.Label(2)->IsSelected());
}

TEST_F(DpiSectionTest, CurrentLabelIsRedAndTheOthersGrey) {
    // Drawn colours are checked through the label's draw: render and compare the text pixels' hue.
    section.LabelClicked(3);
    const QImage picture = dialog.Render();
    // The limits leave room for smoothed text edges, whose pixels are not pure red; one matching
    // pixel is enough.
    const auto hasRed = [&](CControlBase* label) {
        const CRect r = label->GetRect();
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 80 && c.blue() < 80)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(hasRed(section.Label(3)));
    // Level 2 lies below the current level 4, so it is lit on the level bar as well, yet its text
    // must not be red.
    EXPECT_FALSE(hasRed(section.Label(1)));
}

// current, clicked and currentAfter are indexes from 0, and the masks hold level index k in bit k.
// written tells whether the click must lead to a write.
struct OnOffCase {
    const char* name;
    uint8_t mask;
    int current;
    int clicked;
    bool written;
    uint8_t maskAfter;
    int currentAfter;
};

class DpiOnOffBox : public DpiSectionTest, public ::testing::WithParamInterface<OnOffCase> {};

TEST_P(DpiOnOffBox, ClickSwitchesItsLevelKeepsTheCurrentLevelOnAndWritesOnlyAChange) {
    const OnOffCase& c = GetParam();
    Profile().dpiOffOnFlag = c.mask;
    Profile().currentDPILevel = uint8_t(c.current);
    section.Refresh();
    ClickOn(section.OnOffBox(c.clicked));
    EXPECT_EQ(Profile().dpiOffOnFlag, c.maskAfter);
    // When the current level is switched off, the next level on above it takes over, wrapping to
    // the lowest. Mask 0b10101 with index 2 current becomes 0b10001 and index 4; 0b101 becomes
    // 0b001, with nothing above, so index 0.
    EXPECT_EQ(Profile().currentDPILevel, c.currentAfter);
    EXPECT_EQ(section.OnOffBox(c.clicked)->IsChecked(), ((c.maskAfter >> c.clicked) & 1) != 0);
    EXPECT_EQ(scheduler.groups, c.written ? kOneWrite : std::vector<WriteGroup>{});
}

// Level numbers in the names count from 1 as the user sees them.
INSTANTIATE_TEST_SUITE_P(
    Cases, DpiOnOffBox,
    ::testing::Values(
        OnOffCase{"only level 2 on stays on and sends nothing", 0b10, 1, 1, false, 0b10, 1},
        OnOffCase{"current level 3 off with 1 3 5 on makes 5 current", 0b10101, 2, 2, true, 0b10001, 4},
        OnOffCase{"current level 3 off with 1 3 on wraps to 1", 0b101, 2, 2, true, 0b001, 0},
        OnOffCase{"another level off keeps the current one", 0b111, 0, 1, true, 0b101, 0},
        OnOffCase{"a level switched on", 0b1, 0, 5, true, 0b100001, 0},
        OnOffCase{"level 7 stays off and sends nothing", 0b1, 0, 6, false, 0b1, 0},
        OnOffCase{"level 8 on from a file switched off", 0b10000001, 0, 7, true, 0b1, 0},
        OnOffCase{"current level 8 from a file off goes to level 1", 0b10000001, 7, 7, true, 0b1, 0}),
    CaseName());

TEST_F(DpiSectionTest, ClickOnALabelMakesItsLevelCurrent) {
    ClickOn(section.Label(4));
    EXPECT_EQ(Profile().currentDPILevel, 4);
    EXPECT_EQ(section.CurrentLevel(), 4);
    EXPECT_EQ(g_dpiLevelBarMask & 0xFF, 0x1Fu);
    EXPECT_EQ(scheduler.groups, kOneWrite);
}

// A profile file can have levels 7 and 8 on, or even current, though the section does not let the
// user switch them on or make them current. They are shown as stored and can be switched off.
TEST_F(DpiSectionTest, LevelsSevenAndEightOnInAProfileShowAsTheyAreButAreNotMadeCurrent) {
    Profile().dpiOffOnFlag = 0b11000011;
    Profile().currentDPILevel = 6;
    section.Refresh();
    EXPECT_EQ(section.CurrentLevel(), 6);
    for (int k : {6, 7}) {
        EXPECT_TRUE(section.OnOffBox(k)->IsChecked());
        EXPECT_FALSE(section.OnOffBox(k)->IsDisabled()) << "it can be switched off";
        EXPECT_FALSE(section.Label(k)->IsDisabled());
    }
    EXPECT_EQ(section.Label(6)->Value() * 50, 100 * (4 + 4 * 6)) << "its stored value";
    ClickOn(section.Label(0));
    // Making level 1 current has recorded a write of its own; it is dropped so that the last check
    // sees just the refused click.
    scheduler.groups.clear();
    ClickOn(section.Label(7));
    EXPECT_EQ(Profile().currentDPILevel, 0);
    EXPECT_TRUE(scheduler.groups.empty());
}

TEST_F(DpiSectionTest, ClickOnTheCurrentLabelOrASwitchedOffOneDoesNothing) {
    ClickOn(section.Label(1));
    ClickOn(section.Label(7)); // level 8 is off: its label takes no clicks
    EXPECT_EQ(Profile().currentDPILevel, 1);
    EXPECT_TRUE(scheduler.groups.empty());
}

struct RefusedClick {
    const char* name;
    uint8_t mask;
    int current;
    bool label; // the label, else the on/off box
    int clicked;
};

class DpiRefusedClick : public DpiSectionTest, public ::testing::WithParamInterface<RefusedClick> {};

// The label lights the levels up to itself when released; a click the section refuses puts the
// lights back on the current level's bar.
TEST_P(DpiRefusedClick, LeavesTheLevelBarOnTheCurrentLevel) {
    const RefusedClick& c = GetParam();
    Profile().dpiOffOnFlag = c.mask;
    Profile().currentDPILevel = uint8_t(c.current);
    section.Refresh();
    // Label() and OnOffBox() return different pointer types, so one side is cast to the common
    // base for the conditional to compile.
    ClickOn(c.label ? static_cast<CControlBase*>(section.Label(c.clicked)) : section.OnOffBox(c.clicked));
    EXPECT_EQ(Profile().currentDPILevel, c.current);
    EXPECT_EQ(g_dpiLevelBarMask & 0xFF, DpiLevelBarMask(c.current));
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(section.Label(k)->IsSelected(), k <= c.current) << k;
    EXPECT_TRUE(scheduler.groups.empty());
}

// Three reasons for a refusal: levels 7 and 8 cannot be made current, the current level is current
// already, and the last level on cannot be switched off.
INSTANTIATE_TEST_SUITE_P(
    Cases, DpiRefusedClick,
    ::testing::Values(RefusedClick{"label of level 8 on from a file", 0b10000011, 0, true, 7},
                      RefusedClick{"label of level 7 on from a file", 0b01000011, 1, true, 6},
                      RefusedClick{"label of the current level", 0b00111111, 2, true, 2},
                      RefusedClick{"box of the last level on", 0b00000100, 2, false, 2}),
    CaseName());

TEST_F(DpiSectionTest, BarsOfColumnsThatCannotBeSwitchedOnOpenNoValueDialog) {
    for (int k : {6, 7}) {
        EXPECT_TRUE(section.Bar(k)->IsDisabled()) << k;
        ClickOn(section.Bar(k));
    }
    EXPECT_TRUE(values->opened.empty());
    // Switched on in a profile file, the level is shown as it is and its value can be edited.
    Profile().dpiOffOnFlag = 0b10000011;
    // The flags were changed behind the section's back, so the bars have to be refreshed. Bit 7 is
    // now set and bit 6 still clear, hence one bar enabled and one not.
    section.Refresh();
    EXPECT_FALSE(section.Bar(7)->IsDisabled());
    EXPECT_TRUE(section.Bar(6)->IsDisabled());
    ClickOn(section.Bar(7));
    EXPECT_EQ(values->opened.size(), 1u);
}

TEST_F(DpiSectionTest, BarOpensTheValueDialogAndOkStoresBothAxes) {
    // The axes differ so that a mix-up shows. The bar and the label follow X: step 20 is 2100 DPI,
    // where Y's step 25 would be 2600.
    values->answer = DpiValueChoice{20, 25};
    ClickOn(section.Bar(2));
    ASSERT_EQ(values->opened.size(), 1u);
    EXPECT_EQ(values->opened[0].x, 11u);
    EXPECT_EQ(values->opened[0].y, 11u);
    EXPECT_EQ(Profile().DpiStepX(2), 20);
    EXPECT_EQ(Profile().DpiStepY(2), 25);
    EXPECT_EQ(section.Bar(2)->Value(), 20);
    EXPECT_EQ(section.Label(2)->Value() * 50, 2100);
    EXPECT_EQ(scheduler.groups, kOneWrite);
}

TEST_F(DpiSectionTest, CancelledValueDialogChangesNothing) {
    values->answer.reset();
    ClickOn(section.Bar(2));
    EXPECT_EQ(values->opened.size(), 1u);
    EXPECT_EQ(Profile().DpiStepX(2), 11);
    EXPECT_TRUE(scheduler.groups.empty());
}

TEST_F(DpiSectionTest, SwatchOpensThePaletteForItsLevel) {
    colors->answer = RgbColor(1, 2, 3);
    ClickOn(section.Swatch(5));
    EXPECT_EQ(colors->opened, std::vector<int>{5});
    EXPECT_EQ(Profile().DpiColor(5), RgbColor(1, 2, 3));
    EXPECT_EQ(section.Swatch(5)->Color(), RgbColor(1, 2, 3));
    EXPECT_EQ(scheduler.groups, kOneWrite);

    // From here the palette acts as cancelled. The list still holds the write of the first click,
    // so it must stay at one entry.
    colors->answer.reset();
    ClickOn(section.Swatch(4));
    EXPECT_EQ(scheduler.groups, kOneWrite); // cancelled: nothing more
}

TEST_F(DpiSectionTest, ANewSensorGivesTheBarsItsStepCount) {
    SensorDpiTable other;
    ASSERT_TRUE(BuildSensorDpiTable(0x3325, other));
    // The section was built on state.dpiTable, so that table is replaced before the section is
    // told. The step count drops from 240 to 100.
    state.dpiTable = other;
    section.SensorTableChanged(other);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(section.Bar(k)->StepCount(), 100);
}

TEST_F(DpiSectionTest, PlacedUnderTheHeaderWithTheSwatchMovingAlong) {
    // Placed at the dialog's corner by the fixture: the colour is painted where the button now is.
    EXPECT_EQ(section.Swatch(3)->PaintRect(), section.Swatch(3)->GetRect());
    // The second placement, after the one in SetUp(), so the controls must move and not merely be
    // created in the right spot.
    section.Place(846, 37);
    EXPECT_EQ(section.Bar(0)->GetRect(), (CRect{871, 75, 878, 207}));
    // The value label takes its 29-pixel column but one pixel.
    EXPECT_EQ(section.Label(1)->GetRect(), (CRect{890, 212, 918, 223}));
    EXPECT_EQ(section.OnOffBox(2)->GetRect(), (CRect{927, 226, 938, 237}));
    EXPECT_EQ(section.Swatch(3)->GetRect(), (CRect{949, 240, 975, 252}));
    // All eight columns lie inside the section's 262-pixel panel.
    EXPECT_GE(section.Label(0)->GetRect().left, 846);
    // With columns 29 pixels apart, the last swatch ends four columns right of the one checked
    // above, at 975 + 4 * 29 = 1091, inside the panel's edge at 1108.
    EXPECT_LE(section.Swatch(7)->GetRect().right, 846 + 262);
    EXPECT_LE(section.Label(7)->GetRect().right, 846 + 262);
    // The colour is painted where the button now is.
    EXPECT_EQ(section.Swatch(3)->PaintRect(), section.Swatch(3)->GetRect());
}

} // namespace
