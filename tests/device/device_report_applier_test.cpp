/*
 * Feeds hand-built state reports to a report applier that has no device stack behind it, and
 * checks what reaches the settings, the capabilities and the recorded window roles. The fixture
 * starts from a model that agrees with the default report, so a test edits one report field and
 * sees that field's effects alone. The applier works on the fixture's own objects and remembers
 * what it was last told, so the order of the Apply calls within a test matters.
 */
#include "device/discovery/device_report_applier.h"

#include "device_stack_fixture.h"
#include "settings/profile_record.h"
#include "settings/sensor_dpi_table.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"
#include "tests/doubles/state_report.h"

#include <gtest/gtest.h>

namespace {

using namespace devlayer_test;

constexpr uint16_t kStartSensor = 0x3311; // code 0x11
// The code is the low byte of the sensor id: a report with 0x95 has to end up as 0x3395 in the
// settings.
constexpr uint8_t kNewSensorCode = 0x95;
constexpr uint16_t kNewSensor = 0x3395;

// StackWindow is a base, so the window, saving and launcher doubles exist before the applier
// member is built on them.
class ApplierTest : public testing::Test, protected StackWindow {
protected:
    // The applier member is already built when this body runs; it sees what is filled in here
    // because it works on these same objects.
    ApplierTest() {
        // Filled before SetDefaults, which takes the table. The ten texts differ from each other,
        // so a wrongly chosen effect name fails the comparison.
        for (int n = 100; n < 110; ++n)
            texts.SetText(n, QStringLiteral("effect text %1").arg(n));
        // All three places hold the same sensor, so a report with code 0x11 counts as no change.
        settings.sensorId = kStartSensor;
        settings.preSensorId = kStartSensor;
        settings.config.SetSensor(kStartSensor);
        for (int i = 0; i < 5; ++i)
            SetDefaults(settings.profiles[size_t(i)], i, texts, kStartSensor);
        // Not profile 0, so that a test can tell the current profile from the fallback one.
        settings.currentProfile = 1;
        Profile().m_pollingRate.value = {3, 0, 0}; // 1000 Hz and effect 0, as the default report says
        Profile().m_lighting.lighting1ModeValue = {0, 0, 0};
        BuildSensorDpiTable(kStartSensor, dpiTable);
        // Launch keys count from one and buttons from zero: key 2 starts the program of Button(1),
        // key 6 that of Button(5).
        Profile().Button(1)->url = QStringLiteral("/usr/bin/second-button-tool");
        Profile().Button(5)->url = QStringLiteral("/opt/sixth tool");
    }

    // Needs currentProfile in range, which is why the out-of-range test reads settings.profiles[0]
    // directly.
    ProfileRecord& Profile() { return settings.profiles[size_t(settings.currentProfile)]; }

    // Passes on the applier's answer whether the model changed. A rate class change alone gives
    // false.
    bool Apply(const InputReport& bytes, ConnectionKind kind = ConnectionKind::Wired, uint8_t rateClass = 8,
               bool classChanged = false) {
        return applier.Apply(DeviceStateReport::FromBytes(bytes), kind, rateClass, classChanged);
    }

