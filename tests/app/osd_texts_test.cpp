/*
 * Checks the text and the horizontal positions of the on-screen display's lines. BuildOsdTexts
 * takes the level and polling rate from a profile and looks up the DPI value in a sensor table;
 * out-of-range input must still give a readable line. The position functions depend only on the
 * text length and, for the value line, on the font face.
 */
#include "app/osd_texts.h"

#include "settings/profile_record.h"
#include "settings/sensor_dpi_table.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// A table whose step i has the value i (DPI i x 50), with stepCount steps.
SensorDpiTable CountingTable(uint32_t stepCount) {
    SensorDpiTable table;
    table.stepCount = stepCount;
    for (uint32_t i = 0; i < stepCount; ++i)
        table.values[i] = static_cast<int32_t>(i);
    return table;
}

struct TextsCase {
    std::string name;
    // Zero-based, while the text counts from 1: 7 shows DPI-8, and 8 or more falls back to DPI-1.
    uint8_t level;      // stored currentDPILevel
    uint16_t stepX;     // X step of the level the texts should use
    uint8_t rateCode;   // byte 0 of the polling value
    uint32_t stepCount; // of the sensor table
    const char* levelText;
    const char* valueText;
    const char* rateText;
};

class OsdTextsTest : public ::testing::TestWithParam<TextsCase> {};

TEST_P(OsdTextsTest, BuildsTheThreeLines) {
    const TextsCase& c = GetParam();
    ProfileRecord profile;
    // Every level gets another X step and the Y steps differ from them, so a wrong level or axis shows.
    for (int level = 0; level < ProfileRecord::kDpiLevels; ++level) {
        profile.xySettingX[level] = static_cast<uint16_t>(100 + level);
        profile.xySettingY[level] = static_cast<uint16_t>(200 + level);
    }
    profile.currentDPILevel = c.level;
    // Has to follow the loop, which would overwrite it. LevelIndex maps a stored level of 8 or
    // more to slot 0, so the step lands where the texts are expected to read it.
    profile.xySettingX[ProfileRecord::LevelIndex(c.level)] = c.stepX;
    // The filler in bytes 1 and 2 would show if the rate text were taken from anything but byte 0.
    profile.m_pollingRate.value = {c.rateCode, 0x55, 0x66};

    const OsdTexts texts = BuildOsdTexts(profile, CountingTable(c.stepCount));
    EXPECT_EQ(texts.level, QString::fromUtf8(c.levelText));
    EXPECT_EQ(texts.value, QString::fromUtf8(c.valueText));
    EXPECT_EQ(texts.rate, QString::fromUtf8(c.rateText));
}

// The value is the step's table entry times 50: step 16 gives 800. Step 1000 in a table of 40
// steps is cut to step 39, which gives 1950, and a table with no steps gives 0 instead of reading
// an entry. Rate codes above 6 show the same text as 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, OsdTextsTest,
    ::testing::Values(
        TextsCase{"level index 1 with step value 16 at rate code 3", 1, 16, 3, 300, "DPI-2", "800", "1000Hz"},
        TextsCase{"first level", 0, 32, 0, 300, "DPI-1", "1600", "125Hz"},
        TextsCase{"last level", 7, 240, 1, 300, "DPI-8", "12000", "250Hz"},
        TextsCase{"level 8 counts as level 0", 8, 60, 2, 300, "DPI-1", "3000", "500Hz"},
        TextsCase{"level 9 counts as level 0", 9, 4, 4, 300, "DPI-1", "200", "2000Hz"},
        TextsCase{"level 255 counts as level 0", 255, 4, 5, 300, "DPI-1", "200", "4000Hz"},
        TextsCase{"rate code 6 is the fastest rate", 2, 20, 6, 300, "DPI-3", "1000", "8000Hz"},
        TextsCase{"rate code 9 shows 8000Hz", 2, 20, 9, 300, "DPI-3", "1000", "8000Hz"},
        TextsCase{"rate code 255 shows 8000Hz", 2, 20, 255, 300, "DPI-3", "1000", "8000Hz"},
        TextsCase{"step index past the table reads its last step", 3, 1000, 3, 40, "DPI-4", "1950", "1000Hz"},
        TextsCase{"step index past the largest table reads its last step", 3, 65535, 3,
                  SensorDpiTable::kMaxSteps, "DPI-4", "64950", "1000Hz"},
        TextsCase{"empty table shows 0", 3, 5, 3, 0, "DPI-4", "0", "1000Hz"}),
    CaseName());

struct ValueXCase {
    std::string name;
    bool songti;
    int length;
    int x;
};

class OsdValueXTest : public ::testing::TestWithParam<ValueXCase> {};

TEST_P(OsdValueXTest, PlacesTheValueLineByItsLength) {
    const ValueXCase& c = GetParam();
    EXPECT_EQ(OsdValueX(c.songti, c.length), c.x);
}

// Only lengths 4 and 5 have their own position, and it differs by face; other lengths start at 50.
// Six digits therefore start at 50 too, further right than five.
INSTANTIATE_TEST_SUITE_P(Cases, OsdValueXTest,
                         ::testing::Values(ValueXCase{"songti five digits", true, 5, 34},
                                           ValueXCase{"songti four digits", true, 4, 44},
                                           ValueXCase{"songti three digits", true, 3, 50},
                                           ValueXCase{"songti six digits", true, 6, 50},
                                           ValueXCase{"other face five digits", false, 5, 16},
                                           ValueXCase{"other face four digits", false, 4, 34},
                                           ValueXCase{"other face three digits", false, 3, 50},
                                           ValueXCase{"other face one digit", false, 1, 50}),
                         CaseName());

// Six characters is the length of "1000Hz", five that of "500Hz". Seven returns to 57, so the rule
// is an exact match and not a limit.
TEST(OsdRateX, SixCharactersStartFurtherLeft) {
    EXPECT_EQ(OsdRateX(6), 50);
    EXPECT_EQ(OsdRateX(5), 57);
    EXPECT_EQ(OsdRateX(7), 57);
}

// An empty face name counts as another face, so it gets the positions for those.
TEST(OsdFace, OnlyTheChineseUiFaceIsSongti) {
    EXPECT_TRUE(IsSongtiFace(QStringLiteral("宋体")));
    EXPECT_FALSE(IsSongtiFace(QStringLiteral("Tahoma")));
    EXPECT_FALSE(IsSongtiFace(QString()));
}

} // namespace
