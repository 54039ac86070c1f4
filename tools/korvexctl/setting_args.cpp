/*
 * Applies one typed setting to a profile in memory and builds the help text for the settings.
 * ApplySetting picks a setter by the first argument and passes it the remaining ones. Each setter
 * finishes its checks before it writes, so a rejected command leaves the profile as it was. The
 * SettingChange it returns carries either the group of settings to send or a message, flagged as
 * wrong usage or as a refusal. Saving and sending are not done here but left to the caller.
 */
#include "setting_args.h"

#include "app/dpi_levels.h"
#include "app/lighting_rules.h"
#include "button_function_arg.h"
#include "macros/function_codes.h"
#include "settings/profile_record.h"
#include "settings/sensor_dpi_table.h"
#include "settings/stored_text.h"
#include "settings/text_table.h"

#include <array>

namespace {

struct RateEntry {
    int hz;
    const char* name;
};

// Report-rate index = position; the profile stores the name beside the index.
constexpr RateEntry kRates[] = {{125, "125HZ"},   {250, "250HZ"},   {500, "500HZ"},  {1000, "1000HZ"},
                                {2000, "2000HZ"}, {4000, "4000HZ"}, {8000, "8000HZ"}};

// The true flag marks a fault in the typed words. The group list stays empty because nothing has
// changed.
SettingChange Usage(const QString& message) {
    return {{}, message, true, {}};
}

// For a command that is well formed but cannot be carried out, such as selecting a DPI level that
// is switched off.
SettingChange Refused(const QString& message) {
    return {{}, message, false, {}};
}

// Success is an empty message plus the one group that the setting belongs to. SetDpi fills in the
// note afterwards.
SettingChange Changed(WriteGroup group) {
    return {{group}, {}, false, {}};
}

// Writes value even on failure, when toInt gives 0, so it may be used only after a true result.
// Trimming lets a list such as "1, 4" pass.
bool ToInt(const QString& text, int& value) {
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

// Matching is case-sensitive, so "On" is rejected. The output is left alone on failure.
bool ToSwitch(const QString& text, bool& on) {
    if (text == QLatin1String("on") || text == QLatin1String("1")) {
        on = true;
        return true;
    }
    if (text == QLatin1String("off") || text == QLatin1String("0")) {
        on = false;
        return true;
    }
    return false;
}

// Gives the level as typed, from 1; callers subtract 1 before they use it as an index or a bit.
bool ToLevel(const QString& text, int& level) {
    return ToInt(text, level) && level >= 1 && level <= ProfileRecord::kDpiLevels;
}

SettingChange SetDpiLevel(ProfileRecord& p, const QStringList& v) {
    int level = 0;
    // The order matters: v[0] is read only when there is exactly one argument, and the last test
    // needs a level already known to be in range.
    if (v.size() != 1 || !ToLevel(v[0], level) || !DpiLevelSwitchable(level - 1))
        return Usage(QStringLiteral("dpi-level needs a level 1..6"));
    // The current level must be one that is switched on. SetDpiEnable keeps the same rule from its
    // side by moving the current level when it is switched off.
    if (!p.DpiLevelEnabled(level - 1))
        return Refused(
            QStringLiteral("DPI level %1 is switched off; enable it first with dpi-enable").arg(level));
    // Stored from 0, so "dpi-level 3" stores 2.
    p.currentDPILevel = static_cast<uint8_t>(level - 1);
    return Changed(WriteGroup::Performance);
}

SettingChange SetDpi(ProfileRecord& p, const QStringList& v, const SensorDpiTable& table) {
    int level = 0;
    if (v.size() != 2 || !ToLevel(v[0], level))
        return Usage(
            QStringLiteral("dpi needs a level 1..8 and a DPI value, e.g. dpi 2 1600 or dpi 2 1600x800"));
    // Without steps a DPI value cannot be converted into what the profile stores.
    if (table.stepCount == 0)
        return Refused(QStringLiteral("the sensor of this mouse is unknown, so its DPI steps are unknown"));
    // split returns at least one part, so xy[0] exists even for an empty value. "1600" gives one
    // part and "1600x800" two, and xy[1] is read only in the second case.
    const QStringList xy = v[1].split(u'x');
    int x = 0, y = 0;
    if (xy.size() > 2 || !ToInt(xy[0], x) || (xy.size() == 2 && !ToInt(xy[1], y)))
        return Usage(QStringLiteral("'%1' is not a DPI value (e.g. 1600 or 1600x800)").arg(v[1]));
    // On a sensor with one value for both axes, "1600x1600" still passes, because the two halves
    // agree.
    if (xy.size() == 2 && table.xyFlag == 0 && x != y)
        return Refused(QStringLiteral("this sensor takes one DPI value for both axes"));
    const uint32_t stepX = table.StepForDpi(x);
    // A single value sets both axes, so a Y step left from an earlier XxY setting does not
    // survive.
    const uint32_t stepY = xy.size() == 2 ? table.StepForDpi(y) : stepX;
    p.SetDpiStepX(level - 1, static_cast<uint16_t>(stepX));
    p.SetDpiStepY(level - 1, static_cast<uint16_t>(stepY));
    SettingChange change = Changed(WriteGroup::Performance);
    // The sensor takes whole steps: say which DPI the typed value became.
    const int dpiX = table.Dpi(stepX);
    const int dpiY = table.Dpi(stepY);
    // Compares the DPI reached and not the numbers typed, so two different inputs that land on the
    // same DPI are reported as one value.
    change.note = dpiX == dpiY ? QStringLiteral("DPI level %1 is %2 DPI").arg(level).arg(dpiX)
                               : QStringLiteral("DPI level %1 is %2x%3 DPI").arg(level).arg(dpiX).arg(dpiY);
    return change;
}

// "lighting EFFECT [speed N] [brightness N] [direction up|down]": the effect as the lighting section
// stores it; speed and brightness as the section shows them (1..3 and 1..4).
SettingChange SetLighting(ProfileRecord& p, const QStringList& v, const TextTable& texts) {
    const QString usage = QStringLiteral(
        "lighting needs an effect 0..9, then optionally speed 1..3, brightness 1..4, direction up|down");
    int effect = 0;
    // An effect followed by key and value pairs makes an odd count: 1, 3, 5 and so on. An even
    // count means a key lacks its value.
    if (v.isEmpty() || v.size() % 2 != 1 || !ToInt(v[0], effect) || effect < 0 ||
        effect >= LightingSetting::kEffects)
        return Usage(usage);
    // Works on a copy, so "lighting 3 speed 2 brightness 9" is turned down without keeping the
    // speed.
    LightingSetting lighting = p.m_lighting;
    // Each effect has its own speed, brightness and direction, so the options go to the row of the
    // effect being chosen, not of the one still active.
    const size_t row = size_t(effect);
    // Pairs apply from left to right and a repeated key overrides the earlier one: "speed 1 speed
    // 3" ends with 2 stored.
    for (int i = 1; i + 1 < v.size(); i += 2) {
        const QString& key = v[i];
        const QString& value = v[i + 1];
        int number = 0;
        // Typed values start at 1 and stored ones at 0, so speed 3 is stored as 2. A value that
        // fails its test falls through to the shared usage message at the end of the chain.
        if (key == QLatin1String("speed") && ToInt(value, number) && number >= 1 &&
            number <= kLightingSpeedStops)
            lighting.lighting1Speed[row] = uint8_t(number - 1);
        else if (key == QLatin1String("brightness") && ToInt(value, number) && number >= 1 &&
                 number <= kLightingBrightnessStops)
            lighting.lighting1Brightness[row] = uint8_t(number - 1);
        else if (key == QLatin1String("direction") &&
                 (value == QLatin1String("up") || value == QLatin1String("down")))
            lighting.lighting1Direction[row] = value == QLatin1String("up") ? 1 : 0;
        else
            return Usage(QStringLiteral("'%1 %2' is not a lighting option; %3").arg(key, value, usage));
    }
    ChooseLightingEffect(lighting, uint8_t(effect), texts.Text(LightingEffectTextNumber(effect)));
    p.m_lighting = lighting;
    return Changed(WriteGroup::Performance);
}

SettingChange SetDpiEnable(ProfileRecord& p, const QStringList& v) {
    if (v.size() != 1)
        return Usage(QStringLiteral("dpi-enable needs a list of levels, e.g. 1,2,4"));
    uint8_t mask = 0;
    // "1,2,4" sets bits 0, 1 and 3, which makes a mask of 11. Repeated levels change nothing. An
    // empty part fails ToLevel, so an empty list is rejected and the mask has at least one bit set
    // after the loop.
    for (const QString& part : v[0].split(u',')) {
        int level = 0;
        if (!ToLevel(part, level))
            return Usage(QStringLiteral("'%1' is not a DPI level 1..8").arg(part));
        mask |= static_cast<uint8_t>(1u << (level - 1));
    }
    // Levels 7 and 8 may stay on when a profile has them on, but are not switched on.
    if (!DpiMaskAllowed(p.dpiOffOnFlag, mask))
        return Usage(
            QStringLiteral("DPI levels 7 and 8 cannot be switched on; dpi-enable takes levels 1..6"));
    // If the current level is left out, another one must become current. With mask 11 and level 3
    // current, the bit tested is 4, which is not set, so NextCurrentDpiLevel picks the replacement
    // from the new mask.
    const int current = p.CurrentDpiLevel();
    if (!(mask & (1u << current)))
        p.currentDPILevel = static_cast<uint8_t>(NextCurrentDpiLevel(mask, current));
    // Replaces the whole set, so levels not listed are switched off. It must come after
    // DpiMaskAllowed, which needs the old flags to tell levels that stay on from those being
    // switched on.
    p.dpiOffOnFlag = mask;
    return Changed(WriteGroup::Performance);
}

SettingChange SetDpiColor(ProfileRecord& p, const QStringList& v) {
    int level = 0;
    bool ok = false;
    // v[1] is parsed only when both arguments are present; otherwise ok stays false and the test
    // below rejects the command.
    const uint32_t rgb = v.size() == 2 ? v[1].toUInt(&ok, 16) : 0;
    // The length test turns away short forms such as FFF, which would parse as a number but give
    // the wrong channels.
    if (v.size() != 2 || !ToLevel(v[0], level) || !ok || v[1].size() != 6)
        return Usage(QStringLiteral("dpi-color needs a level 1..8 and a colour RRGGBB"));
    // Each cast keeps the low eight bits after the shift: FF8000 gives 255, 128 and 0.
    p.SetDpiColor(level - 1, RgbColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                      static_cast<uint8_t>(rgb)));
    return Changed(WriteGroup::Performance);
}

// Takes exact rates only and does not round. A wrong count, a text that is no number and an
// unlisted rate all reach the same usage line at the end.
SettingChange SetRate(ProfileRecord& p, const QStringList& v) {
    int hz = 0;
    if (v.size() == 1 && ToInt(v[0], hz)) {
        for (size_t index = 0; index < std::size(kRates); ++index) {
            if (kRates[index].hz == hz) {
                // The index and the name describe the same rate and must change together: 1000
                // stores index 3 and "1000HZ". The other two bytes are set to 0.
                p.m_pollingRate.value = {static_cast<uint8_t>(index), 0, 0};
                p.m_pollingRate.name = QLatin1String(kRates[index].name);
                return Changed(WriteGroup::Performance);
            }
        }
    }
    return Usage(QStringLiteral("rate takes 125, 250, 500, 1000, 2000, 4000 or 8000"));
}

// Both bounds are inclusive. The usage text is shown as given, so it has to name the same limits
// as min and max.
SettingChange SetNumberOption(ProfileRecord& p, const QStringList& v, int option, int min, int max,
                              WriteGroup group, const char* usage) {
    int value = 0;
    if (v.size() != 1 || !ToInt(v[0], value) || value < min || value > max)
        return Usage(QLatin1String(usage));
    p.SetOptionInt(option, value);
    return Changed(group);
}

SettingChange SetLift(ProfileRecord& p, const QStringList& v) {
    int value = 0;
    // The accepted values are a set and not a range, which is why this does not go through
    // SetNumberOption.
    if (v.size() != 1 || !ToInt(v[0], value) || (value != 1 && value != 2 && value != 7))
        return Usage(QStringLiteral("lift takes 1, 2 or 7"));
    p.SetOptionInt(kOptLiftDetectionHeight, value);
    return Changed(WriteGroup::Performance);
}

SettingChange SetSwitch(ProfileRecord& p, const QStringList& v, int option, WriteGroup group,
                        const char* name) {
    bool on = false;
    if (v.size() != 1 || !ToSwitch(v[0], on))
        return Usage(QStringLiteral("%1 takes on or off").arg(QLatin1String(name)));
    // Stored as 1 or 0; the profile view reads only "1" as on. The name parameter serves just the
    // error message.
    p.SetOptionInt(option, on ? 1 : 0);
    return Changed(group);
}

SettingChange SetButton(ProfileRecord& p, const QStringList& v, const TextTable& texts,
                        const MacroLibrary& library) {
    int number = 0;
    if (v.size() != 2 || !ToInt(v[0], number) || number < 1 || number > ProfileRecord::kButtons)
        return Usage(QStringLiteral("button needs a button 1..6 and a function"));
    // A function that cannot be parsed comes back with an error text, and its other fields are not
    // used then.
    const ButtonFunctionArg fn = ParseButtonFunction(v[1], texts, library);
    if (!fn.error.isEmpty())
        return Usage(fn.error);
    // The texts this assignment stores (launch path, label, macro name) must fit on their lines.
    const struct {
        QStringView what;
        QString text;
    } stored[] = {{u"the launch path", fn.url},
                  {u"the button label", fn.label},
                  {u"the macro name", fn.macro ? fn.macro->name : QString()}};
    // Stops at the first text that cannot be stored, before the profile is copied or changed. A
    // function without a macro contributes an empty macro name.
    for (const auto& t : stored) {
        const QString refusal = LineBreakRefusal(t.what, t.text);
        if (!refusal.isEmpty())
            return Refused(QStringLiteral("refused: ") + refusal);
    }
    // Whether a left click remains can be counted only after the assignment, so it is made on a
    // copy. If button 1 is the only left click and is given a macro, the count drops to 0 and p
    // keeps its old buttons.
    ProfileRecord trial = p;
    // Controls are numbered in a row from kFirstButtonControl, so button 1 is that control itself
    // and button 3 lies two further on.
    AssignButtonFunction(trial, kFirstButtonControl + number - 1, fn.label, fn.code, fn.macro, fn.url);
    if (CountLeftButtons(trial) == 0)
        return Refused(QStringLiteral("refused: button %1 is the only left click; give another button the "
                                      "left click first (set button N left)")
                           .arg(number));
    p = std::move(trial);
    return Changed(WriteGroup::Buttons);
}

} // namespace

