/*
 * Checks the conversions between a shared polling-rate index and the controls that show it. The
 * index runs from 0 for 125 Hz, doubling at each step, to 6 for 8000 Hz. Going out, it is limited
 * to what a dial or the mouse's capability can offer and turned into a radio bit; coming back, a
 * word of radio bits gives the index again. The functions keep no state, so each row stands alone.
 */
#include "app/polling_rate_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct DialCase {
    const char* name;
    unsigned dial;
    int shared;
    int expected;
};
class DialRateIndexTest : public ::testing::TestWithParam<DialCase> {};
TEST_P(DialRateIndexTest, LimitsTheSharedIndexToTheDialsTopRate) {
    EXPECT_EQ(DialRateIndex(GetParam().dial, GetParam().shared), GetParam().expected);
}
// The result is the smaller of the shared index and the dial's top index. The 2000 Hz dial tops
// out at 4, so a shared 5 shows as 4, while lower values pass unchanged; the 250 Hz dial tops out
// at 1, so 3 becomes 1.
INSTANTIATE_TEST_SUITE_P(Dials, DialRateIndexTest,
                         ::testing::Values(DialCase{"dial250_takes_any_nonzero_as_250", kRateDial250, 3, 1},
                                           DialCase{"dial250_keeps_125", kRateDial250, 0, 0},
                                           DialCase{"dial1000_clips_8000", kRateDial1000, 6, 3},
                                           DialCase{"dial1000_keeps_500", kRateDial1000, 2, 2},
                                           DialCase{"dial2000_clips_4000", kRateDial2000, 5, 4},
                                           DialCase{"dial4000_keeps_4000", kRateDial4000, 5, 5},
                                           DialCase{"dial4000_clips_8000", kRateDial4000, 6, 5},
                                           DialCase{"dial8000_keeps_8000", kRateDial8000, 6, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RadioBitsCase {
    const char* name;
    int capability;
    int index;
    uint32_t bits;
};
class RateRadioBitsTest : public ::testing::TestWithParam<RadioBitsCase> {};
TEST_P(RateRadioBitsTest, SetsTheRadioOfTheCapability) {
    EXPECT_EQ(RateRadioBits(GetParam().capability, GetParam().index), GetParam().bits);
}
// A text radio is bit number index, after the limit: capability 4 cuts index 6 to 5, which gives
// 0x20. Capabilities 48 and 49 know only index 0 or 1. Capability 1 and unlisted values use the
// picture radios, which start at bit 16 and stop at index 3, so index 5 gives 0x80000.
INSTANTIATE_TEST_SUITE_P(Capabilities, RateRadioBitsTest,
                         ::testing::Values(RadioBitsCase{"cap8_8000", 8, 6, 0x40},
                                           RadioBitsCase{"cap4_125", 4, 0, 0x1},
                                           RadioBitsCase{"cap4_8000_gives_4000", 4, 6, 0x20},
                                           RadioBitsCase{"cap2_8000_gives_2000", 2, 6, 0x10},
                                           RadioBitsCase{"cap2_1000", 2, 3, 0x8},
                                           RadioBitsCase{"cap48_nonzero", 48, 3, 0x2},
                                           RadioBitsCase{"cap49_zero", 49, 0, 0x1},
                                           RadioBitsCase{"cap1_500_picture", 1, 2, 0x40000},
                                           RadioBitsCase{"cap1_above_1000_picture", 1, 5, 0x80000},
                                           RadioBitsCase{"unlisted_is_picture", 77, 0, 0x10000}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RadioWordCase {
    const char* name;
    bool picture;
    uint32_t word;
    int index;
};
class RadioWordIndexTest : public ::testing::TestWithParam<RadioWordCase> {};
TEST_P(RadioWordIndexTest, MapsTheRadioBitsToAnIndex) {
    const RadioWordCase& c = GetParam();
    // The two sets of radios use different bits, so the caller must know which set a word came
    // from.
    EXPECT_EQ(c.picture ? IndexOfPictureRadios(c.word) : IndexOfTextRadios(c.word), c.index);
}
// Words without a known bit still give an index: 3 for pictures, since 0x1 is a text bit, and 6
// for text, where 0x40 is the top radio.
INSTANTIATE_TEST_SUITE_P(Words, RadioWordIndexTest,
                         ::testing::Values(RadioWordCase{"picture_250", true, 0x20000, 1},
                                           RadioWordCase{"picture_500", true, 0x40000, 2},
                                           RadioWordCase{"picture_1000", true, 0x80000, 3},
                                           RadioWordCase{"picture_none_is_1000", true, 0x1, 3},
                                           RadioWordCase{"text_125", false, 0x1, 0},
                                           RadioWordCase{"text_1000", false, 0x8, 3},
                                           RadioWordCase{"text_4000", false, 0x20, 5},
                                           RadioWordCase{"text_other_is_8000", false, 0x40, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// One button per rate from 125 Hz up, so the top index is the count minus one: 7 buttons reach
// index 6, 8000 Hz, and 4 reach index 3, 1000 Hz.
TEST(RateButtonsTest, TheReceiversButtonCountNamesItsTopRate) {
    EXPECT_EQ(CapabilityOfRateButtons(7), kRateCapability8000);
    EXPECT_EQ(CapabilityOfRateButtons(6), kRateCapability4000);
    EXPECT_EQ(CapabilityOfRateButtons(5), kRateCapability2000);
    EXPECT_EQ(CapabilityOfRateButtons(4), kRateCapability1000);
}

} // namespace
