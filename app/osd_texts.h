#pragma once

#include <QString>

struct ProfileRecord;
struct SensorDpiTable;

// The three lines of the on-screen display that shows the mouse's own setting changes.
struct OsdTexts {
    QString level; // "DPI-<n>", n = 1..8
    QString value; // the DPI of the current level's X step
    QString rate;  // "125Hz" .. "8000Hz"

    bool operator==(const OsdTexts&) const = default;
};

// The texts for a profile: its current level (a stored level above 7 counts as level 0), the DPI of
// that level's X step in the sensor's table (a step index past the table reads the last step, an empty
// table gives 0) and its report rate (codes 0..5 by name, any other code "8000Hz").
OsdTexts BuildOsdTexts(const ProfileRecord& profile, const SensorDpiTable& table);

// Where the panel draws its lines, in design pixels of its 180 x 140 area (top left of each text).
inline constexpr int kOsdWidth = 180;
inline constexpr int kOsdHeight = 140;
inline constexpr int kOsdLevelX = 58;
inline constexpr int kOsdLevelY = 20;
inline constexpr int kOsdValueY = 44;
inline constexpr int kOsdRateY = 92;

// The face the Chinese language chooses for the user interface; the value line sits differently in it.
bool IsSongtiFace(const QString& face);

// Left edge of the value line for its length in characters: longer numbers start further left, by
// amounts that depend on the width of the face's digits.
int OsdValueX(bool songtiFace, int length);

// Left edge of the rate line: six characters ("1000Hz" and up) start further left than five.
int OsdRateX(int length);
