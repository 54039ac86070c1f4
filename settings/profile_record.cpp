/*
 * Holds the factory values of a mouse profile and the bounded access to its options, buttons and
 * DPI levels. SetDefaults rebuilds a record from the tables below and the text table, then calls
 * ApplySensorDpiDefaults, which can also run alone to reset just the DPI levels, angle snap and
 * lift-off. The default options, the store rules and OptionPos share one order, so an option is
 * known by its position throughout. Colours are written as RGB in the tables and pass through
 * FromRgb before they reach a record.
 */
#include "settings/profile_record.h"

#include "settings/number_text.h"
#include "settings/text_table.h"

namespace {

// How an option stores a number.
enum class StoreRule { Number, NonZeroIsOne, PositiveIsOne };

// One rule per option, in OptionPos order. The two boolean rules differ for negative numbers only:
// -1 is stored as "1" at position 6 (NonZeroIsOne) but as "0" at position 15 (PositiveIsOne).
constexpr StoreRule kStoreRules[kOptionCount] = {
    StoreRule::Number,        StoreRule::Number,        StoreRule::Number,        StoreRule::Number,
    StoreRule::Number,        StoreRule::Number,        StoreRule::NonZeroIsOne,  StoreRule::Number,
    StoreRule::NonZeroIsOne,  StoreRule::Number,        StoreRule::Number,        StoreRule::Number,
    StoreRule::Number,        StoreRule::Number,        StoreRule::Number,        StoreRule::PositiveIsOne,
    StoreRule::Number,        StoreRule::Number,        StoreRule::Number,        StoreRule::PositiveIsOne,
    StoreRule::PositiveIsOne, StoreRule::PositiveIsOne, StoreRule::PositiveIsOne,
};

struct DefaultButton {
    // Number of the button's label in the TextTable.
    int textNumber;
    std::array<uint8_t, 3> code;
};

// Array order is button order, so entry 0 belongs to Button(0). Byte 0 is the function type: the
// first five share 0x10 and differ in byte 1, the sixth has type 0x40.
constexpr DefaultButton kDefaultButtons[ProfileRecord::kButtons] = {
    {20, {0x10, 0x01, 0x00}}, {21, {0x10, 0x02, 0x00}}, {22, {0x10, 0x04, 0x00}},
    {23, {0x10, 0x10, 0x00}}, {24, {0x10, 0x08, 0x00}}, {42, {0x40, 0x01, 0x00}},
};

// Effects whose colour slots are on by default, with the colours of those slots (RGB).
struct DefaultEffectColors {
    int effect; // the row of the effect in the lighting arrays (effects are numbered from 0)
    std::initializer_list<uint32_t> rgb;
};

// A colour's place in its list is its slot: effect 8 gets slots 0 and 1, and its other slots stay
// off. SetDefaults does not check the sizes, so an effect must stay below kEffects and a list must
// hold at most kColorSlots colours.
const DefaultEffectColors kDefaultEffectColors[] = {
    {2, {0xFF0000, 0x00FF00, 0x0000FF, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0xFFFFFF}},
    {3, {0xFF00FF}},
    {6, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFA00FA, 0xFFFFFF, 0xFA46FF}},
    {8, {0x00FF00, 0xFA006A}},
};

// Turns the tables' 0xRRGGBB into a ColorRef, where red is the lowest byte: 0xFA006A becomes
// 0x6A00FA.
constexpr ColorRef FromRgb(uint32_t rgb) {
    return RgbColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                    static_cast<uint8_t>(rgb));
}

constexpr uint32_t kDefaultDpiColors[ProfileRecord::kDpiLevels] = {
    0xFF0000, 0x0000FF, 0x00FF00, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF, 0xFFFFFF,
};

struct SensorDefaultSteps {
    std::initializer_list<uint16_t> ids;
    std::array<uint16_t, ProfileRecord::kDpiLevels> steps;
};

