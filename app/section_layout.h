#pragma once

#include <QString>

#include <array>
#include <bitset>
#include <optional>
#include <span>
#include <vector>

// The right column of the main window: collapsible sections under their headers, of which the upper
// ones share the column with at most one other open section. Pure rules, no display needed.

// Section headers by control id.
enum class SectionId : unsigned {
    Dpi = 3001,
    Lighting = 3002,
    Pointer = 3003,
    PollingRate = 3004,
    LiftOff = 3011,
    Debounce = 3012,
    Pairing = 3013,
    SensorOptions = 3014,
    Updates = 3015,
};

struct SectionInfo {
    SectionId id;
    int layer;      // the control layer holding the section's contents
    int height;     // the panel's height under the header when open, design pixels
    int textNumber; // the header's caption, a language text
    // Shown without "every section shown" (the lift-off header follows the sensor's capability
    // instead, always).
    bool shownByDefault;
    const char* name; // for the command line
};

// Column order, top to bottom.
inline constexpr std::array<SectionInfo, 9> kSections{{
    {SectionId::Dpi, 1, 196, 12, true, "dpi"},
    {SectionId::Lighting, 2, 110, 13, false, "lighting"},
    {SectionId::PollingRate, 4, 180, 14, true, "polling"},
    {SectionId::LiftOff, 5, 85, 15, true, "liftoff"},
    {SectionId::Debounce, 6, 85, 16, false, "debounce"},
    {SectionId::Pointer, 3, 110, 17, true, "pointer"},
    {SectionId::SensorOptions, 8, 85, 18, true, "sensor"},
    {SectionId::Pairing, 7, 60, 275, false, "pairing"},
    {SectionId::Updates, 9, 60, 276, false, "updates"},
}};

inline constexpr int kSectionCount = int(kSections.size());

// Header geometry, design pixels.
inline constexpr int kHeaderX = 846;
inline constexpr int kHeaderWidth = 262;
inline constexpr int kHeaderHeight = 25;
inline constexpr int kHeaderTop = 37;     // the DPI header's place, the top of the column
inline constexpr int kHeaderSpacing = 30; // from one header's top to the next when closed

const SectionInfo& SectionInfoOf(SectionId id);
// Position of id in kSections.
int IndexOf(SectionId id);
std::optional<SectionId> SectionOfHeader(unsigned headerId);
// By header id ("3004") or name ("polling").
std::optional<SectionId> SectionOfText(const QString& text);

// Which sections are open (checked header) and which headers are shown, by column index.
struct SectionStates {
    std::bitset<kSectionCount> open;
    std::bitset<kSectionCount> visible;

    bool IsOpen(SectionId id) const { return open.test(size_t(IndexOf(id))); }
    bool IsVisible(SectionId id) const { return visible.test(size_t(IndexOf(id))); }
    void SetOpen(SectionId id, bool value) { open.set(size_t(IndexOf(id)), value); }
    void SetVisible(SectionId id, bool value) { visible.set(size_t(IndexOf(id)), value); }
};

// The start: DPI open, every other closed; the headers shown by default (every header when showAll),
// lift-off by capability alone.
SectionStates InitialSectionStates(bool liftOffCapable, bool showAll);

// The room rule after header clicked was toggled (its new state is already in states): when it is
// now open, the first open partner closes the other partners and the rest set; without an open
// partner, an open anchor closes the rest set except itself. Returns the states after the rule.
SectionStates ApplyRoomRule(SectionStates states, SectionId clicked);

// Shows or hides a header. A hidden header's section is closed too, so no panel stays open without
// a header above it.
void SetHeaderVisible(SectionStates& states, SectionId id, bool visible);

struct HeaderPlace {
    SectionId id;
    int y; // the header's top, design pixels (x is kHeaderX)
};

// The headers that are shown, top to bottom: each one sits one header step below the shown header
// above it, plus the height of that one's panel when it is open.
std::vector<HeaderPlace> LayOutHeaders(const SectionStates& states);
