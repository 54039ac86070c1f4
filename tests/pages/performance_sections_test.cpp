/*
 * Checks the sections for polling rate, lift-off, debounce and sensor options, and the power area,
 * each against the current profile. Two directions are covered: a stored value has to reach the
 * controls after a refresh, and an action on a control has to change the profile and ask the
 * scheduler to write the right group. Each fixture adds its section before Build creates the
 * controls. Fixtures that open their section clear the scheduler afterwards, so a test sees just
 * the writes of its own action. Value tables drive the cases that differ in numbers alone.
 */
#include "app/polling_rate_rules.h"
#include "pages/performance_sections.h"
#include "pages/polling_section.h"
#include "pages/power_area.h"
#include "tests/pages/section_fixture.h"
#include "ui/check_button.h"
#include "ui/combo_popups.h"
#include "ui/radio_buttons.h"
#include "ui/sector_controls.h"
#include "ui/slider_controls.h"
#include "ui/static_controls.h"

#include <QApplication>

namespace {

using Groups = std::vector<WriteGroup>;

// --- polling section ---------------------------------------------------------------------------------

class PollingSectionTest : public SectionFixture {
protected:
    void SetUp() override {
        SectionFixture::SetUp();
        section =
            Add(std::make_unique<PollingSection>(state.settings, scheduler, host), SectionId::PollingRate);
        Build();
    }
    // The dials are separate controls with ids of their own, and the sensor's capability decides
    // which one is visible.
    CPollingRateButton* Dial(unsigned id) { return window.FindControlAs<CPollingRateButton>(id); }
    // A point of the dial in its design pixels (0..150).
    QPoint DialPoint(unsigned id, int x, int y) {
        // Multiplies before dividing, because x / 150 in whole numbers would be 0 for every point
        // inside the dial. On a dial 300 pixels wide, x = 75 gives 75 * 300 / 150 = 150, its
        // middle.
        const CRect r = Dial(id)->GetRect();
        return QPoint(r.left + x * r.Width() / 150, r.top + y * r.Height() / 150);
    }
    void OpenSection() {
        // A click on an open header would close the section, so the header is clicked only when
        // the section is shut.
        if (!window.Sections().IsOpen(SectionId::PollingRate))
            window.ClickHeader(SectionId::PollingRate);
    }

