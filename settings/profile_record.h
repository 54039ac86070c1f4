#pragma once

#include "settings/macro_record.h"

#include <QString>

#include <array>
#include <cstdint>

class TextTable;

// A colour with red in bits 0-7, green in 8-15 and blue in 16-23 (the Windows COLORREF layout).
using ColorRef = uint32_t;

constexpr ColorRef RgbColor(uint8_t r, uint8_t g, uint8_t b) {
    return ColorRef{r} | (ColorRef{g} << 8) | (ColorRef{b} << 16);
}
constexpr uint8_t RedOf(ColorRef c) {
    return static_cast<uint8_t>(c);
}
constexpr uint8_t GreenOf(ColorRef c) {
    return static_cast<uint8_t>(c >> 8);
}
constexpr uint8_t BlueOf(ColorRef c) {
    return static_cast<uint8_t>(c >> 16);
}

struct ProfileOption {
    QString key;
    QString value;
};

// Positions of the 23 named options of a profile.
enum OptionPos : int {
    kOptProfileName = 0,
    kOptGameFile0 = 1,
    kOptGameFile1 = 2,
    kOptGameFile2 = 3,
    kOptDoubleClickSpeed = 4,
    kOptPointerSpeed = 5,
    kOptAccelerationEnable = 6,
    kOptScrollWheelSpeed = 7,
    kOptScrollWheelPageEnable = 8,
    kOptTiltSpeed = 9,
    kOptSensitivityX = 10,
    kOptSensitivityY = 11,
    kOptXYSynchronous = 12,
    kOptXDpi = 13,
    kOptYDpi = 14,
    kOptMoveLightingOnOffMode = 15,
    kOptPowerDownTime = 16,
    kOptLiftDetectionHeight = 17,
    kOptKeyDebounce = 18,
    kOptMotionWakeup = 19,
    kOptAngleSnap = 20,
    kOptMotionSync = 21,
    kOptRippleControl = 22,
    kOptionCount = 23,
};

struct ButtonAssignment {
    QString name;                          // label shown for the button
    QString url;                           // program path of a launch code, else empty
    std::array<uint8_t, 3> functionCode{}; // byte 0 = function type
    int32_t macroKeyIndex = 0;             // library macro copied into the button
    MacroRecord macro;                     // the button's own copy
};

struct PollingRateSetting {
    QString name;                   // e.g. "1000HZ"
    std::array<uint8_t, 3> value{}; // byte 0 = rate index 0..6 (125 .. 8000 Hz)
};

struct LightingSetting {
    static constexpr int kEffects = 10;
    static constexpr int kColorSlots = 10;
    // The one effect with a direction (effects are numbered from 0, as the rows of the arrays below).
    static constexpr int kDirectionEffect = 1;

    uint8_t lighting1OffOn = 0;
    QString lighting1Name;
    std::array<uint8_t, 3> lighting1ModeValue{}; // byte 0 = current effect index 0..9
    std::array<uint8_t, kEffects> lighting1Speed{};
    std::array<uint8_t, kEffects> lighting1Brightness{};
    std::array<std::array<uint8_t, kColorSlots>, kEffects> lighting1ColorSelected{};
    std::array<std::array<ColorRef, kColorSlots>, kEffects> lighting1FixedColor{};
    std::array<uint8_t, kEffects> lighting1Direction{};

    uint8_t lighting2OffOn = 0;
    QString lighting2Name;
    std::array<uint8_t, 3> lighting2ModeValue{};
    uint8_t lighting2Speed = 0;
    uint8_t lighting2Brightness = 0;
    ColorRef lighting2FixedColor = 0;

    // The row of the per-effect arrays for the current effect. An index above 9 (hand-edited file or the
    // mouse) uses row 0 so the arrays are never read out of bounds.
    int EffectRow() const { return lighting1ModeValue[0] < kEffects ? lighting1ModeValue[0] : 0; }
};

// One profile of mouse settings.
struct ProfileRecord {
    static constexpr int kButtons = 6;
    static constexpr int kDpiLevels = 8;

    std::array<ProfileOption, kOptionCount> m_options;
    std::array<ButtonAssignment, kButtons> m_buttons;
    PollingRateSetting m_pollingRate;
    LightingSetting m_lighting;
    uint8_t dpiOffOnFlag = 0;
    std::array<uint16_t, kDpiLevels> xySettingX{};
    std::array<uint16_t, kDpiLevels> xySettingY{};
    uint8_t currentDPILevel = 0;
    std::array<ColorRef, kDpiLevels> dpiLevelIndication{};
    uint8_t angleSnapValue = 0;
    uint8_t liftDetectionValue = 0;

    // Options by position. A position outside 0..22 yields an empty text.
    QString OptionKey(int pos) const;
    QString OptionValue(int pos) const;
    // Decimal conversion of the value; a value that does not start with a number reads as 0.
    int OptionInt(int pos) const;
    // Stores a number with the option's rule: "1"/"0" for the boolean options, the number for the rest.
    void SetOptionInt(int pos, int value);
    void SetOptionText(int pos, const QString& value);

    QString ProfileName() const { return m_options[kOptProfileName].value; }
    void SetProfileName(const QString& name) { m_options[kOptProfileName].value = name; }

    // Button i for i = 0..5; nullptr above.
    ButtonAssignment* Button(int i);
    const ButtonAssignment* Button(int i) const;

    // DPI level accessors; a level outside 0..7 addresses level 0.
    static int LevelIndex(int level) { return level >= 0 && level < kDpiLevels ? level : 0; }
    uint16_t DpiStepX(int level) const { return xySettingX[LevelIndex(level)]; }
    uint16_t DpiStepY(int level) const { return xySettingY[LevelIndex(level)]; }
    void SetDpiStepX(int level, uint16_t step) { xySettingX[LevelIndex(level)] = step; }
    void SetDpiStepY(int level, uint16_t step) { xySettingY[LevelIndex(level)] = step; }
    ColorRef DpiColor(int level) const { return dpiLevelIndication[LevelIndex(level)]; }
    void SetDpiColor(int level, ColorRef c) { dpiLevelIndication[LevelIndex(level)] = c; }
    bool DpiLevelEnabled(int level) const { return (dpiOffOnFlag >> LevelIndex(level)) & 1; }
    void SetDpiLevelEnabled(int level, bool on);
    // The current level, 0 when the stored value is above 7.
    int CurrentDpiLevel() const { return LevelIndex(currentDPILevel); }
};

using ProfileSet = std::array<ProfileRecord, 5>;

// Factory values; the index chooses the default name (texts #85..#89, else "Profile<index + 1>").
void SetDefaults(ProfileRecord& profile, int index, const TextTable& texts, uint16_t sensorId);

// The per-sensor DPI defaults: enable mask, step indices (known sensors only), current level, colours,
// angle-snap and lift-off bytes.
void ApplySensorDpiDefaults(ProfileRecord& profile, uint16_t sensorId);

// The default option keys and values, position 0 first (the name's value is empty here).
const std::array<ProfileOption, kOptionCount>& DefaultOptions();
