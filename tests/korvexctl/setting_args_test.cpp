/*
 * Feeds setting lines and button function arguments to their parsers and checks what ends up in a
 * profile record held in memory. The fixture builds texts, a default profile, a DPI table and a
 * macro library; its Set helper applies one line, and the tests then read the returned error, note
 * or write groups and the changed fields. The profile carries over from one Set call to the next
 * within a test, so several tests depend on the order of their lines. ParseButtonFunction is also
 * called directly, without a profile.
 */
#include "button_function_arg.h"
#include "setting_args.h"

#include "macros/macro_library.h"
#include "settings/profile_record.h"
#include "settings/sensor_dpi_table.h"
#include "settings/text_table.h"
#include "tests/support/case_name.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SettingArgs : public ::testing::Test {
protected:
    void SetUp() override {
        // Slot i holds the text "T" plus i, so an expected label such as T21 shows which slot was
        // read. This comes before SetDefaults, which is given the texts.
        for (int i = 0; i < TextTable::kSize; ++i)
            texts.SetText(i, QStringLiteral("T%1").arg(i));
        SetDefaults(profile, 0, texts, 0x3311);
        // The same 0x3311 goes to SetDefaults and to this table, so the profile's defaults and the
        // DPI steps belong together.
        BuildSensorDpiTable(0x3311, table);
        library.AddMacro(MacroLocation::None(), "burst");
    }

    // Splits at each space, so a value cannot itself contain one.
    SettingChange Set(const QString& line) {
        return ApplySetting(profile, line.split(u' '), table, texts, library);
    }

    TextTable texts;
    ProfileRecord profile;
    SensorDpiTable table;
    MacroLibrary library;
};

TEST_F(SettingArgs, EachSettingStoresWhatTheWindowStores) {
    EXPECT_EQ(Set("rate 500").groups, std::vector<WriteGroup>{WriteGroup::Performance});
    EXPECT_EQ(profile.m_pollingRate.value, (std::array<uint8_t, 3>{2, 0, 0}));
    EXPECT_EQ(profile.m_pollingRate.name, "500HZ");
    // Levels are typed from 1 and stored from 0, so level 2 is index 1. The single typed value
    // sets both axes.
    Set("dpi 2 1234");
    EXPECT_EQ(profile.xySettingX[1], 12); // 1300 DPI: the first step not below 1234
    EXPECT_EQ(profile.xySettingY[1], 12);
    Set("dpi-color 3 4080FF");
    EXPECT_EQ(profile.dpiLevelIndication[2], RgbColor(0x40, 0x80, 0xFF));
    EXPECT_EQ(Set("sleep 8").groups, std::vector<WriteGroup>{WriteGroup::Power});
    // Options are kept as text, so the number 8 is compared as a string and "on" is stored as "1".
    EXPECT_EQ(profile.OptionValue(kOptPowerDownTime), "8");
    EXPECT_EQ(Set("ripple on").groups, std::vector<WriteGroup>{WriteGroup::SensorOptions});
    EXPECT_EQ(profile.OptionValue(kOptRippleControl), "1");
    Set("lift 7");
    EXPECT_EQ(profile.OptionValue(kOptLiftDetectionHeight), "7");
    Set("debounce 30");
    EXPECT_EQ(profile.OptionValue(kOptKeyDebounce), "30");
}

TEST_F(SettingArgs, SwitchingOffTheCurrentLevelMovesItOnWithWrapAround) {
    profile.dpiOffOnFlag = 0b10101; // levels 1, 3 and 5
    // The current level counts from 0, so 2 is level 3. Enabling 1,5 switches it off and the next
    // level still on is 5, index 4.
    profile.currentDPILevel = 2;
    Set("dpi-enable 1,5");
    EXPECT_EQ(profile.currentDPILevel, 4);
    EXPECT_EQ(profile.dpiOffOnFlag, 0b10001);
    Set("dpi-enable 1,3");
    EXPECT_EQ(profile.currentDPILevel, 0); // level 5 off: wraps to level 1
    // The mask is now 0b101. A level that is off cannot be made current, so 5 is refused while 3
    // is accepted.
    EXPECT_FALSE(Set("dpi-level 5").error.isEmpty());
    EXPECT_TRUE(Set("dpi-level 3").error.isEmpty());
    EXPECT_EQ(profile.currentDPILevel, 2);
}