// The steps are indices into the sensor's SensorDpiTable, not DPI values. For 0x3395, level 1 is
// step 15, whose value 16 times 50 gives 800 DPI, and 519 is the last of its 520 steps.
const SensorDefaultSteps kSensorDefaultSteps[] = {
    {{0x3104}, {4, 15, 23, 31, 39, 41, 58, 50}},
    {{0x3809}, {3, 7, 15, 23, 31, 47, 59, 79}},
    {{0x3220}, {3, 7, 15, 23, 31, 63, 79, 79}},
    {{0x0205}, {3, 7, 15, 31, 63, 119, 119, 119}},
    {{0x3311}, {7, 15, 23, 31, 63, 119, 119, 119}},
    {{0x3325}, {3, 7, 15, 31, 63, 99, 99, 99}},
    {{0x3327}, {2, 6, 14, 30, 48, 58, 58, 58}},
    {{0x3212}, {3, 7, 11, 15, 23, 31, 47, 47}},
    {{0x3335}, {3, 7, 15, 31, 63, 159, 159, 159}},
    {{0x3360, 0x3389}, {3, 7, 15, 31, 49, 59, 59, 59}},
    {{0x3395, 0x8980}, {7, 15, 31, 63, 127, 519, 519, 519}},
    {{0x3950, 0x0070}, {7, 15, 31, 63, 127, 599, 599, 599}},
    {{0x8993}, {7, 15, 31, 63, 127, 1299, 1299, 1299}},
    {{0x0312}, {7, 15, 31, 63, 127, 399, 399, 399}},
    {{0x3399}, {7, 15, 31, 63, 99, 99, 99, 99}},
};

} // namespace

// The list is built on the first call and shared afterwards. Its order must match OptionPos, since
// records address their options by position.
const std::array<ProfileOption, kOptionCount>& DefaultOptions() {
    static const std::array<ProfileOption, kOptionCount> options = {{
        {"ProfileName", ""},
        {"GameFile0", ""},
        {"GameFile1", ""},
        {"GameFile2", ""},
        {"DoubleClickSpeed", "6"},
        {"PointerSpeed", "5"},
        {"AccelerationEnable", "1"},
        {"ScrollWheelSpeed", "2"},
        {"ScrollWheelPageEnable", "0"},
        {"TiltSpeed", "2"},
        {"Sensitivity_X", "4"},
        {"Sensitivity_Y", "4"},
        {"XYSynchronous", "1"},
        {"X_DPI", "1"},
        {"Y_DPI", "1"},
        {"MoveLightingOnOffMode", "0"},
        {"PowerDownTime", "1"},
        {"LiftDetectionHeight", "2"},
        {"KeyDebounce", "2"},
        {"MotionWakeup", "1"},
        {"AngleSnap", "0"},
        {"MotionSync", "1"},
        {"RippleControl", "0"},
    }};
    return options;
}

QString ProfileRecord::OptionKey(int pos) const {
    return pos >= 0 && pos < kOptionCount ? m_options[static_cast<size_t>(pos)].key : QString();
}

QString ProfileRecord::OptionValue(int pos) const {
    return pos >= 0 && pos < kOptionCount ? m_options[static_cast<size_t>(pos)].value : QString();
}

// A position out of range gives an empty text and so 0, which a caller cannot tell from a stored
// "0".
int ProfileRecord::OptionInt(int pos) const {
    return DecimalPrefix(OptionValue(pos));
}

void ProfileRecord::SetOptionInt(int pos, int value) {
    // Must come before the switch, as pos indexes kStoreRules directly.
    if (pos < 0 || pos >= kOptionCount)
        return;
    switch (kStoreRules[pos]) {
    case StoreRule::NonZeroIsOne:
        value = value != 0 ? 1 : 0;
        break;
    case StoreRule::PositiveIsOne:
        value = value > 0 ? 1 : 0;
        break;
    case StoreRule::Number:
        break;
    }
    m_options[static_cast<size_t>(pos)].value = QString::number(value);
}

// Stores the text as given, without the rules SetOptionInt applies; a position out of range is
// ignored.
void ProfileRecord::SetOptionText(int pos, const QString& value) {
    if (pos >= 0 && pos < kOptionCount)
        m_options[static_cast<size_t>(pos)].value = value;
}

ButtonAssignment* ProfileRecord::Button(int i) {
    return i >= 0 && i < kButtons ? &m_buttons[static_cast<size_t>(i)] : nullptr;
}

const ButtonAssignment* ProfileRecord::Button(int i) const {
    return i >= 0 && i < kButtons ? &m_buttons[static_cast<size_t>(i)] : nullptr;
}