// Names are compared whole and with case, so "dpi" does not catch "dpi-level". The group passed
// along with an option tells the caller what to send, so a new setting must name the group its
// option belongs to.
SettingChange ApplySetting(ProfileRecord& p, const QStringList& args, const SensorDpiTable& table,
                           const TextTable& texts, const MacroLibrary& library) {
    if (args.isEmpty())
        return Usage(QStringLiteral("set needs a setting and a value (see korvexctl set --help)"));
    const QString name = args[0];
    const QStringList v = args.mid(1);
    if (name == QLatin1String("dpi-level"))
        return SetDpiLevel(p, v);
    if (name == QLatin1String("dpi"))
        return SetDpi(p, v, table);
    if (name == QLatin1String("dpi-enable"))
        return SetDpiEnable(p, v);
    if (name == QLatin1String("dpi-color"))
        return SetDpiColor(p, v);
    if (name == QLatin1String("rate"))
        return SetRate(p, v);
    if (name == QLatin1String("lift"))
        return SetLift(p, v);
    // The limits are repeated in the usage text here and in SettingHelp, and all three have to
    // change together.
    if (name == QLatin1String("debounce"))
        return SetNumberOption(p, v, kOptKeyDebounce, 0, 30, WriteGroup::Performance,
                               "debounce takes 0..30 (ms)");
    if (name == QLatin1String("sleep"))
        return SetNumberOption(p, v, kOptPowerDownTime, 1, 8, WriteGroup::Power, "sleep takes 1..8");
    if (name == QLatin1String("angle-snap"))
        return SetSwitch(p, v, kOptAngleSnap, WriteGroup::SensorOptions, "angle-snap");
    if (name == QLatin1String("motion-sync"))
        return SetSwitch(p, v, kOptMotionSync, WriteGroup::SensorOptions, "motion-sync");
    if (name == QLatin1String("ripple"))
        return SetSwitch(p, v, kOptRippleControl, WriteGroup::SensorOptions, "ripple");
    if (name == QLatin1String("motion-wake"))
        return SetSwitch(p, v, kOptMotionWakeup, WriteGroup::Power, "motion-wake");
    if (name == QLatin1String("button"))
        return SetButton(p, v, texts, library);
    if (name == QLatin1String("lighting"))
        return SetLighting(p, v, texts);
    return Usage(QStringLiteral("unknown setting '%1' (see korvexctl set --help)").arg(name));
}