// Levels 7 and 8: never switched on or made current; a profile that has them on may keep them or
// switch them off.
struct UpperDpiLevelCase {
    const char* name;
    // Bit 0 is level 1, so 0b1000001 means that levels 1 and 7 are on; the current level, by
    // contrast, is an index from 0.
    uint8_t mask;
    int current;
    const char* line;
    bool accepted;
    uint8_t maskAfter;
    int currentAfter;
};

class UpperDpiLevels : public SettingArgs, public ::testing::WithParamInterface<UpperDpiLevelCase> {};

TEST_P(UpperDpiLevels, AreNotSwitchedOn) {
    const UpperDpiLevelCase& c = GetParam();
    profile.dpiOffOnFlag = c.mask;
    profile.currentDPILevel = uint8_t(c.current);
    EXPECT_EQ(Set(QString::fromUtf8(c.line)).error.isEmpty(), c.accepted);
    EXPECT_EQ(profile.dpiOffOnFlag, c.maskAfter);
    EXPECT_EQ(profile.currentDPILevel, c.currentAfter);
}

// Refused cases repeat the starting mask and level as the expected result. In the last case levels
// 1, 3 and 7 are on and level 3 is current; "dpi-enable 1,7" switches level 3 off, the search
// passes over level 7 although it is on, and wraps to index 0. With level 8 current and only level
// 2 kept, it wraps to index 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpperDpiLevels,
    ::testing::Values(
        UpperDpiLevelCase{"level 6 made current", 0b100001, 0, "dpi-level 6", true, 0b100001, 5},
        UpperDpiLevelCase{"level 7 not made current while on", 0b1000001, 0, "dpi-level 7", false, 0b1000001,
                          0},
        UpperDpiLevelCase{"level 6 switched on", 0b1, 0, "dpi-enable 1,6", true, 0b100001, 0},
        UpperDpiLevelCase{"level 7 not switched on", 0b1, 0, "dpi-enable 1,7", false, 0b1, 0},
        UpperDpiLevelCase{"level 8 not switched on beside level 7", 0b1000001, 0, "dpi-enable 1,7,8", false,
                          0b1000001, 0},
        UpperDpiLevelCase{"level 7 on stays on", 0b1000001, 0, "dpi-enable 1,2,7", true, 0b1000011, 0},
        UpperDpiLevelCase{"current level 8 switched off", 0b11000010, 7, "dpi-enable 2", true, 0b10, 1},
        UpperDpiLevelCase{"current level off skips level 7", 0b1000101, 2, "dpi-enable 1,7", true, 0b1000001,
                          0}),
    CaseName());

// The lines run one after another on the same profile, so a value stored by an earlier one would
// still show in the comparisons at the end. Some are near misses: 800x400 is refused because a
// level takes one value for both axes, and "dpi-enable 0,2" because levels start at 1.
TEST_F(SettingArgs, MalformedValuesChangeNothing) {
    const ProfileRecord before = profile;
    const char* bad[] = {"rate 300",       "lift 3",        "debounce 31",    "sleep 0",
                         "dpi 9 800",      "dpi 2 fast",    "dpi 2 800x400",  "dpi-color 1 red",
                         "angle-snap yes", "button 7 left", "button 1 bogus", "dpi-enable 0,2",
                         "nonsense 1",     "fire"};
    for (const char* line : bad) {
        EXPECT_FALSE(Set(line).error.isEmpty()) << line;
    }
    EXPECT_EQ(profile.m_pollingRate.value, before.m_pollingRate.value);
    EXPECT_EQ(profile.OptionValue(kOptLiftDetectionHeight), before.OptionValue(kOptLiftDetectionHeight));
    EXPECT_EQ(profile.xySettingX, before.xySettingX);
    EXPECT_EQ(profile.dpiOffOnFlag, before.dpiOffOnFlag);
}

