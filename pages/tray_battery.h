#pragma once

#include "device/discovery/connection_kind.h"

#include <QString>

#include <array>
#include <optional>

class TextTable;

// The battery as the tray shows it: the icon in steps over the program's icon, the tooltip and the
// one notification when the battery runs low.

// The steps of the tray's battery icon by their highest level in percent; step 0 is the low one.
inline constexpr std::array<int, 4> kBatteryStepTops = {15, 40, 70, 100};
inline constexpr int kLowBatteryStep = 0;
// After a low-battery notice, a level above this (or charging) allows the next one.
inline constexpr int kLowBatteryRearmLevel = kBatteryStepTops[1];
// The sizes the battery icons are drawn at ("skins/icon/tray_battery_<step>[_charging]_<size>.png").
inline constexpr std::array<int, 5> kTrayBatteryIconSizes = {16, 24, 32, 48, 64};
inline constexpr const char* kTrayBatteryIconStem = "tray_battery_";

// The step of a level in percent (below 0 counts as 0, above 100 as 100).
int BatteryStep(int level);
// The file name of a battery icon state at one size, below the program icon folder (the skin
// generator draws them under these names).
inline QString TrayBatteryIconFile(int step, bool charging, int side) {
    return QStringLiteral("%1%2%3_%4.png")
        .arg(QLatin1String(kTrayBatteryIconStem))
        .arg(step)
        .arg(charging ? QStringLiteral("_charging") : QString())
        .arg(side);
}

// Charge states of the mouse's status report.
inline constexpr int kChargeStateCharging = 1;
inline constexpr int kChargeStateFull = 2;

struct TrayBattery {
    // False: the plain program icon (no mouse, or a mouse on the cable, whose battery charges).
    bool shown = false;
    int step = 0;
    bool charging = false;
    bool operator==(const TrayBattery&) const = default;
};

// The icon state for the connection in use and the mouse's battery report: shown only while the
// mouse is on the receiver or Bluetooth LE and its level is known (above 0, or charging).
TrayBattery TrayBatteryOf(std::optional<ConnectionKind> link, int level, int chargeState);

// Decides when the low-battery notice is given: once when the level is first seen in the low step,
// not again until the mouse has been charging or reports a level above the re-arm level.
class LowBatteryAlarm {
public:
    // The battery report of a mouse on the receiver or Bluetooth LE; true when the notice is due now.
    // Level 0 (not charging) is no report and changes nothing.
    bool Update(int level, int chargeState);

private:
    bool m_told = false;
};

// What the tray's tooltip tells.
struct TrayStatus {
    std::optional<ConnectionKind> link;
    int level = 0;
    int chargeState = 0;
    QString profile;
    int dpi = 0;
    // The last automatic profile switch (empty: none).
    QString switchLine;
};

// The tooltip: the program's name, then (with a mouse) the battery while it is on the receiver or
// Bluetooth LE, the current profile and its DPI, then the switch line.
QString TrayToolTip(const TextTable& texts, const TrayStatus& status);
// The low-battery notice's title and message.
QString LowBatteryTitle(const TextTable& texts);
QString LowBatteryMessage(const TextTable& texts, int level);
