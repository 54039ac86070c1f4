/*
 * Turns the application state into the name-to-value map shown on the session bus. Names and
 * signatures come from one table while Properties builds the values separately, so a property
 * added or renamed must change in both. Two of its maps, taken at different times, go through
 * Changed to find what to announce. Nothing here keeps state between calls.
 */
#include "app/bus_state.h"

#include "app/app_state.h"
#include "app/polling_rate_rules.h"
#include "settings/profile_show_list.h"

#include <algorithm>
#include <array>

namespace bus_state {
namespace {

struct Property {
    const char* name;
    const char* signature;
};

// Each signature must match the type Properties stores under that name: bool for b, int for i,
// uint for u, QString for s, QStringList for as.
constexpr std::array<Property, 11> kProperties{{
    {"Connected", "b"},
    {"Connection", "s"},
    {"Linked", "b"},
    {"BatteryPercent", "i"},
    {"Charging", "b"},
    {"CurrentProfile", "u"},
    {"ProfileNames", "as"},
    {"DpiLevel", "u"},
    {"Dpi", "u"},
    {"ReportRate", "u"},
    {"Sensor", "s"},
}};

constexpr uint8_t kCharging = 1;

QString ConnectionName(const DeviceStatus& status) {
    if (!status.link)
        return {};
    const std::string_view name = InfoOf(*status.link).name;
    // A string_view need not end in a zero byte, so the length is passed along.
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

} // namespace

QStringList PropertyNames() {
    QStringList names;
    for (const Property& property : kProperties)
        names << QLatin1String(property.name);
    return names;
}

QString SignatureOf(const QString& name) {
    for (const Property& property : kProperties)
        if (name == QLatin1String(property.name))
            return QLatin1String(property.signature);
    return {};
}

QVariantMap Properties(const AppState& state) {
    const DeviceStatus& status = state.status;
    const SettingsModel& settings = state.settings;
    const ProfileRecord& profile = CurrentProfileOf(state);
    const bool connected = status.link.has_value();
    // The battery is known once the mouse reported it, and only while a linked mouse is there.
    const bool battery = connected && state.linked && status.m_batteryReported;
    // Only shown profiles are listed, while CurrentProfile counts over all of them: with indexes 0
    // and 2 shown and 2 current, there are two names but CurrentProfile is 3.
    QStringList names;
    for (int index : ShownProfiles(settings.config))
        names << settings.profiles[size_t(index)].ProfileName();
    const int level = profile.CurrentDpiLevel();
    // Current() reads profile 1 for an index outside the five (a hand-edited settings file).
    const int current =
        settings.currentProfile >= 0 && settings.currentProfile < int(settings.profiles.size())
            ? settings.currentProfile
            : 0;
    // Indexes become 1-based here, so level 0 is sent as 1. An unknown battery is -1, which is why
    // that property is signed. Dpi is raised to at least 0 before the cast, since a negative
    // number would turn into a huge uint. Sensor is padded to four hex digits: 2587 gives
    // "0x0a1b".
    return {
        {QStringLiteral("Connected"), connected},
        {QStringLiteral("Connection"), ConnectionName(status)},
        {QStringLiteral("Linked"), state.linked},
        {QStringLiteral("BatteryPercent"), battery ? status.m_batteryLevel : -1},
        {QStringLiteral("Charging"), battery && status.m_chargeState == kCharging},
        {QStringLiteral("CurrentProfile"), uint(current + 1)},
        {QStringLiteral("ProfileNames"), names},
        {QStringLiteral("DpiLevel"), uint(level + 1)},
        {QStringLiteral("Dpi"), uint(std::max(0, state.dpiTable.Dpi(profile.DpiStepX(level))))},
        {QStringLiteral("ReportRate"), uint(RateHz(profile.m_pollingRate.value[0]))},
        {QStringLiteral("Sensor"), QStringLiteral("0x%1").arg(settings.sensorId, 4, 16, QLatin1Char('0'))},
    };
}

QVariantMap Changed(const QVariantMap& before, const QVariantMap& after) {
    QVariantMap changed;
    // Only the keys of after are walked, so a property that exists in before alone is not
    // reported.
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()) || before.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    return changed;
}

} // namespace bus_state