TEST_F(SettingArgs, TheOnlyLeftClickIsNeverGivenAway) {
    const SettingChange change = Set("button 1 right");
    EXPECT_FALSE(change.error.isEmpty());
    // The line is well formed and only the profile's state forbids it, so it is an error but not a
    // usage error. Once button 4 also has the left click, the same line succeeds.
    EXPECT_FALSE(change.usageError);
    EXPECT_EQ(profile.m_buttons[0].functionCode, kLeftClickCode);
    EXPECT_TRUE(Set("button 4 left").error.isEmpty());
    EXPECT_EQ(Set("button 1 right").groups, std::vector<WriteGroup>{WriteGroup::Buttons});
    EXPECT_EQ(profile.m_buttons[0].functionCode, (FunctionCode{0x10, 0x02, 0x00}));
    EXPECT_EQ(profile.m_buttons[0].name, "T21");
}

TEST(ButtonFunctionArg, NamesBecomeCodesAndLabels) {
    TextTable texts;
    // Only the slots needed for labels are filled: "Fire" stands alone, "DPI Lock" gets "-800"
    // appended, and "Macro:" gets the macro's name.
    texts.SetText(26, "Fire");
    texts.SetText(36, "DPI Lock");
    texts.SetText(190, "Macro:");
    MacroLibrary library;
    library.AddMacro(MacroLocation::None(), "burst");
    QTemporaryDir dir;
    // The launch argument must name an existing file, so an empty one is created here. The label
    // is its file name, while url keeps the full path.
    const QString program = dir.filePath("tool");
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // In the key codes the second byte adds up the modifiers: Ctrl is 0x01 and Ctrl+Shift is 0x03,
    // so Shift adds 0x02. The third byte is the key, or 0 when only modifiers are given. Key names
    // match in any case, as "alt+f4" shows.
    const struct {
        QString arg;
        FunctionCode code;
        QString label;
    } cases[] = {
        {"key:Ctrl+Shift+A", {0x70, 0x03, 0x04}, "Ctrl+Shift+A"},
        {"key:alt+f4", {0x70, 0x04, 0x3D}, "Alt+F4"},
        {"key:Ctrl", {0x70, 0x01, 0x00}, "Ctrl"},
        {"fire:50,3", {0x30, 50, 3}, "Fire"},
        {"dpi-lock:800", {0x50, 0x07, 0x00}, "DPI Lock-800"},
        {"macro:burst", {0x90, 0x00, 0x00}, "Macro:burst"},
        {"launch:" + program, {0x60, 0x05, 0x00}, "tool"},
        {"mute", {0x80, 0xE2, 0x00}, ""},
    };
    for (const auto& c : cases) {
        const ButtonFunctionArg fn = ParseButtonFunction(c.arg, texts, library);
        EXPECT_TRUE(fn.error.isEmpty()) << qPrintable(c.arg) << ": " << qPrintable(fn.error);
        EXPECT_EQ(fn.code, c.code) << qPrintable(c.arg);
        EXPECT_EQ(fn.label, c.label) << qPrintable(c.arg);
    }
    EXPECT_EQ(ParseButtonFunction("launch:" + program, texts, library).url, program);
    EXPECT_NE(ParseButtonFunction("macro:burst", texts, library).macro, nullptr);

    // Unlike the dpi setting, which moves 1234 up to the next step, dpi-lock refuses 250 outright.
    // A key combination may hold just one key besides its modifiers, and fire needs both of its
    // numbers.
    for (const char* bad : {"fire:4,0", "fire:50", "key:Shift_L", "key:Ctrl+Q+A", "key:", "macro:none",
                            "launch:/no/such/file", "dpi-lock:250", "fire", "key"})
        EXPECT_FALSE(ParseButtonFunction(bad, texts, library).error.isEmpty()) << bad;
}

} // namespace

