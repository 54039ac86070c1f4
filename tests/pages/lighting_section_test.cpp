// The lighting section alone on the main window, with a recording scheduler, manual click timers, a
// scripted palette and a recorded notice.
#include "app/lighting_rules.h"
#include "pages/color_palette_dlg.h"
#include "pages/lighting_section.h"
#include "tests/doubles/manual_timer.h"
#include "tests/pages/section_fixture.h"
#include "ui/color_select_buttons.h"
#include "ui/combo_button.h"
#include "ui/item_list_popup.h"
#include "ui/slider_controls.h"
#include "ui/static_controls.h"

#include <map>

namespace {

using Groups = std::vector<WriteGroup>;
const Groups kPerformance{WriteGroup::Performance};

// Stands in for the palette dialog without showing anything. A call is logged first and then ends
// at once: with a colour in answer it counts as accepted, with answer empty as cancelled.
class ScriptedPalette final : public ColorEditor {
public:
    struct Opened {
        PaletteMode mode;
        int index;
        int slot;
    };
    bool EditColor(ProfileRecord& profile, PaletteMode mode, int index, int slot) override {
        opened.push_back({mode, index, slot});
        if (!answer)
            return false;
        // Writes through FieldOf, so mode, index and slot pick the profile field. For Lighting, 6
        // and 5 that is lighting1FixedColor[6][5], which the double-click test reads back.
        CColorPaletteDlg::FieldOf(profile, mode, index, slot) = *answer;
        return true;
    }
    std::vector<Opened> opened;
    std::optional<ColorRef> answer;
};

// Builds the section with its collaborators replaced and keeps raw pointers to them. The section
// owns the palette and the click timers, so these pointers are valid only while the section lives.
// Tests edit the profile directly, refresh the window, send the messages a control would send, and
// compare profile, controls and scheduler.
class LightingSectionTest : public SectionFixture {
protected:
    void SetUp() override {
        SectionFixture::SetUp();
        state.texts.SetText(LightingSection::kTextSlotKept, QStringLiteral("kept"));
        for (int i = 0; i < 4; ++i)
            state.texts.SetText(LightingSection::kTextFirstBrightnessLevel + i,
                                QStringLiteral("level%1").arg(i));
        auto owned = std::make_unique<ScriptedPalette>();
        palette = owned.get();
        section = Add(std::make_unique<LightingSection>(
                          state.settings, state.texts, scheduler, std::move(owned),
                          [this](WindowTimerId id) {
                              auto timer = std::make_unique<ManualTimer>();
                              // Keeps a pointer to the timer under its id so that a test can fire
                              // it by hand. Slot n uses id n + 1, so slot 3 is timers.at(4).
                              timers[int(id)] = timer.get();
                              return timer;
                          },
                          host),
                      SectionId::Lighting);
        Build();
    }
    LightingSetting& Lighting() { return Profile().m_lighting; }
    // Makes effect current with only the given slots selected, and shows it.
    void UseEffect(int effect, std::initializer_list<int> selected = {}) {
        Lighting().lighting1ModeValue = {uint8_t(effect), 0, 0};
        Lighting().lighting1ColorSelected[size_t(effect)].fill(0);
        for (int slot : selected)
            Lighting().lighting1ColorSelected[size_t(effect)][size_t(slot)] = 1;
        window.RefreshAll();
        // Drops whatever was recorded so far, so a test sees just the writes caused by its own
        // steps.
        scheduler.Clear();
    }
    void Choose(uint8_t code, const QString& name) {
        // The message carries the address of this local, which is valid only until the function
        // returns, so the handler has to copy whatever it keeps.
        PopupSelection choice{name, code};
        window.SendMessage(LightingSection::kChoiceMessage, LightingSection::kComboId,
                           reinterpret_cast<intptr_t>(&choice));
    }
    // The event code travels in the second message argument and a value, such as a slider stop, in
    // the first. The parameters here are therefore in the opposite order to those of SendMessage.
    void Notify(unsigned id, intptr_t event, uintptr_t wParam = 0) { window.SendMessage(id, wParam, event); }
    unsigned SlotId(int slot) { return LightingSection::kFirstSlotId + unsigned(slot); }
    bool Visible(unsigned id) { return window.FindControl(id)->IsVisible(); }
    QString Text(unsigned id) { return window.FindControlAs<CStaticText>(id)->DisplayText(); }