    PollingSection* section = nullptr;
};

struct CapabilityCase {
    const char* name;
    int capability;
    // No control has the id 0, so a case with 0 expects every dial to be hidden.
    unsigned shownDial; // 0: none
};
class PollingCapabilityTest : public PollingSectionTest,
                              public ::testing::WithParamInterface<CapabilityCase> {};
// The dial ids follow one another, so the loop visits each dial and demands that one at most is
// visible. The radios, in two runs of eleven ids, and the combo stay hidden whatever the
// capability. An unlisted capability such as 3 falls back to the dial for 1000 Hz.
TEST_P(PollingCapabilityTest, ShowsOnlyTheDialOfTheCapabilityAndNoRadio) {
    section->SetRateCapability(GetParam().capability);
    for (unsigned id = CPollingRateButton::kId250; id <= CPollingRateButton::kId8000; ++id)
        EXPECT_EQ(Dial(id)->IsVisible(), id == GetParam().shownDial) << id;
    for (unsigned id = 3030; id <= 3040; ++id)
        EXPECT_FALSE(window.FindControl(id)->IsVisible()) << id;
    for (unsigned id = 3142; id <= 3152; ++id)
        EXPECT_FALSE(window.FindControl(id)->IsVisible()) << id;
    EXPECT_FALSE(window.FindControl(PollingSection::kComboId)->IsVisible());
}
INSTANTIATE_TEST_SUITE_P(
    Capabilities, PollingCapabilityTest,
    ::testing::Values(CapabilityCase{"up_to_1000", 1, 3042}, CapabilityCase{"up_to_2000", 2, 3043},
                      CapabilityCase{"up_to_4000", 4, 3044}, CapabilityCase{"up_to_8000", 8, 3045},
                      CapabilityCase{"only_125_and_250", 49, 3041}, CapabilityCase{"fixed_rate", 48, 0},
                      CapabilityCase{"unlisted", 3, 3042}),
    [](const auto& info) { return std::string(info.param.name); });

// A mouse whose rate cannot be changed has nothing to offer here, so the section closes and its
// header stops reacting. The scheduler stays empty because learning a capability is not a change
// of settings.
TEST_F(PollingSectionTest, AFixedRateClosesTheSectionAndDisablesItsHeaderUntilTheRateCanBeSetAgain) {
    OpenSection();
    section->SetRateCapability(kRateCapabilityFixed);
    // The host is asked to close the section (again by the refresh the close brings, when it is shut).
    ASSERT_FALSE(host.closed.empty());
    for (unsigned header : host.closed)
        EXPECT_EQ(header, unsigned(SectionId::PollingRate));
    EXPECT_FALSE(window.Sections().IsOpen(SectionId::PollingRate));
    // The header is a control whose id is the number of its section, so it can be looked up
    // directly.
    EXPECT_TRUE(window.FindControl(unsigned(SectionId::PollingRate))->IsDisabled());
    EXPECT_TRUE(scheduler.groups.empty());

    section->SetRateCapability(kRateCapability1000);
    EXPECT_FALSE(window.FindControl(unsigned(SectionId::PollingRate))->IsDisabled());
}

TEST_F(PollingSectionTest, The250DialStores250ForAProfileAt1000) {
    // The first byte is the rate's index: 3 is 1000 Hz and 1 is 250 Hz. The profile starts above
    // what this dial can show, and the click has to replace it and not be limited by it.
    Profile().m_pollingRate.value = {3, 0, 0};
    section->SetRateCapability(kRateCapability250);
    OpenSection();
    scheduler.Clear();
    // The dial's centre is at (75, 75), so (75, 120) lies straight below it.
    ClickAt(DialPoint(CPollingRateButton::kId250, 75, 120)); // the lower half: 250 Hz

    EXPECT_EQ(Profile().m_pollingRate.value, (std::array<uint8_t, 3>{1, 0, 0}));
    EXPECT_EQ(Profile().m_pollingRate.name, QStringLiteral("250HZ"));
    EXPECT_EQ(scheduler.groups, Groups{WriteGroup::Performance});
    EXPECT_TRUE(host.changed.empty()) << "its scheduler announces the change (one rule for every section)";
}

TEST_F(PollingSectionTest, APressOutsideEverySectorStoresTheCurrentRateAndStillWrites) {
    // The last two bytes are set to 7 and 9 to show that storing a rate rewrites all three bytes,
    // even when the rate stays the same.
    Profile().m_pollingRate = {QStringLiteral("1000HZ"), {3, 7, 9}};
    OpenSection();
    window.RefreshAll();
    scheduler.Clear();
    // From the centre (75, 75) to (2, 2) is about 103 design pixels, more than the radius of 75,
    // so the press hits no sector. The control still reports a click, and the section stores and
    // writes the rate the dial holds.
    ClickAt(DialPoint(CPollingRateButton::kId1000, 2, 2)); // the corner, outside the circle

    EXPECT_EQ(Profile().m_pollingRate.value, (std::array<uint8_t, 3>{3, 0, 0}));
    EXPECT_EQ(scheduler.groups, Groups{WriteGroup::Performance});
}

TEST_F(PollingSectionTest, TheDialOfACableUpTo1000ClipsAHigherStoredRate) {
    Profile().m_pollingRate.value = {6, 0, 0};
    OpenSection();
    // The refresh hands the stored index 6 to the dial, which holds it as 3, its highest rate. The
    // press in the corner then selects nothing new, so what gets stored is the limited value.
    window.RefreshAll();
    ClickAt(DialPoint(CPollingRateButton::kId1000, 2, 2));
    EXPECT_EQ(Profile().m_pollingRate.value[0], 3);
    EXPECT_EQ(Profile().m_pollingRate.name, QStringLiteral("1000HZ"));
}

TEST_F(PollingSectionTest, RadiosAndTheComboStoreTheirRate) {
    // The section reads the chosen radio from this shared word, so the bit is set before the
    // message is sent, as the radio itself would do.
    g_radioWord = 0x40000; // the 500 Hz picture radio
    window.SendMessage(3032, 0, CtrlEvent_Clicked);
    EXPECT_EQ(Profile().m_pollingRate.value[0], 2);

    g_radioWord = 0x20; // the 4000 Hz text radio
    window.SendMessage(3039, 0, CtrlEvent_Clicked);
    EXPECT_EQ(Profile().m_pollingRate.value[0], 5);
    EXPECT_EQ(Profile().m_pollingRate.name, QStringLiteral("4000HZ"));

    // The message carries the address of this local object, which works because SendMessage
    // returns after the handler has finished. The choice says "125Hz" but "125HZ" is stored, so
    // the name comes from the section's own list of rates.
    PopupSelection choice{QStringLiteral("125Hz"), 0};
    window.SendMessage(PollingSection::kChoiceMessage, PollingSection::kComboId,
                       reinterpret_cast<intptr_t>(&choice));
    EXPECT_EQ(Profile().m_pollingRate.value[0], 0);
    EXPECT_EQ(Profile().m_pollingRate.name, QStringLiteral("125HZ"));
    EXPECT_EQ(scheduler.groups,
              (Groups{WriteGroup::Performance, WriteGroup::Performance, WriteGroup::Performance}));
}

TEST_F(PollingSectionTest, RefreshSetsTheSharedRateAndTheRadiosOfTheCapability) {
    // The shared index keeps the stored 5 unchanged, while the radios are limited to what the
    // mouse can do. The mask keeps the bits of the radios and drops the rest of the word; 0x10 is
    // the bit just below 0x20, which stands for 4000 Hz.
    Profile().m_pollingRate.value = {5, 0, 0};
    section->SetRateCapability(kRateCapability2000);
    EXPECT_EQ(g_pollingRateIndex, 5);
    EXPECT_EQ(g_radioWord & 0xF007F, 0x10u); // 4000 Hz is shown as the capability's top, 2000 Hz
}

// --- lift-off ----------------------------------------------------------------------------------------

class LiftOffSectionTest : public SectionFixture {
protected:
    void SetUp() override {
        SectionFixture::SetUp();
        section =
            Add(std::make_unique<LiftOffSection>(state.settings, state.texts, scheduler), SectionId::LiftOff);
        Build();
    }
    LiftOffSection* section = nullptr;
};

struct LiftCase {
    const char* name;
    int stored;
    unsigned radioOn;
    // Differs from the stored value when an unlisted number is shown as one of the known
    // distances.
    int storedAfterClick; // what a click on that radio stores (and the mouse is sent)
};
class LiftOffMappingTest : public LiftOffSectionTest, public ::testing::WithParamInterface<LiftCase> {};
// First the refresh has to switch on exactly one of the three radios. The click then goes to the
// radio that is already on and still has to store and write. With 5 stored, the third radio lights
// up and the click changes the value to 7.
TEST_P(LiftOffMappingTest, RefreshSelectsTheRadioAndAClickStoresItsValue) {
    Profile().SetOptionInt(kOptLiftDetectionHeight, GetParam().stored);
    window.RefreshAll();
    for (unsigned id : {LiftOffSection::kThirdId, LiftOffSection::kLowId, LiftOffSection::kHighId})
        EXPECT_EQ(window.FindControlAs<CRadioButton>(id)->IsOn(), id == GetParam().radioOn) << id;

    window.SendMessage(GetParam().radioOn, 0, CtrlEvent_Clicked);
    EXPECT_EQ(Profile().OptionInt(kOptLiftDetectionHeight), GetParam().storedAfterClick);
    EXPECT_EQ(scheduler.groups, Groups{WriteGroup::Performance});
}
INSTANTIATE_TEST_SUITE_P(Values, LiftOffMappingTest,
                         ::testing::Values(LiftCase{"one_is_low", 1, LiftOffSection::kLowId, 1},
                                           LiftCase{"two_is_high", 2, LiftOffSection::kHighId, 2},
                                           LiftCase{"seven_is_third", 7, LiftOffSection::kThirdId, 7},
                                           LiftCase{"five_shows_third_and_stores_seven", 5,
                                                    LiftOffSection::kThirdId, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// The third radio and the control 3519 beside it appear together once the sensor allows them.
// Positions are compared with each other and not with fixed numbers, so the test holds if the row
// is moved.
TEST_F(LiftOffSectionTest, TheThirdDistanceIsOfferedOnlyByItsSensor) {
    EXPECT_FALSE(window.FindControl(LiftOffSection::kThirdId)->IsVisible());
    section->SetThirdChoice(true);
    EXPECT_TRUE(window.FindControl(LiftOffSection::kThirdId)->IsVisible());
    EXPECT_TRUE(window.FindControl(3519)->IsVisible());
    // The radios share the row: the third one sits right of the other two.
    EXPECT_GT(window.FindControl(LiftOffSection::kThirdId)->GetRect().left,
              window.FindControl(LiftOffSection::kHighId)->GetRect().left);
}

// --- debounce ----------------------------------------------------------------------------------------

class DebounceSectionTest : public SectionFixture {
protected:
    void SetUp() override {
        SectionFixture::SetUp();
        Add(std::make_unique<DebounceSection>(state.settings, scheduler), SectionId::Debounce);
        Build();
        // The section is opened because the drag goes through the window's mouse handling, which
        // needs the slider on screen.
        window.ClickHeader(SectionId::Debounce);
        scheduler.Clear();
    }
    CSliderControl* Slider() { return window.FindControlAs<CSliderControl>(DebounceSection::kSliderId); }
    QString Text() { return window.FindControlAs<CStaticText>(DebounceSection::kTextId)->DisplayText(); }
};

struct DragCase {
    const char* name;
    bool toRight;
    int stop;
    const char* text;
};
class DebounceDragTest : public DebounceSectionTest, public ::testing::WithParamInterface<DragCase> {};
// Follows one drag from start to end. The text and the profile change while the mouse moves, but
// the write waits for the release, so a long drag sends one write and not one for each stop.
TEST_P(DebounceDragTest, DraggingToAnEndShowsAndStoresItsStopAndTheReleaseWrites) {
    const CRect thumb = Slider()->ThumbRect();
    const QPoint start((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
    const CRect track = Slider()->GetRect();
    // The right edge lies just outside the rectangle, so one pixel is taken off to stay on the
    // track.
    const QPoint end(GetParam().toRight ? track.right - 1 : track.left, (track.top + track.bottom) / 2);
    // The pointer is moved over the thumb before the press, as a real mouse would do.
    window.HandleMouseMove(0, start);
    window.HandleLButtonDown(MK_LBUTTON, start);
    window.HandleMouseMove(MK_LBUTTON, end);
    EXPECT_EQ(Text(), QString::fromLatin1(GetParam().text));
    EXPECT_EQ(Profile().OptionInt(kOptKeyDebounce), GetParam().stop);
    EXPECT_TRUE(scheduler.groups.empty()); // dragging does not write yet
    window.HandleLButtonUp(0, end);
    EXPECT_EQ(Profile().OptionInt(kOptKeyDebounce), GetParam().stop);
    EXPECT_EQ(scheduler.groups, Groups{WriteGroup::Performance});
}
INSTANTIATE_TEST_SUITE_P(Ends, DebounceDragTest,
                         ::testing::Values(DragCase{"right_end", true, 30, "30ms"},
                                           DragCase{"left_end", false, 0, "0ms"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The slider's index is the time in milliseconds, from 0 to 30, so a stored 17 needs no
// conversion.
TEST_F(DebounceSectionTest, RefreshPutsTheSliderOnTheStoredTime) {
    Profile().SetOptionInt(kOptKeyDebounce, 17);
    window.RefreshAll();
    EXPECT_EQ(Slider()->Index(), 17);
    EXPECT_EQ(Text(), QStringLiteral("17ms"));
}

// --- sensor options ----------------------------------------------------------------------------------

class SensorOptionsSectionTest : public SectionFixture {
protected:
    void SetUp() override {
        SectionFixture::SetUp();
        Add(std::make_unique<SensorOptionsSection>(state.settings, state.texts, scheduler),
            SectionId::SensorOptions);
        Build();
        window.ClickHeader(SectionId::SensorOptions);
        scheduler.Clear();
    }
};

struct SensorCase {
    const char* name;
    unsigned box;
    int option;
};
class SensorOptionClickTest : public SensorOptionsSectionTest,
                              public ::testing::WithParamInterface<SensorCase> {};
TEST_P(SensorOptionClickTest, AClickTogglesItsOptionAndWritesTheSensorOptions) {
    // The starting value is read and not assumed, so the test holds whatever the defaults are.
    // With 0 stored, 1 - 0 = 1 is expected and the box has to be checked.
    const int before = Profile().OptionInt(GetParam().option);
    ClickCentreOf(GetParam().box);
    EXPECT_EQ(Profile().OptionInt(GetParam().option), 1 - before);
    EXPECT_EQ(window.FindControlAs<CCheckButton>(GetParam().box)->IsChecked(), before == 0);
    EXPECT_EQ(scheduler.groups, Groups{WriteGroup::SensorOptions});
    // A second click brings the first value back, which shows that the click toggles and does not
    // merely set.
    ClickCentreOf(GetParam().box);
    EXPECT_EQ(Profile().OptionInt(GetParam().option), before);
}
INSTANTIATE_TEST_SUITE_P(Options, SensorOptionClickTest,
                         ::testing::Values(SensorCase{"angle_snap", 3540, kOptAngleSnap},
                                           SensorCase{"motion_sync", 3541, kOptMotionSync},
                                           SensorCase{"ripple_control", 3542, kOptRippleControl}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- power area --------------------------------------------------------------------------------------

class PowerAreaTest : public SectionFixture {
protected:
    void SetUp() override {
        SectionFixture::SetUp();
        // The area has no header, so it is added without a section id and needs no click to become
        // visible.
        Add(std::make_unique<PowerArea>(state.settings, state.texts, scheduler, host), std::nullopt);
        Build();
    }
    CPowerManageButton* Gauge() { return window.FindControlAs<CPowerManageButton>(PowerArea::kGaugeId); }
};

struct GaugeCase {
    const char* name;
    int stored;
    int shownValue; // what the gauge holds after the refresh (first 4, then stored)
};
class PowerGaugeRefreshTest : public PowerAreaTest, public ::testing::WithParamInterface<GaugeCase> {};
// The gauge is first put on sector 4, so a value that is refused can be told from one that is
// accepted. Sectors run from 1 to 8; with 9 or 0 stored the gauge stays on 4, and the caption has
// to describe that 4 and not the stored number.
TEST_P(PowerGaugeRefreshTest, SelectsTheStoredSectorOrKeepsThePreviousOne) {
    Profile().SetOptionInt(kOptPowerDownTime, 4);
    window.RefreshAll();
    Profile().SetOptionInt(kOptPowerDownTime, GetParam().stored);
    window.RefreshAll();
    EXPECT_EQ(Gauge()->Value(), GetParam().shownValue);
    EXPECT_EQ(window.FindControlAs<CStaticText>(PowerArea::kCaptionId)->DisplayText(),
              PowerArea::Caption(state.texts, GetParam().shownValue));
}
INSTANTIATE_TEST_SUITE_P(Values, PowerGaugeRefreshTest,
                         ::testing::Values(GaugeCase{"first_sector", 1, 1}, GaugeCase{"last_sector", 8, 8},
                                           GaugeCase{"nine_keeps_the_sector", 9, 4},
                                           GaugeCase{"zero_keeps_the_sector", 0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PowerAreaTest, AGaugeClickStoresItsValueAndWritesThePowerGroup) {
    // SetValue moves the gauge without telling anyone; the message that follows plays the part of
    // the click. The section then reads the value from the gauge, since the message does not carry
    // it.
    Gauge()->SetValue(7);
    window.SendMessage(PowerArea::kGaugeId, 0, CtrlEvent_Clicked);
    EXPECT_EQ(Profile().OptionInt(kOptPowerDownTime), 7);
    EXPECT_EQ(scheduler.groups, Groups{WriteGroup::Power});
}

struct PowerOptionCase {
    const char* name;
    unsigned box;
    int option;
};
class PowerOptionTest : public PowerAreaTest, public ::testing::WithParamInterface<PowerOptionCase> {};
// The box is set by hand before each message, because the message alone does not toggle it. The
// handler copies the state of the box into the option, so checked gives 1 and unchecked gives 0,
// and each of the two clicks asks for a write of its own.
TEST_P(PowerOptionTest, ACheckedBoxStoresOneAndWritesThePowerGroup) {
    auto* box = window.FindControlAs<CCheckButton>(GetParam().box);
    box->SetChecked(true);
    window.SendMessage(GetParam().box, 0, CtrlEvent_Clicked);
    EXPECT_EQ(Profile().OptionInt(GetParam().option), 1);
    box->SetChecked(false);
    window.SendMessage(GetParam().box, 0, CtrlEvent_Clicked);
    EXPECT_EQ(Profile().OptionInt(GetParam().option), 0);
    EXPECT_EQ(scheduler.groups, (Groups{WriteGroup::Power, WriteGroup::Power}));
}
INSTANTIATE_TEST_SUITE_P(
    Options, PowerOptionTest,
    ::testing::Values(PowerOptionCase{"move_lighting", PowerArea::kMoveLightingId, kOptMoveLightingOnOffMode},
                      PowerOptionCase{"motion_wakeup", PowerArea::kMotionWakeupId, kOptMotionWakeup}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