namespace {

// A value between steps or above the top one is accepted, so the note is how the user learns what
// was stored; 99999 ends at the highest step, 24000.
TEST_F(SettingArgs, DpiSaysWhichStepTheTypedValueBecame) {
    EXPECT_EQ(Set("dpi 2 1234").note, QStringLiteral("DPI level 2 is 1300 DPI"));
    EXPECT_EQ(Set("dpi 1 99999").note, QStringLiteral("DPI level 1 is 24000 DPI"));
}

struct LightingCase {
    const char* name;
    const char* line;
    bool usage;
    int effect;
    // Speed and brightness are the stored values, one below the typed ones: "speed 3 brightness 4"
    // is stored as 2 and 3. That is why a typed brightness of 0 is refused.
    int speed;
    int brightness;
    int direction;
};

class SetLightingTest : public SettingArgs, public ::testing::WithParamInterface<LightingCase> {};

TEST_P(SetLightingTest, StoresTheEffectAndItsOwnSettings) {
    const LightingCase& c = GetParam();
    // The sevens show that choosing an effect also clears the other two bytes. The speed of effect
    // 4 is set to 2 so that a write to the wrong effect's entry would be noticed.
    profile.m_lighting.lighting1ModeValue = {4, 7, 7};
    profile.m_lighting.lighting1Speed.fill(0);
    profile.m_lighting.lighting1Brightness.fill(0);
    profile.m_lighting.lighting1Direction.fill(0);
    profile.m_lighting.lighting1Speed[4] = 2;
    const ProfileRecord before = profile;
    const SettingChange change = Set(QString::fromUtf8(c.line));
    EXPECT_EQ(change.usageError, c.usage);
    // A bad option refuses the whole line: "lighting 2 speed 4" must not even store effect 2. The
    // remaining expected fields have no meaning here, hence the early return.
    if (c.usage) {
        EXPECT_EQ(profile.m_lighting.lighting1ModeValue, before.m_lighting.lighting1ModeValue);
        EXPECT_EQ(profile.m_lighting.lighting1Speed, before.m_lighting.lighting1Speed);
        EXPECT_EQ(profile.m_lighting.lighting1Brightness, before.m_lighting.lighting1Brightness);
        return;
    }
    EXPECT_EQ(change.groups, std::vector<WriteGroup>{WriteGroup::Performance});
    const size_t e = size_t(c.effect);
    EXPECT_EQ(profile.m_lighting.lighting1ModeValue, (std::array<uint8_t, 3>{uint8_t(c.effect), 0, 0}));
    EXPECT_EQ(profile.m_lighting.lighting1Speed[e], c.speed);
    EXPECT_EQ(profile.m_lighting.lighting1Brightness[e], c.brightness);
    EXPECT_EQ(profile.m_lighting.lighting1Direction[e], c.direction);
    // Another effect's settings stay as they were.
    EXPECT_EQ(profile.m_lighting.lighting1Speed[4], 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetLightingTest,
    ::testing::Values(LightingCase{"effect alone", "lighting 2", false, 2, 0, 0, 0},
                      LightingCase{"speed and brightness as shown", "lighting 3 speed 3 brightness 4", false,
                                   3, 2, 3, 0},
                      LightingCase{"direction up", "lighting 1 direction up", false, 1, 0, 0, 1},
                      LightingCase{"effect 0 is an effect", "lighting 0 speed 1", false, 0, 0, 0, 0},
                      LightingCase{"effect above 9", "lighting 10", true, 0, 0, 0, 0},
                      LightingCase{"speed above 3", "lighting 2 speed 4", true, 0, 0, 0, 0},
                      LightingCase{"brightness 0", "lighting 2 brightness 0", true, 0, 0, 0, 0},
                      LightingCase{"an option without its value", "lighting 2 speed", true, 0, 0, 0, 0},
                      LightingCase{"an unknown direction", "lighting 1 direction left", true, 0, 0, 0, 0}),
    CaseName());

// Effect 3 takes its name from slot 102, but effect 0 takes it from slot 109 and not from slot 99,
// so the slot is not simply the effect plus a fixed offset.
TEST_F(SettingArgs, LightingNamesTheEffectWithItsText) {
    Set("lighting 3");
    EXPECT_EQ(profile.m_lighting.lighting1Name, QStringLiteral("T102"));
    Set("lighting 0");
    EXPECT_EQ(profile.m_lighting.lighting1Name, QStringLiteral("T109"));
}

} // namespace