// Sets or clears one bit of the mask: turning level 3 off in 0x3F clears 0x08 and leaves 0x37.
void ProfileRecord::SetDpiLevelEnabled(int level, bool on) {
    const uint8_t bit = static_cast<uint8_t>(1u << LevelIndex(level));
    dpiOffOnFlag = on ? (dpiOffOnFlag | bit) : (dpiOffOnFlag & ~bit);
}

void SetDefaults(ProfileRecord& profile, int index, const TextTable& texts, uint16_t sensorId) {
    profile.m_options = DefaultOptions();
    // The name in the default options is empty, so it is set after they are copied. Index 2 takes
    // text 87; index 7 has no text of its own and gives "Profile8".
    profile.m_options[kOptProfileName].value = index >= 0 && index <= 4
                                                   ? texts.Text(85 + index)
                                                   : QStringLiteral("Profile%1").arg(unsigned(index + 1));

    // One default-built macro is passed to all six buttons.
    const MacroRecord fresh;
    for (int i = 0; i < ProfileRecord::kButtons; ++i) {
        ButtonAssignment& button = profile.m_buttons[static_cast<size_t>(i)];
        button.name = texts.Text(kDefaultButtons[i].textNumber);
        button.functionCode = kDefaultButtons[i].code;
        button.url.clear();
        button.macroKeyIndex = 0;
        button.macro.CopyIntoButton(&fresh);
    }

    profile.m_pollingRate.name = QStringLiteral("1000HZ");
    // Byte 0 is the rate index, and 3 belongs to 1000 Hz, so the name and the value must change
    // together.
    profile.m_pollingRate.value = {0x03, 0x00, 0x00};

    LightingSetting& light = profile.m_lighting;
    light.lighting1OffOn = 1;
    light.lighting1Name = texts.Text(109);
    light.lighting1ModeValue = {0, 0, 0};
    light.lighting1Speed.fill(1);
    light.lighting1Brightness.fill(3);
    light.lighting1Direction.fill(0);
    light.lighting1Direction[LightingSetting::kDirectionEffect] = 1;
    // The record may hold earlier or half-read values, so all slots are cleared before the table
    // switches its own on; otherwise old colours would stay selected.
    for (auto& row : light.lighting1ColorSelected)
        row.fill(0);
    for (auto& row : light.lighting1FixedColor)
        row.fill(0);
    for (const DefaultEffectColors& effect : kDefaultEffectColors) {
        int slot = 0;
        for (uint32_t rgb : effect.rgb) {
            light.lighting1ColorSelected[static_cast<size_t>(effect.effect)][static_cast<size_t>(slot)] = 1;
            light.lighting1FixedColor[static_cast<size_t>(effect.effect)][static_cast<size_t>(slot)] =
                FromRgb(rgb);
            ++slot;
        }
    }
    light.lighting2OffOn = 0;
    light.lighting2Name = texts.Text(100);
    light.lighting2ModeValue = {1, 0, 0};
    light.lighting2Speed = 0;
    light.lighting2Brightness = 0;
    light.lighting2FixedColor = 0;

    ApplySensorDpiDefaults(profile, sensorId);
}

// An id that is not in the table leaves the steps alone: a new record keeps its zeros, a used one
// its old steps. The other fields are set whatever the sensor.
void ApplySensorDpiDefaults(ProfileRecord& profile, uint16_t sensorId) {
    // Bits 0 to 5: the first six levels are on, while 6 and 7 are off although they get steps and
    // colours too.
    profile.dpiOffOnFlag = 0x3F;
    for (const SensorDefaultSteps& entry : kSensorDefaultSteps) {
        for (uint16_t id : entry.ids) {
            if (id == sensorId) {
                profile.xySettingX = entry.steps;
                profile.xySettingY = entry.steps;
            }
        }
    }
    // Levels count from 0, so this is the second one, which the mask above has switched on.
    profile.currentDPILevel = 1;
    for (int i = 0; i < ProfileRecord::kDpiLevels; ++i)
        profile.dpiLevelIndication[static_cast<size_t>(i)] = FromRgb(kDefaultDpiColors[i]);
    profile.angleSnapValue = 0;
    profile.liftDetectionValue = 1;
}