QString SettingHelp() {
    QString functions;
    // The function list comes from the catalogue, so a new plain function appears in the help
    // without an edit here.
    for (const FunctionEntry& e : FunctionCatalogue()) {
        const QString name = QLatin1String(e.shortName);
        // These entries need a value after their name, so the fixed text below describes them with
        // their syntax instead.
        if (name == QLatin1String("fire") || name == QLatin1String("macro") || name == QLatin1String("key") ||
            name == QLatin1String("launch") || name.startsWith(QLatin1String("dpi-lock:")))
            continue;
        functions += (functions.isEmpty() ? QString() : QStringLiteral(", ")) + name;
    }
    // arg puts the list in place of %1. Any further percent sign followed by a digit in this text
    // would also count as a placeholder.
    return QStringLiteral(
               "usage: korvexctl set SETTING VALUE...\n"
               "Changes the current profile, saves it and sends what changed to the mouse.\n\n"
               "  dpi-level N             make DPI level N (1..6) current\n"
               "  dpi LEVEL DPI           DPI of a level; LEVEL XDPIxYDPI on sensors with separate axes\n"
               "                          (the first step of the sensor not below the value)\n"
               "  dpi-enable LEVELS       levels that take part in the DPI cycle, e.g. 1,2,4 (1..6; levels "
               "7\n"
               "                          and 8 can stay on when a profile has them on, or be left out)\n"
               "  dpi-color LEVEL RRGGBB  indicator colour of a level\n"
               "  rate HZ                 125, 250, 500, 1000, 2000, 4000 or 8000\n"
               "  lift 1|2|7              lift-off distance\n"
               "  debounce MS             button debounce, 0..30 ms\n"
               "  angle-snap on|off, motion-sync on|off, ripple on|off\n"
               "  sleep 1..8              power-down time\n"
               "  motion-wake on|off      wake up on motion\n"
               "  button N FUNCTION       function of button N (1..6)\n"
               "  lighting EFFECT [speed 1..3] [brightness 1..4] [direction up|down]\n"
               "                          lighting effect 0..9 with its own speed, brightness, direction\n\n"
               "FUNCTION: %1,\n"
               "  dpi-lock:DPI (200..1200 in steps of 100), fire:P1,P2 (P1 5..255, P2 0..255),\n"
               "  key:Ctrl+Shift+A (modifiers Ctrl, Shift, Alt, Win and one key), launch:PATH,\n"
               "  macro:NAME (a macro of the library).\n"
               "One button must keep the left click.\n")
        .arg(functions);
}
