/*
 * Checks how an application state is turned into the property map offered on D-Bus, and how two
 * such maps are compared. The fixture builds a known state. One test compares its whole map with
 * expected values and types. The parameterised test takes a map, lets a case alter the state,
 * takes a second map and expects the difference to equal the case's list. The expected numbers
 * follow from the fixture, so changing a value there shifts many cases.
 */
#include "app/app_state.h"
#include "app/bus_state.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A linked cable mouse on profile 1 of three shown (2, 1, 4 in that order), DPI level 2 of 400/800/1600.
struct BusStateFixture {
    // The current profile is not set here: the tests rely on its default being index 0, the
    // profile filled in below.
    BusStateFixture() {
        state.status.link = ConnectionKind::Wired;
        state.linked = true;
        state.dpiTable.stepCount = 3;
        state.dpiTable.values[0] = 8; // in steps of 50 DPI
        state.dpiTable.values[1] = 16;
        state.dpiTable.values[2] = 32;
        state.settings.sensorId = 0x3311;
        AppConfig& config = state.settings.config;
        config.SetProfileShowCount(3);
        // The list holds 0-based profile indexes, so 1, 0, 3 shows P2, P1, P4. Entries from
        // position 3 on lie beyond the show count and stay hidden.
        config.SetProfileShowList(0, 1);
        config.SetProfileShowList(1, 0);
        config.SetProfileShowList(2, 3);
        config.SetProfileShowList(3, 2);
        config.SetProfileShowList(4, 4);
        for (int i = 0; i < 5; ++i)
            state.settings.profiles[size_t(i)].SetProfileName(QStringLiteral("P%1").arg(i + 1));
        ProfileRecord& profile = state.settings.profiles[0];
        // 0-based, so the property DpiLevel reads 2.
        profile.currentDPILevel = 1;
        // The second argument is an index into the DPI table, not a DPI value: level 1 takes entry
        // 1, and 16 * 50 gives 800.
        profile.SetDpiStepX(1, 1);
        // A rate code, not a frequency: 3 reads as 1000 and 6 as 8000.
        profile.m_pollingRate.value[0] = 3;
    }
    // Each fixture owns its state, so a case's change does not carry over into the next one.
    AppState state{DataFolder::At(QString())};
};

TEST(BusState, ShowsTheModelInTheInterfacesTypes) {
    BusStateFixture f;
    const QVariantMap properties = bus_state::Properties(f.state);
    EXPECT_EQ(properties.keys().size(), bus_state::PropertyNames().size());
    const QVariantMap expected{
        {"Connected", true},
        {"Connection", QStringLiteral("wired")},
        {"Linked", true},
        {"BatteryPercent", -1},
        {"Charging", false},
        {"CurrentProfile", 1u},
        {"ProfileNames", QStringList{"P2", "P1", "P4"}},
        {"DpiLevel", 2u},
        {"Dpi", 800u},
        {"ReportRate", 1000u},
        {"Sensor", QStringLiteral("0x3311")},
    };
    // Walks the expected map, so a new property needs a row there to have its value and type
    // checked.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // The type decides the D-Bus signature: a uint is "u", an int "i".
        EXPECT_EQ(properties.value(it.key()).metaType(), it.value().metaType());
        // QVariant compares an int and a uint by number, so this check alone would let a wrong
        // type through.
        EXPECT_EQ(properties.value(it.key()), it.value());
        // An unknown name yields an empty signature, so this also shows that the name is a
        // declared property.
        EXPECT_FALSE(bus_state::SignatureOf(it.key()).isEmpty());
    }
}

struct ChangeCase {
    const char* name;
    std::function<void(AppState&)> change;
    // The complete difference with the new values; a property that changes without being listed
    // fails the case.
    QVariantMap changed;
};

class BusStateChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(BusStateChangeTest, NamesExactlyThePropertiesThatChanged) {
    const ChangeCase& c = GetParam();
    BusStateFixture f;
    // Must be taken before the change runs, as it is the baseline for the comparison.
    const QVariantMap before = bus_state::Properties(f.state);
    c.change(f.state);
    EXPECT_EQ(bus_state::Changed(before, bus_state::Properties(f.state)), c.changed);
}

// Charge code 1 makes Charging true, while 2 (full) leaves it false.
void ReportBattery(AppState& s, int level, uint8_t charge = 0) {
    s.status.m_batteryReported = true;
    s.status.m_batteryLevel = level;
    s.status.m_chargeState = charge;
}

