/*
 * Checks the skin controls one kind at a time: the tests send mouse calls through a TestDialog and
 * compare the control's state, the shared g_ variables and the messages the dialog gets. A
 * control's pointer is filled by the lambda given to the dialog, so it is used from
 * EnsureControlsCreated on. Messages land in dialog.received once Record has named their target,
 * each with a target id, a wParam and an event code. Pure geometry, such as slider stops, is also
 * checked on controls built with a null parent. Tests that rely on a shared variable set it before
 * the click.
 */
#include "test_dialog.h"
#include "tests/support/case_name.h"
#include "ui/check_button.h"
#include "ui/combo_button.h"
#include "ui/dial_geometry.h"
#include "ui/image_button.h"
#include "ui/link_button.h"
#include "ui/radio_buttons.h"
#include "ui/sector_controls.h"
#include "ui/slider_controls.h"
#include "ui/static_controls.h"
#include "ui/tab_control.h"
#include "ui/ui_globals.h"
#include "ui/vscroll_bar.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(CheckButton, ReleaseInsideTogglesOnceReleaseOutsideDoesNot) {
    CCheckButton* box = nullptr;
    TestDialog dialog([&](TestDialog& d) {
        box = d.Create<CCheckButton>(0, 3501, CRect{10, 10, 25, 25}, QString());
    });
    dialog.EnsureControlsCreated();
    dialog.Record({3501});
    // The handler already sees the new checked flag.
    bool checkedInHandler = false;
    // This handler takes the place of the one Record set for 3501, so it has to push into received
    // itself or EventsOf would find nothing.
    dialog.MapMessage(3501, [&](uintptr_t, intptr_t event) {
        dialog.received.push_back({3501, 0, event});
        if (event == CtrlEvent_Clicked)
            checkedInHandler = box->IsChecked();
        return 0;
    });
    dialog.Click(15, 15);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_TRUE(checkedInHandler);
    EXPECT_EQ(dialog.EventsOf(3501), (std::vector<intptr_t>{CtrlEvent_Pressed, CtrlEvent_Clicked}));
    EXPECT_EQ(box->LookIndex(), 2);

    // The box is checked by now, so a toggle by mistake would show as unchecked. The move comes
    // first because a press goes to the control under the mouse.
    dialog.Move(15, 15);
    dialog.Press(15, 15);
    dialog.Release(100, 100);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(box->State(), kStateNormal);
}

TEST(CheckButton, DisabledButtonNeitherHoversNorNotifies) {
    CCheckButton* box = nullptr;
    TestDialog dialog([&](TestDialog& d) {
        box = d.Create<CCheckButton>(0, 3540, CRect{10, 10, 25, 25}, QString(), DT_LEFT, true, true, true);
    });
    dialog.EnsureControlsCreated();
    dialog.Record({3540});
    dialog.Click(15, 15);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(box->State(), kStateNormal);
    // Not even the Pressed message that an enabled box sends may arrive.
    EXPECT_TRUE(dialog.received.empty());
}

// An image button repeats its own id in wParam, where a slider's click carries 0.
TEST(ImageButton, ClickCarriesItsIdAndOnly3502ReportsHoverMoves) {
    TestDialog dialog([](TestDialog& d) {
        d.Create<CImageButton>(0, 2045, CRect{0, 0, 50, 20}, QString());
        d.Create<CImageButton>(0, CImageButton::kHoverMoveId, CRect{0, 30, 50, 50}, QString());
    });
    dialog.EnsureControlsCreated();
    dialog.Record({2045, 3502});
    dialog.Click(10, 10);
    EXPECT_EQ(dialog.received.back(), (Received{2045, 2045, CtrlEvent_Clicked}));
    dialog.received.clear();
    dialog.Move(10, 40);
    dialog.Move(12, 40);
    // Both moves stay inside the button and each one is reported; they are not merged into one
    // message per visit.
    EXPECT_EQ(dialog.EventsOf(3502), (std::vector<intptr_t>{CtrlEvent_HoverMove, CtrlEvent_HoverMove}));
}

// One click on a radio button: g_radioWord before it, the id clicked and the whole word expected
// after it, so a bit lost from another group fails the case too.
struct RadioCase {
    const char* name;
    uint32_t before;
    unsigned clicked;
    uint32_t after;
};

class RadioGroups : public ::testing::TestWithParam<RadioCase> {};

