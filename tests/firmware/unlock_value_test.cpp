/*
 * Runs a table of texts through ParseUnlockValue. Eight hexadecimal digits in either case, with
 * spaces around them allowed, give their number; a wrong length, a foreign character or zero gives
 * no value.
 */
#include "firmware/unlock_value.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace {

struct UnlockCase {
    const char* name;
    const char* text;
    // Empty when the text must be refused, which differs from a value of zero.
    std::optional<uint32_t> value;
};

class UnlockValueText : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(UnlockValueText, OnlyEightHexDigitsOtherThanZeroGiveAValue) {
    EXPECT_EQ(ParseUnlockValue(QString::fromLatin1(GetParam().text)), GetParam().value);
}

const UnlockCase kCases[] = {
    {"eight digits", "4B565831", 0x4B565831u},     {"lower case and spaces", " 4b565831 ", 0x4B565831u},
    {"empty means never", "", std::nullopt},       {"too short", "4B5658", std::nullopt},
    {"too long", "4B56583100", std::nullopt},      {"not hexadecimal", "4B56583G", std::nullopt},
    {"zero would lock", "00000000", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Cases, UnlockValueText, ::testing::ValuesIn(kCases), CaseName());

} // namespace
