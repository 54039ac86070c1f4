/*
 * Checks the lookups that turn the mouse's report codes into indexes, names and ids, and the
 * parsing of its two reports. The rate cases run as a parameterized suite, one RateCase per test.
 * The status report tests build their replies with Status and spoil one part at a time, while the
 * state report test fills a report with numbered bytes and reads it back field by field.
 */
#include "device/commands/device_state_report.h"
#include "device/commands/report_tables.h"
#include "device/commands/status_report.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

struct RateCase {
    const char* name;
    uint8_t code;
    ConnectionKind kind;
    uint8_t rateClass;
    uint8_t index;
};

class RateIndexTest : public testing::TestWithParam<RateCase> {};

TEST_P(RateIndexTest, MapsCodeByClassAndConnection) {
    const RateCase& c = GetParam();
    EXPECT_EQ(RateIndexOfCode(c.code, c.kind, c.rateClass), c.index);
}

constexpr auto W = ConnectionKind::Wired;
constexpr auto R = ConnectionKind::Receiver;
constexpr auto B = ConnectionKind::Ble;

// The class caps the cable's rate: code 0x11 gives index 4 in classes 4 and 2, but 3 in class 1,
// which RateName calls 1000Hz. Through the receiver the same code with class 1 still gives 4.
// Codes 0x01, 0x02 and 0x08 run the other way, a larger code giving a lower index: 3, 2 and 0.
INSTANTIATE_TEST_SUITE_P(Codes, RateIndexTest,
                         testing::Values(
                             // the cable follows its class
                             RateCase{"wired class 8 code 0x08", 0x08, W, 8, 0},
                             RateCase{"wired class 8 code 0x01", 0x01, W, 8, 3},
                             RateCase{"wired class 8 code 0x12", 0x12, W, 8, 5},
                             RateCase{"wired class 8 code 0x14", 0x14, W, 8, 6},
                             RateCase{"wired class 4 code 0x11", 0x11, W, 4, 4},
                             RateCase{"wired class 4 code 0x12", 0x12, W, 4, 5},
                             RateCase{"wired class 2 code 0x11", 0x11, W, 2, 4},
                             RateCase{"wired class 2 code 0x01", 0x01, W, 2, 3},
                             RateCase{"wired class 1 code 0x11", 0x11, W, 1, 3},
                             RateCase{"wired class 1 code 0x01", 0x01, W, 1, 3},
                             RateCase{"wired class 1 code 0x02", 0x02, W, 1, 2},
                             RateCase{"wired class 0x30 code 0x11", 0x11, W, 0x30, 3},
                             // the receiver and BLE map as class 8 whatever the class
                             RateCase{"receiver class 1 code 0x11", 0x11, R, 1, 4},
                             RateCase{"receiver class 2 code 0x14", 0x14, R, 2, 6},
                             RateCase{"ble class 0x31 code 0x12", 0x12, B, 0x31, 5},
                             RateCase{"ble class 0x30 code 0x08", 0x08, B, 0x30, 0}),
                         CaseName());