// For example 2010 turns 0x84 into 0x104: 0x80 of its own group goes, 0x100 comes, and 0x4, which
// belongs to another group, stays.
TEST_P(RadioGroups, ClickSetsOwnBitAndClearsOnlyItsGroup) {
    const RadioCase c = GetParam();
    g_radioWord = c.before;
    TestDialog dialog([&](TestDialog& d) { d.Create<CRadioButton>(0, c.clicked, CRect{0, 0, 20, 20}); });
    dialog.EnsureControlsCreated();
    dialog.Record({c.clicked});
    dialog.Click(5, 5);
    EXPECT_EQ(g_radioWord, c.after);
    EXPECT_EQ(dialog.EventsOf(c.clicked).back(), CtrlEvent_Clicked);
}

// Each word holds bits of foreign groups that must survive the click. In the last case 0x1 and 0x4
// are both set although the click on 3036 treats them as alternatives, so an id that wrongly
// touched their group would be noticed.
INSTANTIATE_TEST_SUITE_P(Table, RadioGroups,
                         ::testing::Values(RadioCase{"radio 3036", 0x1 | 0x80 | 0x10000 | 0x400000, 3036,
                                                     0x4 | 0x80 | 0x10000 | 0x400000},
                                           RadioCase{"radio 2010", 0x80 | 0x4, 2010, 0x100 | 0x4},
                                           RadioCase{"radio 2033", 0x2000 | 0x800, 2033, 0x8000 | 0x800},
                                           RadioCase{"radio 3510", 0x400000 | 0x7F, 3510, 0x100000 | 0x7F},
                                           RadioCase{"radio 3502", 0x200 | 0x1000, 3502, 0x400 | 0x1000},
                                           // An id of no group only notifies.
                                           RadioCase{"id of no group", 0x5, 4000, 0x5}),
                         CaseName());

// A click on level k leaves bits 0 to k set. The mask starts full, so the click on level 2 also
// has to clear bits 3 to 7: 0xFF becomes 0x07.
TEST(DpiRadio, Level3292LightsTheFirstThreeLevels) {
    g_dpiLevelBarMask = 0xFF;
    std::vector<CDPIRadioButton*> buttons;
    TestDialog dialog([&](TestDialog& d) {
        for (int k = 0; k < 8; ++k)
            buttons.push_back(d.Create<CDPIRadioButton>(0, 3290 + k, CRect{40 * k, 0, 40 * k + 26, 11}));
    });
    dialog.EnsureControlsCreated();
    // Button k starts at x = 40 * k and is 26 wide, so x 85 falls in button 2 (80 to 106), whose
    // id is 3292.
    dialog.Click(2 * 40 + 5, 5);
    EXPECT_EQ(g_dpiLevelBarMask & 0xFF, 0x07u);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(buttons[k]->IsSelected(), k <= 2) << "level " << k;
    dialog.Click(7 * 40 + 5, 5);
    EXPECT_EQ(g_dpiLevelBarMask & 0xFF, 0xFFu);
}

// The tab with id 2052 stands for index 3; starting from 0 makes the change visible.
TEST(TabControl, ProfileTabStoresItsIndexAndRightClickReportsId) {
    g_profileTabIndex = 0;
    CTabControl* tab = nullptr;
    TestDialog dialog([&](TestDialog& d) {
        tab = d.Create<CTabControl>(0, 2052, CRect{0, 0, 100, 20}, QString());
    });
    dialog.EnsureControlsCreated();
    dialog.Record({2052});
    dialog.Click(10, 10);
    EXPECT_EQ(g_profileTabIndex, 3);
    EXPECT_EQ(tab->LookIndex(), 3); // selected and under the mouse
    dialog.HandleRButtonUp(0, QPoint(10, 10));
    EXPECT_EQ(dialog.received.back(), (Received{2052, 2052, CtrlEvent_RightClicked}));
}

