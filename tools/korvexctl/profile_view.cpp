/*
 * Renders one profile in two forms, lines of text and a JSON object, from the same
 * ProfileViewInput. Both forms read the record directly and share the small helpers for colours,
 * function codes and macro names. The option tables decide where an option lands: a named one gets
 * its own line or top-level key, while the rest go to the last text line or to the nested JSON
 * values. Nothing here writes to the profile. Levels and buttons count from 0 in the record and
 * from 1 in what is shown.
 */
#include "profile_view.h"

#include "app/polling_rate_rules.h"
#include "macros/function_codes.h"
#include "macros/macro_library.h"
#include "settings/profile_record.h"
#include "settings/sensor_dpi_table.h"

#include <QJsonArray>
#include <QStringList>
#include <QTextStream>

#include <array>

namespace {

// The options shown by name (text label as `set` takes it, JSON key); the rest appear under "other
// options".
struct NamedOption {
    int pos;
    const char* label;
    const char* jsonKey;
    // True: the stored value "1" reads as on (JSON true) and any other value as off (false).
    // False: the text form prints the stored value as it is and the JSON form gives it as an
    // integer.
    bool isSwitch;
};
// Row order is line order in the text form. The JSON keys go to the top level of the object, so
// they must differ from "number", "buttons" and the other keys ProfileJson sets there.
constexpr std::array<NamedOption, 7> kNamedOptions{{
    {kOptLiftDetectionHeight, "lift", "lift", false},
    {kOptKeyDebounce, "debounce", "debounce", false},
    {kOptAngleSnap, "angle-snap", "angleSnap", true},
    {kOptMotionSync, "motion-sync", "motionSync", true},
    {kOptRippleControl, "ripple", "ripple", true},
    {kOptPowerDownTime, "sleep", "sleep", false},
    {kOptMotionWakeup, "motion-wake", "motionWake", true},
}};

// The other options, which the JSON form lists under "options" by these keys (the profile file's keys
// in camelCase). The name and the programs have keys of their own.
struct OtherOption {
    int pos;
    const char* jsonKey;
};
// Used by the JSON form only; the text form walks the option positions and prints their own keys
// instead.
constexpr std::array<OtherOption, 12> kOtherOptions{{
    {kOptDoubleClickSpeed, "doubleClickSpeed"},
    {kOptPointerSpeed, "pointerSpeed"},
    {kOptAccelerationEnable, "accelerationEnable"},
    {kOptScrollWheelSpeed, "scrollWheelSpeed"},
    {kOptScrollWheelPageEnable, "scrollWheelPageEnable"},
    {kOptTiltSpeed, "tiltSpeed"},
    {kOptSensitivityX, "sensitivityX"},
    {kOptSensitivityY, "sensitivityY"},
    {kOptXYSynchronous, "xySynchronous"},
    {kOptXDpi, "xDpi"},
    {kOptYDpi, "yDpi"},
    {kOptMoveLightingOnOffMode, "moveLightingOnOffMode"},
}};

// The "programs" array keeps this order. The sum checked below is 7 + 12 + 3 + 1 = 23, so when
// kOptionCount grows, the new option needs a row in one of these tables before the code compiles.
constexpr std::array<int, 3> kProgramOptions{kOptGameFile0, kOptGameFile1, kOptGameFile2};

// Each option once in the JSON form: by name, among the others, as a program, or as the profile's name.
static_assert(kNamedOptions.size() + kOtherOptions.size() + kProgramOptions.size() + 1 == kOptionCount);

// Tells the text form which options it has already printed: the profile name in the headline, the
// named ones on lines of their own. The program options are not counted as named, so they come out
// on the last line with the others.
bool IsNamed(int pos) {
    if (pos == kOptProfileName)
        return true;
    for (const NamedOption& option : kNamedOptions)
        if (option.pos == pos)
            return true;
    return false;
}

// Six hex digits in the order red, green, blue, without a leading mark. Each part is padded to two
// digits: red 255, green 128, blue 0 gives "FF8000".
QString ColorText(ColorRef c) {
    return QStringLiteral("%1%2%3")
        .arg(RedOf(c), 2, 16, QLatin1Char('0'))
        .arg(GreenOf(c), 2, 16, QLatin1Char('0'))
        .arg(BlueOf(c), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString CodeText(const std::array<uint8_t, 3>& code) {
    return QStringLiteral("%1 %2 %3")
        .arg(code[0], 2, 16, QLatin1Char('0'))
        .arg(code[1], 2, 16, QLatin1Char('0'))
        .arg(code[2], 2, 16, QLatin1Char('0'));
}

// The library macro a macro button was assigned from, else the name of the button's own copy.
QString MacroName(const ButtonAssignment& button, const MacroLibrary& library) {
    // An empty result means the button runs no macro, and both forms then leave the macro part
    // out.
    if (button.functionCode[0] != FN_MACRO)
        return {};
    if (const MacroLibraryItem* item = library.FindMacroByKeyIndex(button.macroKeyIndex))
        return item->name;
    return button.macro.name;
}

// Only the exact text "1" is on, so an empty value reads as off. OptionJson makes the same test,
// which keeps the two forms in agreement.
QString SwitchText(const QString& value) {
    return value == QLatin1String("1") ? QStringLiteral("on") : QStringLiteral("off");
}

QJsonValue OptionJson(const ProfileRecord& p, const NamedOption& option) {
    if (option.isSwitch)
        return p.OptionValue(option.pos) == QLatin1String("1");
    return p.OptionInt(option.pos);
}

} // namespace

QString ProfileText(const ProfileViewInput& in) {
    const ProfileRecord& p = in.profile;
    QString text;
    QTextStream s(&text);
    s << "profile " << in.number << ": " << p.ProfileName() << (in.current ? " (current)" : "") << '\n';
    s << "dpi levels (current " << p.CurrentDpiLevel() + 1 << "):\n";
    for (int level = 0; level < ProfileRecord::kDpiLevels; ++level) {
        // The record holds steps, not DPI values; the numbers shown therefore depend on the sensor
        // table the caller passes in.
        const int x = in.table.Dpi(p.DpiStepX(level));
        const int y = in.table.Dpi(p.DpiStepY(level));
        // Equal axes print one number and different ones both: 800 and 800 give "800", 800 and
        // 1600 give "800x1600". The blank after "on" keeps the columns in line with "off".
        s << "  " << level + 1 << ": " << (p.DpiLevelEnabled(level) ? "on " : "off") << "  "
          << (x == y ? QString::number(x) : QStringLiteral("%1x%2").arg(x).arg(y)) << " dpi  colour "
          << ColorText(p.DpiColor(level)) << (level == p.CurrentDpiLevel() ? "  <- current" : "") << '\n';
    }
    s << "rate: " << RateHz(p.m_pollingRate.value[0]) << " Hz\n";
    for (const NamedOption& option : kNamedOptions)
        s << option.label << ": "
          << (option.isSwitch ? SwitchText(p.OptionValue(option.pos)) : p.OptionValue(option.pos)) << '\n';
    s << "buttons:\n";
    for (int i = 0; i < ProfileRecord::kButtons; ++i) {
        const ButtonAssignment& b = p.m_buttons[size_t(i)];
        s << "  " << i + 1 << ": " << b.name << "  [" << CodeText(b.functionCode) << "]";
        const QString macro = MacroName(b, in.library);
        if (!macro.isEmpty())
            s << "  macro \"" << macro << '"';
        if (!b.url.isEmpty())
            s << "  launches " << b.url;
        s << '\n';
    }
    const LightingSetting& l = p.m_lighting;
    // Speed and brightness are arrays indexed by effect row, so both must be read at the row of
    // the effect now set.
    const int row = l.EffectRow();
    s << "lighting: " << (l.lighting1OffOn ? "on" : "off") << ", effect " << l.lighting1ModeValue[0] << " ("
      << l.lighting1Name << "), speed " << l.lighting1Speed[size_t(row)] << ", brightness "
      << l.lighting1Brightness[size_t(row)] << '\n';
    s << "other options:";
    for (int pos = 0; pos < kOptionCount; ++pos)
        if (!IsNamed(pos))
            s << ' ' << p.OptionKey(pos) << '=' << p.OptionValue(pos);
    s << '\n';
    return text;
}

QJsonObject ProfileJson(const ProfileViewInput& in) {
    const ProfileRecord& p = in.profile;
    QJsonArray levels;
    for (int level = 0; level < ProfileRecord::kDpiLevels; ++level)
        levels.append(QJsonObject{{"level", level + 1},
                                  {"enabled", p.DpiLevelEnabled(level)},
                                  {"dpiX", in.table.Dpi(p.DpiStepX(level))},
                                  {"dpiY", in.table.Dpi(p.DpiStepY(level))},
                                  {"color", ColorText(p.DpiColor(level))}});
    QJsonArray buttons;
    for (int i = 0; i < ProfileRecord::kButtons; ++i) {
        const ButtonAssignment& b = p.m_buttons[size_t(i)];
        // The "macro" and "launch" keys are added below only when there is a text for them, so a
        // reader of the JSON must treat them as optional.
        QJsonObject button{{"button", i + 1}, {"label", b.name}, {"code", CodeText(b.functionCode)}};
        const QString macro = MacroName(b, in.library);
        if (!macro.isEmpty())
            button.insert("macro", macro);
        if (!b.url.isEmpty())
            button.insert("launch", b.url);
        buttons.append(button);
    }
    QJsonObject options;
    for (const OtherOption& option : kOtherOptions)
        options.insert(QLatin1String(option.jsonKey), p.OptionInt(option.pos));
    // One entry for each program position, empty ones included, so an entry's index still tells
    // which position it came from.
    QJsonArray programs;
    for (int pos : kProgramOptions)
        programs.append(p.OptionValue(pos));
    const LightingSetting& l = p.m_lighting;
    QJsonObject object{
        {"number", in.number},
        {"name", p.ProfileName()},
        {"current", in.current},
        {"dpiLevel", p.CurrentDpiLevel() + 1},
        {"dpiLevels", levels},
        {"rateHz", RateHz(p.m_pollingRate.value[0])},
        {"buttons", buttons},
        {"lighting", QJsonObject{{"on", l.lighting1OffOn != 0},
                                 {"effect", l.lighting1ModeValue[0]},
                                 {"name", l.lighting1Name},
                                 {"speed", l.lighting1Speed[size_t(l.EffectRow())]},
                                 {"brightness", l.lighting1Brightness[size_t(l.EffectRow())]}}},
        {"programs", programs},
        {"options", options}};
    for (const NamedOption& option : kNamedOptions)
        object.insert(QLatin1String(option.jsonKey), OptionJson(p, option));
    return object;
}
