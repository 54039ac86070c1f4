/*
 * Decides which sections of the column are open and shown, and where their headers sit. Callers
 * start from InitialSectionStates, toggle a section, pass the states through ApplyRoomRule, which
 * closes others by the row of kRoomRules for the clicked section, and get the positions from
 * LayOutHeaders. The states are bit sets indexed by the order of kSections, which is also the
 * order of the layout.
 */
#include "app/section_layout.h"

#include <algorithm>

namespace {

// The room rule as data: partners in the order they are looked at, the anchor and the rest set.
struct RoomRule {
    SectionId section;
    // Unused places at the end hold SectionId(0), which names no section; partnerCount and
    // restCount keep them out.
    std::array<SectionId, 5> partners;
    int partnerCount;
    std::optional<SectionId> anchor;
    std::array<SectionId, 4> rest;
    int restCount;
};

using S = SectionId;
constexpr std::array<RoomRule, 9> kRoomRules{{
    {S::Dpi,
     {S::Lighting, S::PollingRate, S::LiftOff, S::Debounce},
     4,
     S::Pointer,
     {S::Pointer, S::SensorOptions, S::Pairing, S::Updates},
     4},
    {S::Lighting,
     {S::Dpi, S::PollingRate, S::LiftOff, S::Debounce},
     4,
     S::Pointer,
     {S::Pointer, S::SensorOptions, S::Pairing, S::Updates},
     4},
    {S::PollingRate,
     {S::Dpi, S::Lighting, S::LiftOff, S::Debounce},
     4,
     S::Pointer,
     {S::Pointer, S::SensorOptions, S::Pairing, S::Updates},
     4},
    {S::LiftOff,
     {S::Dpi, S::Lighting, S::PollingRate, S::Debounce},
     4,
     S::Pointer,
     {S::Pointer, S::SensorOptions, S::Pairing, S::Updates},
     4},
    {S::Debounce,
     {S::Dpi, S::Lighting, S::PollingRate, S::LiftOff},
     4,
     S::Pointer,
     {S::Pointer, S::SensorOptions, S::Pairing, S::Updates},
     4},
    {S::Pointer,
     {S::Dpi, S::Lighting, S::PollingRate, S::LiftOff, S::Debounce},
     5,
     std::nullopt,
     {S::SensorOptions, S::Pairing, S::Updates},
     3},
    {S::SensorOptions,
     {S::Dpi, S::Lighting, S::PollingRate, S::LiftOff},
     4,
     S::Pointer,
     {S::Pointer, S::Debounce, S::Pairing, S::Updates},
     4},
    {S::Pairing,
     {S::Dpi, S::Lighting, S::PollingRate, S::LiftOff},
     4,
     S::Pointer,
     {S::Pointer, S::Debounce, S::SensorOptions, S::Updates},
     4},
    {S::Updates,
     {S::Dpi, S::Lighting, S::PollingRate, S::LiftOff, S::Pointer},
     5,
     S::Debounce,
     {S::Debounce, S::SensorOptions, S::Pairing},
     3},
}};

// Relies on kRoomRules having a row for every section a caller can pass.
const RoomRule& RuleOf(SectionId id) {
    return *std::find_if(kRoomRules.begin(), kRoomRules.end(),
                         [id](const RoomRule& rule) { return rule.section == id; });
}

} // namespace

int IndexOf(SectionId id) {
    // An id that is not in kSections gives kSections.size(), one past the last valid index.
    const auto it = std::find_if(kSections.begin(), kSections.end(),
                                 [id](const SectionInfo& info) { return info.id == id; });
    return int(it - kSections.begin());
}

const SectionInfo& SectionInfoOf(SectionId id) {
    return kSections[size_t(IndexOf(id))];
}

std::optional<SectionId> SectionOfHeader(unsigned headerId) {
    for (const SectionInfo& info : kSections)
        if (unsigned(info.id) == headerId)
            return info.id;
    return std::nullopt;
}

std::optional<SectionId> SectionOfText(const QString& text) {
    bool number = false;
    const unsigned id = text.toUInt(&number);
    // A number is taken as a header id only: "3005" gives nothing and is not looked up as a name.
    if (number)
        return SectionOfHeader(id);
    for (const SectionInfo& info : kSections)
        if (text == QLatin1String(info.name))
            return info.id;
    return std::nullopt;
}

SectionStates InitialSectionStates(bool liftOffCapable, bool showAll) {
    SectionStates states;
    for (const SectionInfo& info : kSections)
        states.SetVisible(info.id, showAll || info.shownByDefault);
    // A sensor without a lift-off setting has nothing to show under the header, every section shown
    // or not.
    states.SetVisible(SectionId::LiftOff, liftOffCapable);
    states.SetOpen(SectionId::Dpi, true);
    return states;
}

SectionStates ApplyRoomRule(SectionStates states, SectionId clicked) {
    if (!states.IsOpen(clicked))
        return states;
    const RoomRule& rule = RuleOf(clicked);
    const std::span<const SectionId> partners(rule.partners.data(), size_t(rule.partnerCount));
    const std::span<const SectionId> rest(rule.rest.data(), size_t(rule.restCount));
    // The order of the partners decides which one stays: Pointer clicked with Dpi and Lighting
    // both open keeps Dpi and closes Lighting.
    const auto firstOpen = std::find_if(partners.begin(), partners.end(),
                                        [&](SectionId partner) { return states.IsOpen(partner); });
    if (firstOpen != partners.end()) {
        for (SectionId partner : partners)
            if (partner != *firstOpen)
                states.SetOpen(partner, false);
        // The rest set includes the anchor, so an open Pointer closes here too when Dpi is clicked
        // while Lighting is open.
        for (SectionId section : rest)
            states.SetOpen(section, false);
    } else if (rule.anchor && states.IsOpen(*rule.anchor)) {
        // No partner is open here. Dpi clicked with Pointer open closes SensorOptions, Pairing and
        // Updates; with Pointer closed as well, neither branch runs and those three stay as they
        // are.
        for (SectionId section : rest)
            if (section != *rule.anchor)
                states.SetOpen(section, false);
    }
    return states;
}

void SetHeaderVisible(SectionStates& states, SectionId id, bool visible) {
    states.SetVisible(id, visible);
    // Showing the header again later does not reopen its section.
    if (!visible)
        states.SetOpen(id, false);
}

std::vector<HeaderPlace> LayOutHeaders(const SectionStates& states) {
    std::vector<HeaderPlace> places;
    int y = kHeaderTop;
    for (const SectionInfo& info : kSections) {
        if (!states.IsVisible(info.id))
            continue;
        places.push_back({info.id, y});
        // With Dpi open at 37 the next shown header is at 37 + 30 + 196 = 263, and if that one is
        // closed the following is at 293.
        y += kHeaderSpacing + (states.IsOpen(info.id) ? info.height : 0);
    }
    return places;
}