// Stops divide the width in whole numbers: 100 * k / 3 gives 0, 33, 66, 100. The borders between
// them are the midpoints 16, 49 and 83, and a position on a border already belongs to the higher
// stop.
TEST(Slider, FourStopsOverAHundredPixelsAndMidpointsSelectTheHigherStop) {
    CSliderControl slider(nullptr, 3200, CRect{0, 0, 100, 10}, QString(), 4, 0, 0);
    EXPECT_EQ(slider.Stops(), (std::vector<int>{0, 33, 66, 100}));
    EXPECT_EQ(slider.NearestStop(15), 0);
    EXPECT_EQ(slider.NearestStop(16), 1);
    EXPECT_EQ(slider.NearestStop(49), 2); // halfway between 33 and 66 (integer midpoint 49)
    EXPECT_EQ(slider.NearestStop(83), 3);
    // A position past the last stop is held at the last one.
    EXPECT_EQ(slider.NearestStop(500), 3);

    // Margins of 6 leave 106 to 194, a span of 88. The inner stops are 106 + 88 / 3 = 135 and 106
    // + 176 / 3 = 164, and they include the control's own left edge.
    CSliderControl margins(nullptr, 3200, CRect{100, 0, 200, 10}, QString(), 4, 6, 6);
    EXPECT_EQ(margins.Stops(), (std::vector<int>{106, 135, 164, 194}));
}

// With margins of 6 the stops lie at 6, 35, 64 and 94. ValueChanged carries the stop index in
// wParam, so a handler gets the same index again while the mouse moves near one stop.
TEST(Slider, EveryDragMoveSendsOneValueChangedEvenWithoutChange) {
    CSliderControl* slider = nullptr;
    TestDialog dialog([&](TestDialog& d) {
        slider = d.Create<CSliderControl>(0, 3530, CRect{0, 0, 100, 12}, QString(), 4, 6, 6);
    });
    dialog.EnsureControlsCreated();
    dialog.Record({3530});
    dialog.Move(3, 5);
    dialog.Press(3, 5); // on the thumb at stop 0
    ASSERT_TRUE(slider->IsDragging());
    dialog.Move(4, 5);
    dialog.Move(40, 5);
    dialog.Move(41, 5);
    // Moving to x 4 stays at stop 0, and x 40 and 41 are both nearest to stop 1 at 35. That makes
    // three ValueChanged messages for a single real change.
    const std::vector<Received> expected = {{3530, 0, CtrlEvent_Pressed},
                                            {3530, 0, CtrlEvent_ValueChanged},
                                            {3530, 1, CtrlEvent_ValueChanged},
                                            {3530, 1, CtrlEvent_ValueChanged}};
    EXPECT_EQ(dialog.received, expected);
    // Beyond the control the dialog continues the drag itself.
    slider->DragTo(250);
    EXPECT_EQ(slider->Index(), 3);
    dialog.Release(41, 5);
    // The release works out the stop from its own position, so x 41 brings the index back from 3
    // to 1.
    EXPECT_EQ(slider->Index(), 1);
    EXPECT_FALSE(slider->IsDragging());
    // The wParam of Clicked is 0 although the index is 1: a handler has to ask the slider for its
    // value.
    EXPECT_EQ(dialog.received.back(), (Received{3530, 0, CtrlEvent_Clicked}));
}

// The fill is width * value / maximum, rounded down: 316 * 99 / 100 = 312, so the right edge is 20
// + 312 = 332. A value above the maximum fills the bar and no more, and a maximum of 0 gives an
// empty fill instead of a division by zero.
TEST(ProgressBar, TheFillCoversItsShareOfTheBarAndAllOfAFullOne) {
    // A bar wider than its fill picture (316 against 290 pixels) is still filled to its end.
    CStaticProgressBar bar(nullptr, 2105, CRect{20, 100, 336, 112});
    struct Case {
        int value, maximum, right;
    };
    for (const Case& c : {Case{0, 100, 20}, Case{50, 100, 178}, Case{99, 100, 332}, Case{100, 100, 336},
                          Case{150, 100, 336}, Case{3965, 3965, 336}, Case{10, 0, 20}}) {
        bar.SetMaximum(c.maximum);
        bar.SetValue(c.value);
        EXPECT_EQ(bar.FillRect(), (CRect{20, 100, c.right, 112})) << c.value << "/" << c.maximum;
    }
}

// A press and a release outside the slider. The clicked field tells whether Clicked must be the
// last message, and index is the stop expected at the end; the slider starts at stop 1.
struct SliderReleaseCase {
    const char* name;
    int pressX;               // on the thumb (stop 0 at x 3) starts a drag, on the track it does not
    QPoint moveTo, releaseAt; // outside the slider's rectangle (0, 0)-(100, 12)
    bool clicked;
    int index;
};

class SliderReleaseOutside : public ::testing::TestWithParam<SliderReleaseCase> {};

