/*
 * Turns a battery report and the connection in use into what the tray shows: an icon state, the
 * tooltip's lines and the low-battery notice. The icon and the tooltip apply the same two tests, a
 * wireless connection and a known level, so they agree on whether there is a battery to show.
 * Apart from the alarm's one flag nothing here keeps state.
 */
#include "pages/tray_battery.h"

#include "settings/text_table.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr const char* kProgramName = "Gaming Mouse";

constexpr int kTextBattery = 460;
constexpr int kTextBatteryCharging = 461;
constexpr int kTextBatteryFull = 462;
constexpr int kTextProfile = 463;
constexpr int kTextDpi = 464;
constexpr int kTextLowTitle = 465;
constexpr int kTextLowMessage = 466;

bool OnBattery(std::optional<ConnectionKind> link) {
    return link == ConnectionKind::Receiver || link == ConnectionKind::Ble;
}

// Level 0 is what the device layer shows while the receiver has lost the mouse (a mouse that is
// really empty is off): no battery is known then.
bool Known(int level, int chargeState) {
    return level > 0 || chargeState == kChargeStateCharging || chargeState == kChargeStateFull;
}

} // namespace

int BatteryStep(int level) {
    const int clamped = std::clamp(level, 0, 100);
    // The first top not below the level gives the step: 15 gives 0, 16 gives 1 and 100 gives 3.
    // Without the clamp, 101 would give 4, a step that does not exist.
    const auto top = std::lower_bound(kBatteryStepTops.begin(), kBatteryStepTops.end(), clamped);
    return int(top - kBatteryStepTops.begin());
}

TrayBattery TrayBatteryOf(std::optional<ConnectionKind> link, int level, int chargeState) {
    if (!OnBattery(link) || !Known(level, chargeState))
        return {};
    return {true, BatteryStep(level), chargeState == kChargeStateCharging};
}

bool LowBatteryAlarm::Update(int level, int chargeState) {
    // Levels from 16 to 40 leave the flag alone: after a notice at 15, a rise to 30 and a fall
    // back to 15 stays silent, while 41 allows the next notice.
    if (chargeState == kChargeStateCharging || chargeState == kChargeStateFull ||
        level > kLowBatteryRearmLevel) {
        m_told = false;
        return false;
    }
    // An unknown level of 0 would also land in the low step, so it has to be ruled out here.
    if (m_told || !Known(level, chargeState) || BatteryStep(level) != kLowBatteryStep)
        return false;
    m_told = true;
    return true;
}

QString TrayToolTip(const TextTable& texts, const TrayStatus& status) {
    QStringList lines{QString::fromLatin1(kProgramName)};
    if (status.link) {
        if (OnBattery(status.link) && Known(status.level, status.chargeState)) {
            const int text = status.chargeState == kChargeStateCharging ? kTextBatteryCharging
                             : status.chargeState == kChargeStateFull   ? kTextBatteryFull
                                                                        : kTextBattery;
            lines << texts.Text(text).arg(std::clamp(status.level, 0, 100));
        }
        lines << texts.Text(kTextProfile).arg(status.profile);
        lines << texts.Text(kTextDpi).arg(status.dpi);
    }
    if (!status.switchLine.isEmpty())
        lines << status.switchLine;
    return lines.join(QLatin1Char('\n'));
}

QString LowBatteryTitle(const TextTable& texts) {
    return texts.Text(kTextLowTitle);
}

QString LowBatteryMessage(const TextTable& texts, int level) {
    return texts.Text(kTextLowMessage).arg(std::clamp(level, 0, 100));
}
