/*
 * Checks the rules of the section column: what is open and visible at the start, which open
 * sections give way to a clicked one, and the y at which each shown header lands. The tests need
 * no window, as they work on a SectionStates value: InitialSectionStates makes it, the test opens
 * sections in it, and ApplyRoomRule or LayOutHeaders works out the result to compare.
 * ApplyRoomRule gets only the states and the clicked id, so the click's own opening or closing
 * must be in the states before the call.
 */
#include "app/section_layout.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using S = SectionId;

// The start state already has DPI open, so the open set is emptied first and only the listed
// sections end up open. ApplyRoomRule is not called here, so the list may hold sections that rule
// would not leave open together.
SectionStates AllVisibleWithOpen(std::initializer_list<SectionId> open) {
    SectionStates states = InitialSectionStates(true, true);
    states.open.reset();
    for (SectionId id : open)
        states.SetOpen(id, true);
    return states;
}

// Walks kSections, so the result is in column order whatever order the sections were opened in.
// Expected lists must be written in that order too, or the vectors differ.
std::vector<SectionId> OpenSections(const SectionStates& states) {
    std::vector<SectionId> open;
    for (const SectionInfo& info : kSections)
        if (states.IsOpen(info.id))
            open.push_back(info.id);
    return open;
}

struct RoomCase {
    const char* name;
    std::vector<SectionId> openBefore; // the clicked header's new state included
    SectionId clicked;
    std::vector<SectionId> openAfter; // in column order
};

class RoomRuleTest : public ::testing::TestWithParam<RoomCase> {};

TEST_P(RoomRuleTest, ClosesWhatTheClickedSectionDisplaces) {
    const RoomCase& c = GetParam();
    // The second flag shows Lighting, Debounce, Pairing and Updates too, which many rows open and
    // which are hidden without it.
    SectionStates states = InitialSectionStates(true, true);
    states.open.reset();
    for (SectionId id : c.openBefore)
        states.SetOpen(id, true);
    // The rule hands back the new states, and the whole open list is compared, so a section closed
    // without need fails the row just as one wrongly left open does.
    EXPECT_EQ(OpenSections(ApplyRoomRule(states, c.clicked)), c.openAfter);
}

// Each row is one click. In the second, pointer opens while DPI and polling are both open: it
// keeps a single partner, DPI, and polling and sensor options close. A click that closes a section
// is written by leaving the clicked one out of the open list, as the last row does with polling,
// and then nothing else may close.
INSTANTIATE_TEST_SUITE_P(
    Sections, RoomRuleTest,
    ::testing::Values(
        RoomCase{"polling opened beside DPI keeps both and closes pointer and the lower sections",
                 {S::Dpi, S::PollingRate, S::Pointer, S::SensorOptions, S::Pairing},
                 S::PollingRate,
                 {S::Dpi, S::PollingRate}},
        RoomCase{"pointer opened with DPI and polling open closes polling, DPI is the first partner",
                 {S::Dpi, S::PollingRate, S::Pointer, S::SensorOptions},
                 S::Pointer,
                 {S::Dpi, S::Pointer}},
        RoomCase{"sensor options under open pointer close the other lower sections and debounce",
                 {S::Debounce, S::Pointer, S::SensorOptions, S::Pairing, S::Updates},
                 S::SensorOptions,
                 {S::Pointer, S::SensorOptions}},
        RoomCase{"DPI alone opened with only pointer open keeps pointer",
                 {S::Dpi, S::Pointer},
                 S::Dpi,
                 {S::Dpi, S::Pointer}},
        RoomCase{"lift-off opened beside lighting and DPI keeps the first open partner only",
                 {S::Dpi, S::Lighting, S::LiftOff},
                 S::LiftOff,
                 {S::Dpi, S::LiftOff}},
        RoomCase{"updates take debounce as their anchor and close sensor options and pairing",
                 {S::Debounce, S::SensorOptions, S::Pairing, S::Updates},
                 S::Updates,
                 {S::Debounce, S::Updates}},
        RoomCase{"updates beside open pointer close debounce and the lower sections",
                 {S::Debounce, S::Pointer, S::SensorOptions, S::Updates},
                 S::Updates,
                 {S::Pointer, S::Updates}},
        RoomCase{"pointer has no anchor: opened alone it closes nothing",
                 {S::Pointer, S::SensorOptions, S::Pairing},
                 S::Pointer,
                 {S::Pointer, S::SensorOptions, S::Pairing}},
        RoomCase{"a closing click changes nothing else",
                 {S::Dpi, S::Pointer, S::SensorOptions},
                 S::PollingRate,
                 {S::Dpi, S::Pointer, S::SensorOptions}}),
    CaseName());