// A drag that ends outside the slider ends as one ending inside: the value shown is the value
// reported. A press on the track released outside is a click taken back.
TEST_P(SliderReleaseOutside, EndsADragAsAReleaseInsideDoes) {
    const SliderReleaseCase& c = GetParam();
    CSliderControl* slider = nullptr;
    TestDialog dialog([&](TestDialog& d) {
        slider = d.Create<CSliderControl>(0, 3530, CRect{0, 0, 100, 12}, QString(), 4, 6, 6);
    });
    dialog.EnsureControlsCreated();
    // Puts the thumb at x 35, where the drag cases press. It comes before Record so that nothing
    // this call may send counts as part of the drag.
    slider->SetIndex(1);
    dialog.Record({3530});
    dialog.Move(c.pressX, 5);
    dialog.Press(c.pressX, 5);
    dialog.Move(c.moveTo.x(), c.moveTo.y());
    dialog.Release(c.releaseAt.x(), c.releaseAt.y());
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(slider->Index(), c.index);
    const Received clicked{3530, 0, CtrlEvent_Clicked};
    // The check for an empty list has to come first, since back() on an empty vector is undefined.
    EXPECT_EQ(!dialog.received.empty() && dialog.received.back() == clicked, c.clicked);
    EXPECT_EQ(slider->State(), kStateNormal);
}

// Stops are at 6, 35, 64 and 94, and only x decides the stop: a release at (70, -20) gives stop 2.
// The press at 90 is nearest to stop 3, yet the index stays 1 because the release outside takes
// the click back.
const SliderReleaseCase kSliderReleaseCases[] = {
    {"dragged past the right end", 35, {250, 5}, {250, 5}, true, 3},
    {"dragged past the left end and below", 35, {-40, 30}, {-40, 30}, true, 0},
    {"dragged to a stop and released above it", 35, {70, -20}, {70, -20}, true, 2},
    {"pressed on the track, released outside", 90, {250, 5}, {250, 5}, false, 1},
};

INSTANTIATE_TEST_SUITE_P(Slider, SliderReleaseOutside, ::testing::ValuesIn(kSliderReleaseCases), CaseName{});

// Hover and click messages go to the id given last, 1028, with the combo's own id 2013 in wParam;
// Pressed goes to 2013 itself.
TEST(Combo, FiveHoverEntersPerVisitAndOneLeave) {
    CComboButton* combo = nullptr;
    TestDialog dialog([&](TestDialog& d) {
        combo = d.Create<CComboButton>(0, 2013, CRect{0, 0, 160, 21}, QString(), 1028);
    });
    dialog.EnsureControlsCreated();
    dialog.Record({1028, 2013});
    for (int visit = 0; visit < 2; ++visit) {
        dialog.received.clear();
        // Eight moves inside give five HoverEnter messages, so the reports stop at five. Leaving
        // starts the count anew, which the second visit proves.
        for (int i = 0; i < 8; ++i)
            dialog.Move(10 + i, 10);
        dialog.Move(300, 200);
        std::vector<intptr_t> expected(5, CtrlEvent_HoverEnter);
        expected.push_back(CtrlEvent_HoverLeave);
        EXPECT_EQ(dialog.EventsOf(1028), expected) << "visit " << visit;
        EXPECT_EQ(dialog.received.front().wParam, 2013u);
    }
    dialog.received.clear();
    dialog.Click(10, 10);
    EXPECT_EQ(dialog.EventsOf(2013), std::vector<intptr_t>{CtrlEvent_Pressed});
    EXPECT_EQ(dialog.received.back(), (Received{1028, 2013, CtrlEvent_Clicked}));
    dialog.received.clear();
    // A locked combo sends neither Pressed nor Clicked. Hover messages may still reach 1028, so
    // the test counts the clicks there instead of asking for an empty list.
    combo->SetLocked(true);
    dialog.Click(12, 10);
    EXPECT_TRUE(dialog.EventsOf(2013).empty());
    const std::vector<intptr_t> comboEvents = dialog.EventsOf(1028);
    EXPECT_EQ(std::count(comboEvents.begin(), comboEvents.end(), CtrlEvent_Clicked), 0);
}

// Two moves inside and two outside: only the crossing of the edge is reported, unlike the combo's
// repeated HoverEnter.
TEST(Link, EnterAndLeaveAreReportedOnceEach) {
    TestDialog dialog([](TestDialog& d) {
        d.Create<CLinkButton>(0, 3503, CRect{0, 0, 100, 18}, QStringLiteral("site"));
    });
    dialog.EnsureControlsCreated();
    dialog.Record({3503});
    dialog.Move(5, 5);
    dialog.Move(6, 5);
    dialog.Move(200, 100);
    dialog.Move(201, 100);
    EXPECT_EQ(dialog.EventsOf(3503), (std::vector<intptr_t>{CtrlEvent_HoverEnter, CtrlEvent_HoverLeave}));
}