    TextTable texts;
    SettingsModel settings;
    SensorDpiTable dpiTable;
    DeviceCapabilities capabilities;
    DeviceStatus status;
    int primes = 0;
    // Declared last because it is built on the members above, and its callback counts in primes.
    DeviceReportApplier applier = BuildTestReportApplier({settings, dpiTable, texts, capabilities, status},
                                                         *this, [this] { ++primes; });
};

TEST_F(ApplierTest, ReportMatchingTheModelChangesNothing) {
    EXPECT_FALSE(Apply(StateReport([](DeviceStateReport&) {})));
    EXPECT_EQ(window.onScreenDisplays, 0);
    EXPECT_EQ(saving.saveRestarts, 0);
    EXPECT_EQ(primes, 0);
    EXPECT_TRUE(window.changes.empty());
}

TEST_F(ApplierTest, DpiLevelFollowsTheMouseOnlyWhenItDiffersFromTheLastReportedOne) {
    ASSERT_TRUE(Apply(StateReport([](auto& r) { r.dpiLevel = 4; })));
    // The level is taken over as reported, with no shift between report and model.
    EXPECT_EQ(Profile().currentDPILevel, 4);
    EXPECT_EQ(applier.LastReportedDpiLevel(), 4);
    EXPECT_EQ(saving.saveRestarts, 1);
    EXPECT_EQ(window.onScreenDisplays, 1);
    ASSERT_EQ(window.changes.size(), 1u);
    EXPECT_EQ(window.changes[0].groups, ModelGroups(ModelGroup::Dpi)) << "only the DPI views refresh";
    EXPECT_EQ(primes, 1);
    EXPECT_EQ(settings.profiles[0].currentDPILevel, 1) << "only the current profile follows";

    // The user picks another level in the program; the same report again does not override it.
    Profile().currentDPILevel = 0;
    // The reported 4 equals the last reported 4, so the 0 now in the model is not even compared
    // with it.
    EXPECT_FALSE(Apply(StateReport([](auto& r) { r.dpiLevel = 4; })));
    EXPECT_EQ(Profile().currentDPILevel, 0);
    EXPECT_EQ(primes, 1);
}

TEST_F(ApplierTest, ReportRateIsStoredWithItsNameByClassAndConnection) {
    // The 7 and 9 are there to show that storing a rate also clears the two values behind it.
    Profile().m_pollingRate.value = {3, 7, 9};
    ASSERT_TRUE(Apply(StateReport([](auto& r) { r.rateCode = 0x11; }), ConnectionKind::Wired, 2));
    EXPECT_EQ(Profile().m_pollingRate.value, (std::array<uint8_t, 3>{4, 0, 0}));
    EXPECT_EQ(Profile().m_pollingRate.name, QStringLiteral("2000Hz"));

    // Class 1 on the cable knows no 2000 Hz: the same code is its top index, 1000 Hz.
    ASSERT_TRUE(Apply(StateReport([](auto& r) { r.rateCode = 0x11; }), ConnectionKind::Wired, 1));
    // A change again, since the step before had stored 4; that is why Apply returns true although
    // the fixture began with 3.
    EXPECT_EQ(Profile().m_pollingRate.value[0], 3);
    EXPECT_EQ(Profile().m_pollingRate.name, QStringLiteral("1000Hz"));

    // Over the receiver the class does not matter.
    ASSERT_TRUE(Apply(StateReport([](auto& r) { r.rateCode = 0x14; }), ConnectionKind::Receiver, 1));
    EXPECT_EQ(Profile().m_pollingRate.name, QStringLiteral("8000Hz"));
}

TEST_F(ApplierTest, LightingEffectIsStoredWithItsName) {
    // Non-zero second and third values, to show that a new effect clears them.
    Profile().m_lighting.lighting1ModeValue = {0, 5, 6};
    ASSERT_TRUE(Apply(StateReport([](auto& r) { r.effect = 3; })));
    EXPECT_EQ(Profile().m_lighting.lighting1ModeValue, (std::array<uint8_t, 3>{3, 0, 0}));
    // The text number is not simply 100 plus the effect: effect 3 has text 102 and effect 7 has
    // text 109.
    EXPECT_EQ(Profile().m_lighting.lighting1Name, texts.Text(102));
    ASSERT_TRUE(Apply(StateReport([](auto& r) { r.effect = 7; })));
    EXPECT_EQ(Profile().m_lighting.lighting1Name, texts.Text(109));
    // An effect past the model's ten is kept as reported but never indexes past the arrays.
    ASSERT_TRUE(Apply(StateReport([](auto& r) { r.effect = 200; })));
    // EffectRow turns the out-of-range 200 into row 0, which is what keeps lookups inside the
    // arrays.
    EXPECT_EQ(Profile().m_lighting.EffectRow(), 0);
}

TEST_F(ApplierTest, LaunchKeyStartsTheButtonProgramOnceUntilReArmedByZero) {
    const auto key = [](uint8_t n) { return StateReport([n](auto& r) { r.launchKey = n; }); };
    // A key launches only when it differs from the last one of the same reader, so the second 2
    // does nothing.
    Apply(key(2));
    Apply(key(2));
    ASSERT_EQ(launcher.launched.size(), 1u);
    EXPECT_EQ(launcher.launched[0], QStringLiteral("/usr/bin/second-button-tool"));

    Apply(key(0));
    Apply(key(6));
    Apply(key(7)); // no seventh button: nothing to start
    Apply(key(2)); // another key in between re-arms 2 as well
    // One launch from before, then keys 6 and 2. Key 7 starts nothing but still replaces the last
    // key.
    ASSERT_EQ(launcher.launched.size(), 3u);
    EXPECT_EQ(launcher.launched[1], QStringLiteral("/opt/sixth tool"));
    EXPECT_EQ(launcher.launched[2], QStringLiteral("/usr/bin/second-button-tool"));

    // Each reader keeps its own last key.
    Apply(key(2), ConnectionKind::Receiver);
    // The cable's last key is 2 as well, but the receiver had not reported it yet, so this is a
    // fourth launch.
    EXPECT_EQ(launcher.launched.size(), 4u);
    EXPECT_EQ(window.onScreenDisplays, 0) << "a launch does not change the model";
}

TEST_F(ApplierTest, BodyColourIsSavedAndPicksThePicture) {
    Apply(StateReport([](auto& r) { r.bodyColour = 1; }));
    EXPECT_EQ(settings.mouseColor, 1);
    // The configuration keeps the colour as hex text with two digits, the settings as a number.
    EXPECT_EQ(settings.config.Value(AppConfig::kMouseColor), QStringLiteral("0x01"));
    EXPECT_EQ(saving.settingsSaves, 1);
    ASSERT_EQ(window.bodyPictures.size(), 1u);
    // Colour 1 sets only the second flag, colour 0 only the first, and any other value, such as 5
    // below, neither.
    EXPECT_EQ(window.bodyPictures[0], std::make_pair(false, true));
    EXPECT_EQ(window.Announced(ModelGroup::Status), 1);

    Apply(StateReport([](auto& r) { r.bodyColour = 1; }));
    EXPECT_EQ(saving.settingsSaves, 1);

    Apply(StateReport([](auto& r) { r.bodyColour = 0; }));
    EXPECT_EQ(window.bodyPictures.back(), std::make_pair(true, false));
    Apply(StateReport([](auto& r) { r.bodyColour = 5; }));
    EXPECT_EQ(window.bodyPictures.back(), std::make_pair(false, false));
    EXPECT_EQ(saving.saveRestarts, 0) << "the colour is saved at once, not later";
}

TEST_F(ApplierTest, NewKnownSensorConvertsAllProfilesOnce) {
    // The expected values come from a copy converted by hand, taken before the levels are
    // disturbed below.
    ProfileSet expected = settings.profiles;
    for (ProfileRecord& p : expected)
        ApplySensorDpiDefaults(p, kNewSensor);
    // Set after the copy, so expected does not carry the 5 and a profile left out of the
    // conversion would still hold it.
    for (ProfileRecord& p : settings.profiles)
        p.currentDPILevel = 5;

    Apply(StateReport([](auto& r) { r.sensorCode = kNewSensorCode; }));
    EXPECT_EQ(settings.sensorId, kNewSensor);
    EXPECT_EQ(settings.config.Value(AppConfig::kSensor), QStringLiteral("0x3395"));
    EXPECT_EQ(settings.config.PreSensor(), kNewSensor);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(settings.profiles[i].xySettingX, expected[i].xySettingX) << i;
        EXPECT_EQ(settings.profiles[i].currentDPILevel, expected[i].currentDPILevel) << i;
        EXPECT_EQ(settings.profiles[i].dpiLevelIndication, expected[i].dpiLevelIndication) << i;
    }
    // Five profiles are converted, but they are written with one save for all of them and one for
    // the settings.
    EXPECT_EQ(saving.settingsSaves, 1);
    EXPECT_EQ(saving.allProfileSaves, 1);
    SensorDpiTable rebuilt;
    BuildSensorDpiTable(kNewSensor, rebuilt);
    EXPECT_EQ(dpiTable.stepCount, rebuilt.stepCount);
    EXPECT_EQ(capabilities.sensorTable, 1u);
    EXPECT_EQ(window.Announced(ModelGroup::Capabilities), 1);
    EXPECT_EQ(window.Announced(ModelGroup::Dpi), 1);