    LightingSection* section = nullptr;
    ScriptedPalette* palette = nullptr;
    std::map<int, ManualTimer*> timers;
};

// --- effect choice -----------------------------------------------------------------------------------

struct ChoiceCase {
    const char* name;
    uint8_t code;
};
class LightingChoiceTest : public LightingSectionTest, public ::testing::WithParamInterface<ChoiceCase> {};
TEST_P(LightingChoiceTest, StoresTheCodeWithTwoZerosAndTheNameAndWrites) {
    Lighting().lighting1ModeValue = {7, 5, 5};
    Choose(GetParam().code, QStringLiteral("Chosen"));
    EXPECT_EQ(Lighting().lighting1ModeValue, (std::array<uint8_t, 3>{GetParam().code, 0, 0}));
    EXPECT_EQ(Lighting().lighting1Name, QStringLiteral("Chosen"));
    EXPECT_EQ(scheduler.groups, kPerformance);
}
INSTANTIATE_TEST_SUITE_P(Entries, LightingChoiceTest,
                         ::testing::Values(ChoiceCase{"code_2", 2}, ChoiceCase{"code_3", 3},
                                           ChoiceCase{"code_0", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Goes from effect 2 to 3 and back. The values live in arrays indexed by effect, so the slider
// move made while 3 is current changes brightness entry 3 from 3 to 1 and leaves entry 2 alone.
// The return then shows effect 2's own speed, slots and colour again.
TEST_F(LightingSectionTest, SwitchingEffectsBringsBackEachEffectsSpeedAndColours) {
    UseEffect(2, {1, 4});
    Lighting().lighting1Speed[2] = 2;
    Lighting().lighting1FixedColor[2][4] = RgbColor(1, 2, 3);
    Lighting().lighting1Brightness[3] = 3;
    const uint8_t brightnessOfTwo = Lighting().lighting1Brightness[2];
    window.RefreshAll();

    Choose(3, QStringLiteral("Three"));
    Notify(LightingSection::kBrightnessSliderId, CtrlEvent_ValueChanged, 1);
    Choose(2, QStringLiteral("Two"));

    EXPECT_EQ(window.FindControlAs<CSliderControl>(LightingSection::kSpeedSliderId)->Index(), 2);
    // The text counts from one: stop 2 is shown as 3.
    EXPECT_EQ(Text(LightingSection::kSpeedTextId), QStringLiteral("3"));
    EXPECT_TRUE(section->Slot(4)->IsSelected());
    EXPECT_TRUE(section->Slot(1)->IsSelected());
    EXPECT_FALSE(section->Slot(2)->IsSelected());
    EXPECT_EQ(section->Slot(4)->Color(), RgbColor(1, 2, 3));
    EXPECT_EQ(Lighting().lighting1Brightness[3], 1);
    EXPECT_EQ(Lighting().lighting1Brightness[2], brightnessOfTwo);
}

TEST_F(LightingSectionTest, TheComboShowsTheEffectName) {
    Choose(3, QStringLiteral("Three"));
    EXPECT_EQ(window.FindControlAs<CComboButton>(LightingSection::kComboId)->SelectedText(),
              QStringLiteral("Three"));
}

// --- blocks per effect -------------------------------------------------------------------------------

struct BlocksCase {
    const char* name;
    int effect;
    bool speed;
    bool brightness;
    bool direction;
    int slotCount; // shown from the first
};
class LightingBlocksTest : public LightingSectionTest, public ::testing::WithParamInterface<BlocksCase> {};
TEST_P(LightingBlocksTest, ShowsTheBlocksOfTheEffect) {
    const BlocksCase& c = GetParam();
    UseEffect(c.effect);
    for (unsigned id : {LightingSection::kSpeedSliderId, LightingSection::kSpeedTextId,
                        LightingSection::kSpeedLabelId, LightingSection::kSpeedBarId})
        EXPECT_EQ(Visible(id), c.speed) << id;
    for (unsigned id : {LightingSection::kBrightnessSliderId, LightingSection::kBrightnessTextId,
                        LightingSection::kBrightnessLabelId, LightingSection::kBrightnessBarId})
        EXPECT_EQ(Visible(id), c.brightness) << id;
    for (unsigned id : {LightingSection::kUpId, LightingSection::kDownId, LightingSection::kDirectionLabelId})
        EXPECT_EQ(Visible(id), c.direction) << id;
    EXPECT_EQ(Visible(LightingSection::kColorLabelId), c.slotCount > 0);
    // Goes through all kSlots and not just the visible ones: with slotCount 7, slots 0 to 6 must
    // show and the rest must be hidden.
    for (int slot = 0; slot < LightingSection::kSlots; ++slot)
        EXPECT_EQ(Visible(SlotId(slot)), slot < c.slotCount) << slot;
}
INSTANTIATE_TEST_SUITE_P(
    Effects, LightingBlocksTest,
    ::testing::Values(BlocksCase{"effect0_nothing", 0, false, false, false, 0},
                      BlocksCase{"effect1_speed_and_direction", 1, true, false, true, 0},
                      BlocksCase{"effect2_speed_and_seven_slots", 2, true, false, false, 7},
                      BlocksCase{"effect3_brightness_and_one_slot", 3, false, true, false, 1},
                      BlocksCase{"effect6_brightness_and_eight_slots", 6, false, true, false, 8},
                      BlocksCase{"effect8_speed_and_two_slots", 8, true, false, false, 2},
                      BlocksCase{"effect9_speed", 9, true, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- sliders -----------------------------------------------------------------------------------------

TEST_F(LightingSectionTest, DraggingStoresAndShowsTheStopAndOnlyTheReleaseWrites) {
    UseEffect(4);
    // One step of a drag, with the stop in the first message argument. Profile and text follow at
    // once but nothing is scheduled, so a drag across several stops does not cause a write at each
    // of them.
    Notify(LightingSection::kSpeedSliderId, CtrlEvent_ValueChanged, 1);
    EXPECT_EQ(Lighting().lighting1Speed[4], 1);
    EXPECT_EQ(Text(LightingSection::kSpeedTextId), QStringLiteral("2"));
    EXPECT_TRUE(scheduler.groups.empty());
    // The click message below carries 0 as its value, so the handler has to read the stop from the
    // slider itself. Set to 2 here, it is stored as 2; taking the message's value would store 0.
    window.FindControlAs<CSliderControl>(LightingSection::kSpeedSliderId)->SetIndex(2);
    Notify(LightingSection::kSpeedSliderId, CtrlEvent_Clicked);
    EXPECT_EQ(Lighting().lighting1Speed[4], 2);
    EXPECT_EQ(scheduler.groups, kPerformance);
}

TEST_F(LightingSectionTest, BrightnessShowsItsLevelText) {
    UseEffect(6);
    Notify(LightingSection::kBrightnessSliderId, CtrlEvent_ValueChanged, 3);
    EXPECT_EQ(Lighting().lighting1Brightness[6], 3);
    EXPECT_EQ(Text(LightingSection::kBrightnessTextId), QStringLiteral("level3"));
    EXPECT_EQ(section->BrightnessText(0), QStringLiteral("level0"));
}

// --- direction ---------------------------------------------------------------------------------------

TEST_F(LightingSectionTest, TheDirectionRadiosFollowAndStoreTheEffectsDirection) {
    window.ClickHeader(SectionId::Lighting);
    Lighting().lighting1Direction[1] = 1;
    UseEffect(1);
    // The mask keeps the two bits of this radio pair: for direction 1, 0x800 is set and 0x1000 is
    // clear. Other bits of the shared word are ignored.
    EXPECT_EQ(g_radioWord & 0x1800, 0x800u);
    ClickCentreOf(LightingSection::kDownId);
    EXPECT_EQ(Lighting().lighting1Direction[1], 0);
    EXPECT_EQ(scheduler.groups, kPerformance);
    ClickCentreOf(LightingSection::kUpId);
    EXPECT_EQ(Lighting().lighting1Direction[1], 1);
}

// --- colour slots ------------------------------------------------------------------------------------

TEST_F(LightingSectionTest, ASingleClickTogglesTheSlotOnlyWhenItsTimerFires) {
    // Slot 0 stays selected throughout, so the second click on slot 3 does not take away the last
    // selected slot.
    UseEffect(4, {0});
    Notify(SlotId(3), CtrlEvent_Clicked);
    ManualTimer& timer = *timers.at(4);
    EXPECT_TRUE(timer.active);
    EXPECT_EQ(timer.interval, std::chrono::milliseconds(150));
    EXPECT_EQ(timer.repeat, Timer::Repeat::Once);
    // Nothing may change before the timer fires: the first click of a double click looks the same
    // as a single click, and the 150 ms wait leaves time for the second one to arrive.
    EXPECT_EQ(Lighting().lighting1ColorSelected[4][3], 0);
    EXPECT_TRUE(scheduler.groups.empty());

    ASSERT_TRUE(timer.Fire());
    EXPECT_EQ(Lighting().lighting1ColorSelected[4][3], 1);
    EXPECT_TRUE(section->Slot(3)->IsSelected());
    EXPECT_EQ(scheduler.groups, kPerformance);

    Notify(SlotId(3), CtrlEvent_Clicked);
    ASSERT_TRUE(timer.Fire());
    EXPECT_EQ(Lighting().lighting1ColorSelected[4][3], 0);
}

TEST_F(LightingSectionTest, ADoubleClickOpensThePaletteAndDoesNotToggle) {
    UseEffect(6, {2, 5});
    palette->answer = RgbColor(9, 8, 7);
    Notify(SlotId(5), CtrlEvent_Clicked);
    // The first click armed slot 5's timer, and the double click has to stop it, or the pending
    // toggle would still run after the palette. Slots 2 and 5 are the fewest that effect 6
    // accepts, so that toggle would bring up the refusal notice.
    Notify(SlotId(5), CtrlEvent_DoubleClicked);

    EXPECT_FALSE(timers.at(6)->Fire());
    ASSERT_EQ(palette->opened.size(), 1u);
    EXPECT_EQ(palette->opened[0].mode, PaletteMode::Lighting);
    EXPECT_EQ(palette->opened[0].index, 6);
    EXPECT_EQ(palette->opened[0].slot, 5);
    EXPECT_EQ(Lighting().lighting1ColorSelected[6][5], 1);
    EXPECT_EQ(Lighting().lighting1FixedColor[6][5], RgbColor(9, 8, 7));
    EXPECT_EQ(section->Slot(5)->Color(), RgbColor(9, 8, 7));
    EXPECT_EQ(scheduler.groups, kPerformance);
}

TEST_F(LightingSectionTest, ACancelledPaletteSendsNothing) {
    UseEffect(6, {2, 5});
    Notify(SlotId(5), CtrlEvent_DoubleClicked);
    EXPECT_EQ(palette->opened.size(), 1u);
    EXPECT_TRUE(scheduler.groups.empty());
}

// selected is the state before the click on slot, and refused tells whether that slot must still
// be selected afterwards.
struct RefusalCase {
    const char* name;
    int effect;
    std::vector<int> selected;
    int slot;
    bool refused;
};
class LightingRefusalTest : public LightingSectionTest, public ::testing::WithParamInterface<RefusalCase> {};
TEST_P(LightingRefusalTest, ARefusedDeselectKeepsTheSlotTellsTheUserAndSendsNothing) {
    const RefusalCase& c = GetParam();
    UseEffect(c.effect);
    // UseEffect takes an initializer list, which a vector cannot be turned into, so the slots are
    // set here and the window is refreshed a second time. That refresh comes after the scheduler
    // was cleared, so the refused cases also rely on it writing nothing.
    for (int slot : c.selected)
        Lighting().lighting1ColorSelected[size_t(c.effect)][size_t(slot)] = 1;
    window.RefreshAll();
    Notify(SlotId(c.slot), CtrlEvent_Clicked);
    ASSERT_TRUE(timers.at(c.slot + 1)->Fire());

    EXPECT_EQ(Lighting().lighting1ColorSelected[size_t(c.effect)][size_t(c.slot)] != 0, c.refused);
    EXPECT_EQ(section->Slot(c.slot)->IsSelected(), c.refused);
    EXPECT_EQ(host.told, c.refused ? std::vector<QString>{QStringLiteral("kept")} : std::vector<QString>{});
    EXPECT_EQ(scheduler.groups, c.refused ? Groups{} : kPerformance);
}
// The limits differ by effect. Effects 2 and 8 refuse to lose their last slot, effect 6 refuses to
// go from two to one but allows three to two, effect 3 refuses even with three selected, and
// effect 9 lets the count reach zero.
INSTANTIATE_TEST_SUITE_P(Rules, LightingRefusalTest,
                         ::testing::Values(RefusalCase{"effect2_last_of_seven", 2, {4}, 4, true},
                                           RefusalCase{"effect2_one_of_two", 2, {4, 6}, 4, false},
                                           RefusalCase{"effect3_always", 3, {0, 1, 2}, 1, true},
                                           RefusalCase{"effect6_two_of_eight", 6, {2, 7}, 7, true},
                                           RefusalCase{"effect6_one_of_three", 6, {2, 5, 7}, 7, false},
                                           RefusalCase{"effect8_last_of_two", 8, {1}, 1, true},
                                           RefusalCase{"effect9_free", 9, {3}, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LightingSectionTest, ClosingTheWindowStopsPendingSlotClicks) {
    UseEffect(4);
    Notify(SlotId(0), CtrlEvent_Clicked);
    // A click that is still waiting must be dropped here. Fire returning false shows that the
    // timer of slot 0, id 1, is no longer armed.
    section->ClearTransientState();
    EXPECT_FALSE(timers.at(1)->Fire());
}

} // namespace