// After a click the value is the sector index plus 1. The starting state does not follow that
// rule: value 6 goes with sector 0 until a sector has been clicked.
TEST(PowerGauge, FirstSectorIsValue1AndLastIsValue8) {
    CPowerManageButton* gauge = nullptr;
    TestDialog dialog([&](TestDialog& d) { gauge = d.Create<CPowerManageButton>(0, CRect{0, 0, 140, 84}); });
    dialog.EnsureControlsCreated();
    dialog.Record({CPowerManageButton::kId});
    EXPECT_EQ(gauge->Value(), 6);
    EXPECT_EQ(gauge->SelectedSector(), 0);
    dialog.Click(12, 62); // inside the triangle (70,71)-(3,71)-(7,51)
    EXPECT_EQ(gauge->Value(), 1);
    EXPECT_EQ(gauge->SelectedSector(), 0);
    dialog.Click(128, 66); // inside (70,71)-(131,51)-(134,71)
    EXPECT_EQ(gauge->Value(), 8);
    EXPECT_EQ(gauge->SelectedSector(), 7);
    // A release inside the rectangle but outside every sector sends nothing and changes nothing.
    dialog.received.clear();
    // The press is still reported, because the point lies in the gauge's rectangle; what is held
    // back is the Clicked message and the new value.
    dialog.Click(2, 2);
    EXPECT_EQ(gauge->Value(), 8);
    EXPECT_TRUE(dialog.EventsOf(CPowerManageButton::kId) == std::vector<intptr_t>{CtrlEvent_Pressed});
}

// The dial writes its choice to g_pollingRateIndex, and a click that meets no sector leaves the
// earlier choice standing.
TEST(PollingDial, ClickOnASectorSetsTheSharedRateIndex) {
    g_pollingRateIndex = 0;
    CPollingRateButton* dial = nullptr;
    TestDialog dialog([&](TestDialog& d) {
        dial = d.Create<CPollingRate1000Button>(0, CRect{0, 0, 150, 150});
    });
    dialog.EnsureControlsCreated();
    EXPECT_EQ(dial->TopRate(), 1000);
    EXPECT_EQ(dial->ImageNames().size(), 5);
    EXPECT_EQ(dial->ImageNames().back(), QStringLiteral("skins\\pollingRate\\1000Hz_1000.png"));
    dialog.Click(110, 110); // lower right: 500 Hz
    EXPECT_EQ(g_pollingRateIndex, 2);
    dialog.Click(2, 2); // inside the rectangle, outside every sector
    EXPECT_EQ(g_pollingRateIndex, 2);

    CPollingRate250Button low(nullptr, CRect{0, 0, 150, 150});
    EXPECT_EQ(low.TopRate(), 250);
    // Both points are at half the width: the one above the middle of the dial is in sector 0, the
    // one below it in sector 1.
    EXPECT_EQ(low.SectorAt(75, 40), 0);
    EXPECT_EQ(low.SectorAt(75, 110), 1);
}