// Every case starts from the fixture's state. Profile 4 has only a name there, so switching to it
// shows its defaults: level 1, table entry 0 (8 * 50 = 400) and a rate of 125.
INSTANTIATE_TEST_SUITE_P(
    Cases, BusStateChangeTest,
    ::testing::Values(
        ChangeCase{"nothing", [](AppState&) {}, {}},
        ChangeCase{"the charging animation's phase is no property",
                   [](AppState& s) { s.status.m_batteryPhase = 50; },
                   {}},
        ChangeCase{"the first battery report",
                   [](AppState& s) { ReportBattery(s, 100); },
                   {{"BatteryPercent", 100}}},
        ChangeCase{"a battery report while charging",
                   [](AppState& s) { ReportBattery(s, 40, 1); },
                   {{"BatteryPercent", 40}, {"Charging", true}}},
        ChangeCase{"a full battery is not charging",
                   [](AppState& s) { ReportBattery(s, 100, 2); },
                   {{"BatteryPercent", 100}}},
        ChangeCase{"the receiver's mouse unlinked hides the battery it reported",
                   [](AppState& s) {
                       // Without a link the percentage reads -1 despite this report. It was -1
                       // before as well, so BatteryPercent is absent from the expected changes.
                       ReportBattery(s, 60);
                       s.status.link = ConnectionKind::Receiver;
                       s.linked = false;
                   },
                   {{"Connection", QStringLiteral("receiver")}, {"Linked", false}}},
        ChangeCase{"the mouse gone",
                   [](AppState& s) {
                       // An empty link means no connection at all, unlike the case above, where
                       // the receiver is still connected.
                       s.status.link.reset();
                       s.linked = false;
                   },
                   {{"Connected", false}, {"Connection", QString()}, {"Linked", false}}},
        ChangeCase{"Bluetooth LE",
                   [](AppState& s) { s.status.link = ConnectionKind::Ble; },
                   {{"Connection", QStringLiteral("ble")}}},
        ChangeCase{"another DPI level changes the DPI shown",
                   [](AppState& s) { s.settings.profiles[0].currentDPILevel = 0; },
                   {{"DpiLevel", 1u}, {"Dpi", 400u}}},
        ChangeCase{"another value of the current level",
                   [](AppState& s) { s.settings.profiles[0].SetDpiStepX(1, 2); },
                   {{"Dpi", 1600u}}},
        ChangeCase{"a value of another level is no property",
                   [](AppState& s) { s.settings.profiles[0].SetDpiStepX(4, 2); },
                   {}},
        ChangeCase{"another current profile shows its own settings",
                   [](AppState& s) { s.settings.currentProfile = 3; },
                   {{"CurrentProfile", 4u}, {"DpiLevel", 1u}, {"Dpi", 400u}, {"ReportRate", 125u}}},
        ChangeCase{"a current profile outside the five reads profile 1",
                   [](AppState& s) { s.settings.currentProfile = 7; },
                   {}},
        ChangeCase{"a hidden profile renamed is not shown",
                   [](AppState& s) { s.settings.profiles[2].SetProfileName(QStringLiteral("X")); },
                   {}},
        ChangeCase{"a shown profile renamed",
                   [](AppState& s) { s.settings.profiles[3].SetProfileName(QStringLiteral("Games")); },
                   {{"ProfileNames", QStringList{"P2", "P1", "Games"}}}},
        ChangeCase{"the show order",
                   [](AppState& s) {
                       // Swaps the first two positions; the third still holds index 3, so P4 stays
                       // last.
                       s.settings.config.SetProfileShowList(0, 0);
                       s.settings.config.SetProfileShowList(1, 1);
                   },
                   {{"ProfileNames", QStringList{"P1", "P2", "P4"}}}},
        ChangeCase{"the report rate",
                   [](AppState& s) { s.settings.profiles[0].m_pollingRate.value[0] = 6; },
                   {{"ReportRate", 8000u}}},
        ChangeCase{"another sensor",
                   [](AppState& s) { s.settings.sensorId = 0x0a1; },
                   {{"Sensor", QStringLiteral("0x00a1")}}}),
    CaseName());

// An empty earlier map makes each property count as new, so a first comparison reports the values
// in full.
TEST(BusState, APropertyNotSeenBeforeCountsAsChanged) {
    EXPECT_EQ(bus_state::Changed({}, {{"Dpi", 800u}}), (QVariantMap{{"Dpi", 800u}}));
    EXPECT_TRUE(bus_state::SignatureOf(QStringLiteral("Volume")).isEmpty());
}

} // namespace
