#pragma once

#include <array>

// Design-pixel geometry of the report-rate dials and the power gauge, shared by the controls and the
// skin generator that draws their pictures.

struct DesignPoint {
    int x;
    int y;
};

// A sector polygon of up to five points.
struct DialSector {
    int count;
    std::array<DesignPoint, 5> points;
};

struct DialGeometry {
    unsigned id;
    int sectorCount;
    std::array<DialSector, 7> sectors;
};

inline constexpr int kDialDesignSize = 150;
inline constexpr DesignPoint kDialCentre{75, 75};
// The hub the dial pictures draw over the centre, where the selected rate is written.
inline constexpr int kDialHubRadius = 22;
inline constexpr std::array<int, 7> kPollingRates = {125, 250, 500, 1000, 2000, 4000, 8000};

// A quadrilateral of three rim points and the dial's centre.
constexpr DialSector RimSector(DesignPoint a, DesignPoint b, DesignPoint c) {
    return {4, {a, b, c, kDialCentre, DesignPoint{0, 0}}};
}

// Sectors in rate order (125 Hz first), anticlockwise from the top. Each sector's rim points run
// along the rim in one direction, so that with the centre they make a simple polygon.
inline constexpr std::array<DialGeometry, 5> kDialGeometries = {{
    {3041,
     2,
     {{{5, {{{8, 74}, {28, 25}, {74, 5}, {126, 28}, {141, 75}}}},
       {5, {{{8, 75}, {34, 126}, {74, 141}, {125, 118}, {141, 75}}}}}}},
    {3042,
     4,
     {{{4, {{{74, 6}, {28, 24}, {7, 74}, {75, 75}, {0, 0}}}},
       {4, {{{7, 75}, {27, 121}, {74, 140}, {75, 75}, {0, 0}}}},
       {4, {{{75, 140}, {125, 118}, {142, 74}, {75, 75}, {0, 0}}}},
       {4, {{{142, 75}, {123, 25}, {75, 6}, {75, 75}, {0, 0}}}}}}},
    {3043,
     5,
     {{RimSector({75, 7}, {39, 18}, {12, 53}), RimSector({12, 53}, {12, 95}, {33, 125}),
       RimSector({33, 125}, {74, 139}, {113, 128}), RimSector({113, 128}, {139, 90}, {139, 55}),
       RimSector({139, 55}, {116, 21}, {76, 7})}}},
    {3044,
     6,
     {{RimSector({17, 42}, {41, 16}, {74, 7}), RimSector({18, 107}, {9, 73}, {17, 42}),
       RimSector({74, 139}, {41, 130}, {18, 107}), RimSector({74, 139}, {111, 128}, {132, 108}),
       RimSector({132, 108}, {141, 71}, {133, 42}), RimSector({133, 42}, {111, 18}, {75, 7})}}},
    {3045,
     7,
     {{RimSector({22, 33}, {46, 14}, {74, 7}), RimSector({11, 90}, {10, 58}, {22, 33}),
       RimSector({47, 133}, {24, 115}, {11, 90}), RimSector({104, 133}, {75, 140}, {47, 133}),
       RimSector({139, 89}, {128, 115}, {104, 133}), RimSector({127, 32}, {140, 59}, {139, 89}),
       RimSector({75, 7}, {107, 15}, {127, 32})}}},
}};

// The power gauge: sector k runs from rim point k to rim point k + 1 around the centre.
inline constexpr DesignPoint kPowerGaugeCentre{70, 71};
inline constexpr std::array<DesignPoint, 9> kPowerGaugeRim = {
    {{3, 71}, {7, 51}, {17, 32}, {40, 13}, {70, 5}, {100, 14}, {121, 31}, {131, 51}, {134, 71}}};
inline constexpr int kPowerGaugeDesignWidth = 140;
inline constexpr int kPowerGaugeDesignHeight = 84;

// The geometry of a dial id, null for another id.
constexpr const DialGeometry* FindDialGeometry(unsigned id) {
    for (const DialGeometry& dial : kDialGeometries) {
        if (dial.id == id)
            return &dial;
    }
    return nullptr;
}

// The top rate of a dial: 250 Hz for the two-sector dial, else the rate of its last sector.
constexpr int DialTopRate(const DialGeometry& dial) {
    return dial.sectorCount == 2 ? 250 : kPollingRates[dial.sectorCount - 1];
}