TEST(RateNames, IndexZeroToSixHaveTheirNamesAndOthersNone) {
    const std::array<const char*, 7> expected{"125Hz",  "250Hz",  "500Hz", "1000Hz",
                                              "2000Hz", "4000Hz", "8000Hz"};
    for (uint8_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(RateName(i), QString::fromLatin1(expected[i]));
    EXPECT_TRUE(RateName(7).isEmpty());
}

TEST(RateClass, CableAndReceiverTakeOnlyKnownClassesBleIsLimitedOrFixed) {
    // The arguments are the reported class, the connection and the class held so far, which comes
    // back unchanged when the report is of no use.
    EXPECT_EQ(RateClassFromReport(4, W, 8), 4);
    EXPECT_EQ(RateClassFromReport(1, R, 8), 1);
    EXPECT_EQ(RateClassFromReport(3, W, 8), 8);    // unknown: unchanged
    EXPECT_EQ(RateClassFromReport(0x31, W, 2), 2); // BLE classes mean nothing on the cable
    EXPECT_EQ(RateClassFromReport(0x31, B, 1), 0x31);
    // The held class 1 plays no part on BLE, where a reported 8 becomes 0x30.
    EXPECT_EQ(RateClassFromReport(8, B, 1), 0x30);
}

TEST(SensorCodes, TableCodesGiveTheirIdsZeroAndUnknownGiveNone) {
    EXPECT_EQ(SensorIdOfCode(0x06), 0x0205);
    EXPECT_EQ(SensorIdOfCode(0x13), 0x0312);
    EXPECT_EQ(SensorIdOfCode(0x99), 0x3399);
    EXPECT_FALSE(SensorIdOfCode(0x00));
    EXPECT_FALSE(SensorIdOfCode(0x07));
    // Each entry must be found by its own code, so two entries sharing a code with different ids
    // would fail here.
    for (const SensorCodeEntry& e : kSensorCodeTable)
        EXPECT_EQ(SensorIdOfCode(e.code), e.sensorId);
}

TEST(EffectNames, ListedEffectsHaveTheirTextsOthersTheCommonOne) {
    EXPECT_EQ(EffectNameText(2), 101);
    EXPECT_EQ(EffectNameText(3), 102);
    EXPECT_EQ(EffectNameText(4), 103);
    EXPECT_EQ(EffectNameText(0), 109);
    EXPECT_EQ(EffectNameText(200), 109);
}

TEST(ReceiverRateButtons, ClassLimitsTheButtons) {
    // The count is one more than the highest index the class reaches in the cable cases above:
    // class 4 ends at index 5, so it has 6 buttons. Class 1 gets no count.
    EXPECT_EQ(ReceiverRateButtons(8), 7);
    EXPECT_EQ(ReceiverRateButtons(4), 6);
    EXPECT_EQ(ReceiverRateButtons(2), 5);
    EXPECT_FALSE(ReceiverRateButtons(1));
}

// Builds a 32-byte reply with the signature in bytes 1 to 4, the link at 5 and the flags at 8 and
// 9. The signature must have at least four characters, as four are read whatever its length.
std::vector<uint8_t> Status(const char* signature, uint8_t link, uint8_t a = 0, uint8_t b = 0) {
    std::vector<uint8_t> reply(32, 0);
    reply[0] = 0x05;
    for (int i = 0; i < 4; ++i)
        reply[size_t(1 + i)] = static_cast<uint8_t>(signature[i]);
    reply[5] = link;
    reply[8] = a;
    reply[9] = b;
    return reply;
}

TEST(StatusReportParse, SignatureDecidesEverything) {
    const auto ok = ParseStatusReport(Status("1010", 3, 0x12, 0x34));
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->linked);
    EXPECT_EQ(ok->firmwareFlagA, 0x12);
    EXPECT_EQ(ok->firmwareFlagB, 0x34);
    EXPECT_FALSE(ParseStatusReport(Status("1010", 0))->linked);

    EXPECT_FALSE(ParseStatusReport(Status("1011", 1)));
    EXPECT_FALSE(ParseStatusReport(Status("0101", 1)));
    // A right signature is not enough: the report id must be 5 as well.
    auto wrongId = Status("1010", 1);
    wrongId[0] = 6;
    EXPECT_FALSE(ParseStatusReport(wrongId));
    const auto full = Status("1010", 1);
    EXPECT_FALSE(ParseStatusReport(std::span(full).first(6))); // too short to hold the flags
}

TEST(DeviceStateReportLayout, FieldsSitAtTheirBytes) {
    InputReport bytes{};
    // Each value gives its position, so a field reading 0x44 came from byte 4 and a shifted field
    // shows at once.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(0x40 + i);
    const DeviceStateReport r = DeviceStateReport::FromBytes(bytes);
    EXPECT_EQ(r.reportId, 0x40);
    EXPECT_EQ(r.link, 0x41);
    EXPECT_EQ(r.dpiLevel, 0x42);
    EXPECT_EQ(r.rateCode, 0x43);
    EXPECT_EQ(r.battery, 0x44);
    EXPECT_EQ(r.chargeState, 0x45);
    EXPECT_EQ(r.effect, 0x46);
    EXPECT_EQ(r.launchKey, 0x47);
    EXPECT_EQ(r.maxRateClass, 0x48);
    EXPECT_EQ(r.sensorCode, 0x49);
    EXPECT_EQ(r.bodyColour, 0x4A);
    const InputReport back = r.Bytes();
    // Bytes 0 to 10 are compared, those with a named field. What follows them is left open.
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + 11, bytes.begin()));
}

} // namespace