// The first flag is the sensor's lift-off capability, the second shows every section. Here
// lift-off is there and the second is off, so its header is among the shown ones while four others
// are hidden.
TEST(SectionStartTest, DpiOpensAndTheSeedsHiddenHeadersStayHidden) {
    const SectionStates states = InitialSectionStates(true, false);
    EXPECT_EQ(OpenSections(states), std::vector<SectionId>{S::Dpi});
    for (SectionId hidden : {S::Lighting, S::Debounce, S::Pairing, S::Updates})
        EXPECT_FALSE(states.IsVisible(hidden)) << unsigned(hidden);
    for (SectionId shown : {S::Dpi, S::PollingRate, S::LiftOff, S::Pointer, S::SensorOptions})
        EXPECT_TRUE(states.IsVisible(shown)) << unsigned(shown);
}

// The two flags do not stand in for each other: lift-off needs the first even when the second is
// set, while Updates is shown by the second alone.
TEST(SectionStartTest, LiftOffHeaderFollowsTheSensorCapabilityAlsoWhenEverySectionIsShown) {
    EXPECT_FALSE(InitialSectionStates(false, false).IsVisible(S::LiftOff));
    EXPECT_FALSE(InitialSectionStates(false, true).IsVisible(S::LiftOff));
    EXPECT_TRUE(InitialSectionStates(false, true).IsVisible(S::Updates));
    EXPECT_TRUE(InitialSectionStates(true, true).IsVisible(S::LiftOff));
}

// A section left open under a hidden header would have no header to close it by. Only the hidden
// one closes; DPI stays open.
TEST(SectionStartTest, HidingAnOpenHeaderClosesItsSection) {
    SectionStates states = AllVisibleWithOpen({S::Dpi, S::LiftOff});
    SetHeaderVisible(states, S::LiftOff, false);
    EXPECT_FALSE(states.IsOpen(S::LiftOff));
    EXPECT_TRUE(states.IsOpen(S::Dpi));
}

struct LayoutCase {
    const char* name;
    bool liftOff;
    std::vector<SectionId> open;
    std::vector<std::pair<SectionId, int>> expected; // shown headers and their y, top to bottom
};

class HeaderLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(HeaderLayoutTest, PlacesShownHeadersBelowTheOpenSectionsAbove) {
    const LayoutCase& c = GetParam();
    // With the second flag off, only lift-off varies between the rows. DPI is open in this start
    // state, so the open set is emptied before the row's own sections are set.
    SectionStates states = InitialSectionStates(c.liftOff, false);
    states.open.reset();
    for (SectionId id : c.open)
        states.SetOpen(id, true);
    std::vector<std::pair<SectionId, int>> placed;
    for (const HeaderPlace& place : LayOutHeaders(states))
        placed.emplace_back(place.id, place.y);
    // Order and y are compared together, and hidden headers are not in the list, so a header too
    // many or too few fails as well.
    EXPECT_EQ(placed, c.expected);
}

// The first header is at 37 and each header takes 30; an open section adds its own height below
// its header. With DPI open, polling is at 37 + 30 + 196 = 263. With polling and pointer open,
// lift-off is at 67 + 30 + 180 = 277 and sensor options at 307 + 30 + 110 = 447. A changed section
// height moves every header below it.
INSTANTIATE_TEST_SUITE_P(
    Sections, HeaderLayoutTest,
    ::testing::Values(LayoutCase{"DPI open with lift-off",
                                 true,
                                 {S::Dpi},
                                 {{S::Dpi, 37},
                                  {S::PollingRate, 263},
                                  {S::LiftOff, 293},
                                  {S::Pointer, 323},
                                  {S::SensorOptions, 353}}},
                      LayoutCase{
                          "without lift-off pointer moves up by 30",
                          false,
                          {S::Dpi},
                          {{S::Dpi, 37}, {S::PollingRate, 263}, {S::Pointer, 293}, {S::SensorOptions, 323}}},
                      LayoutCase{"polling and pointer open",
                                 true,
                                 {S::PollingRate, S::Pointer},
                                 {{S::Dpi, 37},
                                  {S::PollingRate, 67},
                                  {S::LiftOff, 277},
                                  {S::Pointer, 307},
                                  {S::SensorOptions, 447}}},
                      LayoutCase{"everything closed",
                                 true,
                                 {},
                                 {{S::Dpi, 37},
                                  {S::PollingRate, 67},
                                  {S::LiftOff, 97},
                                  {S::Pointer, 127},
                                  {S::SensorOptions, 157}}}),
    CaseName());

TEST(HeaderLayoutTest, EverySectionShownStacksTheSeedsHiddenHeadersInColumnOrder) {
    SectionStates states = InitialSectionStates(true, true);
    // DPI is still open from the start state, so two sections now push the headers below them
    // down.
    states.SetOpen(S::Lighting, true);
    const std::vector<HeaderPlace> places = LayOutHeaders(states);
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ(places.size(), kSections.size());
    EXPECT_EQ(places[1].id, S::Lighting);
    EXPECT_EQ(places[1].y, 37 + 30 + 196);
    EXPECT_EQ(places[2].id, S::PollingRate);
    // Two headers (60), the open DPI section (196) and the open lighting section (110) lie above
    // polling: 403.
    EXPECT_EQ(places[2].y, 37 + 60 + 196 + 110);
    EXPECT_EQ(places.back().id, S::Updates);
}

} // namespace
