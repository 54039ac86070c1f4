/*
 * Drives the pointer settings section with mouse input and checks what it stores and what it asks
 * to be sent. Each test sets options in the current profile, calls Refresh so that the controls
 * take them over, then clicks or drags through the window and reads the options back. The
 * recording scheduler counts the passes requested, which tells a stored change from a click that
 * changes nothing. Refresh is needed after each direct change to the profile, because the tests
 * write past the controls.
 */
#include "settings/gui/pointer_section.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"
#include "tests/doubles/recording_scheduler.h"
#include "tests/ui/section_dialog.h"
#include "ui/check_button.h"
#include "ui/radio_buttons.h"
#include "ui/slider_controls.h"
#include "ui/static_controls.h"
#include "ui/ui_globals.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The pointer section alone on a test dialog, open under its header, over a model of factory profiles,
// with a scheduler that records what was asked to be sent.
class PointerSectionTest : public ::testing::Test {
protected:
    // Where the section's header lies when it is open.
    static constexpr int kHeaderLeft = 846;
    static constexpr int kHeaderTop = 120;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The scale and the radio word are global and would carry over from an earlier test, so
        // they are set before the section is built.
        SetUiScale(1);
        g_radioWord = 0;
        settings.config = AppConfig::Defaults(folder);
        for (int i = 0; i < 5; ++i)
            SetDefaults(settings.profiles[size_t(i)], i, texts, 0x3311);
        // The window takes over ownership of the section. The pointer kept here is for access
        // alone and is good as long as the window lives.
        section =
            window.Add(std::make_unique<PointerSection>(settings, texts, scheduler, [this] { ++opened; }));
        window.Open(*section, kHeaderLeft, kHeaderTop);
        // Forgets whatever was asked for while opening, so the counts in the tests start at zero.
        scheduler.Clear();
    }
    ProfileRecord& Profile() { return settings.Current(); }
    void ClickCentreOf(unsigned id) { window.ClickCentreOf(id); }
    CSliderControl* Slider(unsigned id) { return section->Slider(id); }
    QString Label(unsigned id) { return section->ValueLabel(id)->DisplayText(); }
    // Drags the slider's thumb to the last pixel of its track at the left or right and lets go.
    void DragToEnd(unsigned id, bool right) {
        // The drag starts at the centre of the thumb as it lies now, so it works from whichever
        // stop the slider is on. The right edge of a rectangle is exclusive, hence right - 1 for
        // the last pixel: a track from 10 to 110 ends at pixel 109.
        const CRect thumb = Slider(id)->ThumbRect();
        const QPoint start((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
        const CRect track = Slider(id)->GetRect();
        const QPoint end(right ? track.right - 1 : track.left, (track.top + track.bottom) / 2);
        window.HandleMouseMove(0, start);
        window.HandleLButtonDown(MK_LBUTTON, start);
        window.HandleMouseMove(MK_LBUTTON, end);
        window.HandleLButtonUp(0, end);
    }

    QTemporaryDir dir;
    // The order of these members matters. The folder reads the path of dir, which must exist
    // first, and the window is declared after the model, texts and scheduler so that it and its
    // section are destroyed before the objects the section was given.
    DataFolder folder = DataFolder::At(dir.path());
    TextTable texts;
    SettingsModel settings;
    RecordingScheduler scheduler;
    SectionDialog window;
    PointerSection* section = nullptr;
    int opened = 0;
};

// Ties a slider to the option it edits. The stops count from 0, so a lastStop of 10 means 11
// stops, labelled 1 to 11.
struct SliderCase {
    const char* name;
    unsigned slider;
    int option;
    int lastStop;
};
class PointerSliderTest : public PointerSectionTest, public ::testing::WithParamInterface<SliderCase> {};
TEST_P(PointerSliderTest, ShowsStopPlusOneAndStoresTheStop) {
    const SliderCase& c = GetParam();
    // Starting on the last stop makes the drag to the left cross the whole range: for the pointer
    // speed the stored value goes from 10 to 0 and the label from 11 to 1.
    Profile().SetOptionInt(c.option, c.lastStop);
    window.Refresh();
    EXPECT_EQ(Slider(c.slider)->Index(), c.lastStop);
    EXPECT_EQ(Label(c.slider), QString::number(c.lastStop + 1));

    DragToEnd(c.slider, false);
    EXPECT_EQ(Profile().OptionValue(c.option), QStringLiteral("0"));
    EXPECT_EQ(Label(c.slider), QStringLiteral("1"));
    // This must hold for each slider: the wheel slider writes both speeds, and the other two leave
    // both at their equal defaults.
    EXPECT_EQ(Profile().OptionInt(kOptTiltSpeed), Profile().OptionInt(kOptScrollWheelSpeed));
    // A pass runs for the deferred save; no group of the mouse is marked.
    EXPECT_EQ(scheduler.passes, 1);
    EXPECT_TRUE(scheduler.groups.empty());
}
INSTANTIATE_TEST_SUITE_P(
    Sliders, PointerSliderTest,
    ::testing::Values(SliderCase{"pointer_speed", PointerSection::kPointerSliderId, kOptPointerSpeed, 10},
                      SliderCase{"double_click", PointerSection::kDoubleClickSliderId, kOptDoubleClickSpeed,
                                 10},
                      SliderCase{"wheel", PointerSection::kWheelSliderId, kOptScrollWheelSpeed, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerSectionTest, TheTiltSpeedFollowsTheWheelSpeed) {
    // A tilt speed of 7 differs from the 9 expected later, so the test fails if the drag moves the
    // wheel speed without copying it.
    Profile().SetOptionInt(kOptTiltSpeed, 7);
    window.Refresh();
    DragToEnd(PointerSection::kWheelSliderId, true);
    EXPECT_EQ(Profile().OptionInt(kOptScrollWheelSpeed), 9);
    EXPECT_EQ(Profile().OptionInt(kOptTiltSpeed), 9);
}

TEST_F(PointerSectionTest, ThePageRadioDisablesTheWheelSliderAndKeepsTheWheelSpeed) {
    // The speed 4 is set so that its loss would show. Scrolling by pages disables the slider but
    // leaves the number stored, and going back to lines can use it again.
    Profile().SetOptionInt(kOptScrollWheelSpeed, 4);
    window.Refresh();
    EXPECT_FALSE(Slider(PointerSection::kWheelSliderId)->IsDisabled()); // lines: the slider is used

    ClickCentreOf(PointerSection::kPageRadioId);
    EXPECT_EQ(Profile().OptionValue(kOptScrollWheelPageEnable), QStringLiteral("1"));
    EXPECT_TRUE(Slider(PointerSection::kWheelSliderId)->IsDisabled());
    EXPECT_EQ(Profile().OptionInt(kOptScrollWheelSpeed), 4);
    EXPECT_EQ(scheduler.passes, 1);

    ClickCentreOf(PointerSection::kLinesRadioId);
    EXPECT_EQ(Profile().OptionValue(kOptScrollWheelPageEnable), QStringLiteral("0"));
    EXPECT_FALSE(Slider(PointerSection::kWheelSliderId)->IsDisabled());
}

struct PageCase {
    const char* name;
    int stored;
    bool pageOn;
};
class PointerRefreshPageTest : public PointerSectionTest, public ::testing::WithParamInterface<PageCase> {};
// The two radio buttons are checked as opposites, so a state with both on or both off fails. The
// slider is usable exactly when the lines button is on.
TEST_P(PointerRefreshPageTest, TheWheelSliderIsDisabledExactlyWhenScrollingByPages) {
    Profile().SetOptionInt(kOptScrollWheelPageEnable, GetParam().stored);
    window.Refresh();
    EXPECT_EQ(window.FindControlAs<CRadioButton>(PointerSection::kPageRadioId)->IsOn(), GetParam().pageOn);
    EXPECT_EQ(window.FindControlAs<CRadioButton>(PointerSection::kLinesRadioId)->IsOn(), !GetParam().pageOn);
    EXPECT_EQ(Slider(PointerSection::kWheelSliderId)->IsDisabled(), GetParam().pageOn);
}
INSTANTIATE_TEST_SUITE_P(Modes, PointerRefreshPageTest,
                         ::testing::Values(PageCase{"lines", 0, false}, PageCase{"page", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerSectionTest, ThePrecisionBoxStoresItsState) {
    // Starts from a stored 1, so the first check covers the way from option to box and the click
    // covers the way back, from box to option.
    Profile().SetOptionInt(kOptAccelerationEnable, 1);
    window.Refresh();
    EXPECT_TRUE(window.FindControlAs<CCheckButton>(PointerSection::kAccelerationId)->IsChecked());
    ClickCentreOf(PointerSection::kAccelerationId);
    EXPECT_EQ(Profile().OptionInt(kOptAccelerationEnable), 0);
    EXPECT_EQ(scheduler.passes, 1);
}

TEST_F(PointerSectionTest, TheMouseSettingsButtonOpensTheDesktopsPanelAndChangesNothing) {
    // A full copy, taken before the click, lets the loop compare each option afterwards. The
    // button must do no more than call the function given to the section, so no pass is requested
    // either.
    const ProfileRecord before = Profile();
    ClickCentreOf(PointerSection::kMouseSettingsId);
    EXPECT_EQ(opened, 1);
    for (int i = 0; i < kOptionCount; ++i)
        EXPECT_EQ(Profile().OptionValue(i), before.OptionValue(i)) << i;
    EXPECT_EQ(scheduler.passes, 0);
}

} // namespace