    // The same sensor again resets nothing.
    for (ProfileRecord& p : settings.profiles)
        p.currentDPILevel = 6;
    Apply(StateReport([](auto& r) { r.sensorCode = kNewSensorCode; }));
    EXPECT_EQ(saving.allProfileSaves, 1);
    // A second conversion would have replaced the 6 with the sensor's default level.
    for (const ProfileRecord& p : settings.profiles)
        EXPECT_EQ(p.currentDPILevel, 6);
}

TEST_F(ApplierTest, NoSensorInformationOrUnlistedCodeConvertsNothing) {
    // Three reasons to convert nothing: 0x00 carries no sensor, 0x07 is not listed, and 0x11 is
    // the sensor already set.
    for (uint8_t code : {uint8_t{0x00}, uint8_t{0x07}, uint8_t{0x11}}) {
        Apply(StateReport([code](auto& r) { r.sensorCode = code; }));
        EXPECT_EQ(settings.sensorId, kStartSensor) << int(code);
    }
    EXPECT_EQ(saving.allProfileSaves, 0);
    EXPECT_EQ(capabilities.sensorTable, 0u);
    EXPECT_EQ(window.Announced(ModelGroup::Capabilities), 0);
}

TEST_F(ApplierTest, RateClassChangeIsAnnouncedEvenWithoutModelChange) {
    // False because the model stayed the same; the new class still has to reach the views through
    // the hub.
    EXPECT_FALSE(Apply(StateReport([](DeviceStateReport&) {}), ConnectionKind::Wired, 4, true));
    EXPECT_EQ(capabilities.rateCapability, 4);
    ASSERT_EQ(window.changes.size(), 1u);
    EXPECT_EQ(window.changes[0].groups, ModelGroups(ModelGroup::Capabilities));
    EXPECT_EQ(window.onScreenDisplays, 0);
}

TEST_F(ApplierTest, OutOfRangeCurrentProfileUsesProfileZero) {
    // Only profiles 0 to 4 are filled, so 9 selects none of them and the applier falls back to
    // profile 0.
    settings.currentProfile = 9;
    ASSERT_TRUE(Apply(StateReport([](auto& r) { r.dpiLevel = 3; })));
    EXPECT_EQ(settings.profiles[0].currentDPILevel, 3);
}

} // namespace