// Whether segments ab and cd cross at a point inside both.
bool Cross(DesignPoint a, DesignPoint b, DesignPoint c, DesignPoint d) {
    // The sign of the cross product tells on which side of the line pq the point r lies: 1, -1, or
    // 0 when it is on the line. For p (0,0), q (2,0), r (1,1) it is 2 * 1 - 0 * 1 = 2, hence 1.
    auto side = [](DesignPoint p, DesignPoint q, DesignPoint r) {
        const long v = long(q.x - p.x) * (r.y - p.y) - long(q.y - p.y) * (r.x - p.x);
        return (v > 0) - (v < 0);
    };
    // Each segment must have the other's ends on opposite sides. The strict comparison leaves out
    // segments that merely touch, where one side is 0.
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

TEST(PollingDial, EverySectorIsASimplePolygonClickableAllOver) {
    for (const DialGeometry& geometry : kDialGeometries) {
        CPollingRateButton dial(nullptr, geometry.id, CRect{0, 0, 150, 150});
        for (int s = 0; s < geometry.sectorCount; ++s) {
            const DialSector& sector = geometry.sectors[s];
            // No two edges that do not share a corner may cross.
            for (int i = 0; i < sector.count; ++i) {
                // Edge i + 1 shares a corner with edge i, so the partners start at i + 2. With
                // four corners the pairs tested are 0 with 2 and 1 with 3.
                for (int j = i + 2; j < sector.count; ++j) {
                    // The first and the last edge meet at corner 0.
                    if (i == 0 && j == sector.count - 1)
                        continue;
                    // Edge j may be the closing one, so its end wraps round to corner 0; i + 1
                    // needs no wrap, as i stays at least two below j.
                    EXPECT_FALSE(Cross(sector.points[i], sector.points[i + 1], sector.points[j],
                                       sector.points[(j + 1) % sector.count]))
                        << "dial " << geometry.id << " sector " << s << " edges " << i << ", " << j;
                }
            }
            // A rim sector is two triangles on the centre: a click in the middle of either selects it.
            if (sector.count != 4 || sector.points[3].x != kDialCentre.x ||
                sector.points[3].y != kDialCentre.y)
                continue;
            for (int k = 0; k < 2; ++k) {
                // The mean of a triangle's three corners lies inside it. Half 0 uses corners 0 and
                // 1, half 1 corners 1 and 2, each with the centre.
                const int x = (kDialCentre.x + sector.points[k].x + sector.points[k + 1].x) / 3;
                const int y = (kDialCentre.y + sector.points[k].y + sector.points[k + 1].y) / 3;
                EXPECT_EQ(dial.SectorAt(x, y), s)
                    << "dial " << geometry.id << " sector " << s << " half " << k;
            }
        }
    }
}

// Values grow upwards while y grows downwards: the bottom at 132 is 0, the top is 9, and a y above
// the bar is held at 9.
TEST(VerticalSlider, ValueFollowsTheBarHeight) {
    CVerticalSliderControl bar(nullptr, 3280, CRect{0, 0, 7, 132}, QString(), 10);
    EXPECT_EQ(bar.ValueFromY(132), 0);
    EXPECT_EQ(bar.ValueFromY(0), 9);
    EXPECT_EQ(bar.ValueFromY(-40), 9);
    EXPECT_EQ(bar.ValueFromY(66), 4);
    bar.SetValue(4);
    // Value 4 is the fifth of ten steps, so the fill is 132 * 5 / 10 = 66.
    EXPECT_EQ(bar.FillHeight(), 66);
    ScaleGuard scale(2.0f);
    CVerticalSliderControl odd(nullptr, 3280, CRect{0, 0, 7, 133}, QString(), 1);
    // At scale 2 the full bar of 133 pixels is filled for 132, which is 66 design pixels of two
    // pixels each.
    EXPECT_EQ(odd.FillHeight(), 132);
}

TEST(ScrollBar, ThumbFollowsScrollInfoAndPressesNameThePart) {
    CVScrollBar* bar = nullptr;
    TestDialog dialog([&](TestDialog& d) { bar = d.Create<CVScrollBar>(0, 2021, CRect{0, 0, 10, 120}); });
    dialog.EnsureControlsCreated();
    dialog.Record({2021});
    // The track runs from 10 to 110, so 25 of 100 puts the thumb's top at 10 + 25 = 35, and its
    // length of 25 ends it at 60.
    bar->SetScrollInfo(25, 25, 100);
    EXPECT_EQ(bar->TrackTop(), 10);
    EXPECT_EQ(bar->TrackLength(), 100);
    EXPECT_EQ(bar->ThumbRect(), (CRect{0, 35, 10, 60}));
    // An empty range must not divide by zero; the thumb then covers the whole track.
    bar->SetScrollInfo(0, 0, 0);
    EXPECT_EQ(bar->ThumbRect(), (CRect{0, 10, 10, 110}));
    // Brings back the short thumb, since one that fills the track would lie under the presses at y
    // 20 and y 80.
    bar->SetScrollInfo(25, 25, 100);
    // The part number arrives as wParam of Pressed: 6 above the track, 7 below it, 8 on the track
    // above the thumb (10 to 35) and 9 on the track below it (60 to 110).
    const struct {
        int y;
        uintptr_t part;
    } cases[] = {{5, 6}, {115, 7}, {20, 8}, {80, 9}};
    for (const auto& c : cases) {
        dialog.received.clear();
        dialog.Click(5, c.y);
        ASSERT_FALSE(dialog.received.empty());
        EXPECT_EQ(dialog.received.front(), (Received{2021, c.part, CtrlEvent_Pressed})) << "y " << c.y;
    }
}

} // namespace
