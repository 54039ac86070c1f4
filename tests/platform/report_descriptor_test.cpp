#include "mouse_descriptor.h"

#include "platform/report_descriptor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ReportDescriptor, MouseCollections) {
    const auto collections = ParseReportDescriptor(kMouseDescriptor);
    ASSERT_EQ(collections.size(), 3u);
    EXPECT_EQ(collections[0].usagePage, 0x0001);
    EXPECT_EQ(collections[0].usage, 0x0002);
    EXPECT_EQ(collections[0].inputReportLength, 7);
    EXPECT_EQ(collections[0].featureReportLength, 0);
    EXPECT_EQ(collections[1].usagePage, 0x000A);
    EXPECT_EQ(collections[1].inputReportLength, 0);
    EXPECT_EQ(collections[1].featureReportLength, 32);
    EXPECT_EQ(collections[1].reportIds, (std::vector<uint8_t>{5, 6}));
    EXPECT_EQ(collections[2].usagePage, 0xFF00);
    EXPECT_EQ(collections[2].inputReportLength, 32);
    EXPECT_EQ(collections[2].reportIds, (std::vector<uint8_t>{4}));
}

TEST(ReportDescriptor, ExtendedUsageAndPushPop) {
    const std::vector<uint8_t> descriptor = {
        0x05, 0x01, 0x0B, 0x01, 0x00, 0x0A, 0x00, // Usage 0x000A:0001 with its page in the high half
        0xA1, 0x01, 0x75, 0x08, 0xA4, 0x75, 0x10, 0x95, 0x01, 0x81, 0x02, 0xB4, 0x95, 0x02, 0x81, 0x02, 0xC0,
    };
    const auto collections = ParseReportDescriptor(descriptor);
    ASSERT_EQ(collections.size(), 1u);
    EXPECT_EQ(collections[0].usagePage, 0x000A);
    EXPECT_EQ(collections[0].usage, 0x0001);
    EXPECT_EQ(collections[0].inputReportLength, 5); // 16 + 2 x 8 bits, plus the id byte
}

TEST(ReportDescriptor, MalformedInputKeepsWhatWasComplete) {
    std::vector<uint8_t> truncated = kMouseDescriptor;
    truncated.resize(truncated.size() - 3); // cuts the last collection short
    EXPECT_EQ(ParseReportDescriptor(truncated).size(), 2u);

    const std::vector<uint8_t> cases[] = {
        {},
        {0xC0},                          // end without a collection
        {0x27},                          // 4-byte item without data
        {0xB4},                          // pop of an empty stack
        {0xFE, 0xFF},                    // long item running past the end
        std::vector<uint8_t>(100, 0xA4), // push overflow
        std::vector<uint8_t>(200, 0xA1), // collections nested too deep
    };
    for (const auto& descriptor : cases)
        EXPECT_TRUE(ParseReportDescriptor(descriptor).empty());

    // Huge report sizes saturate instead of overflowing.
    std::vector<uint8_t> huge = {0x06, 0x00, 0xFF, 0xA1, 0x01};
    for (int i = 0; i < 50; ++i)
        huge.insert(huge.end(), {0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02});
    huge.push_back(0xC0);
    const auto collections = ParseReportDescriptor(huge);
    ASSERT_EQ(collections.size(), 1u);
    EXPECT_EQ(collections[0].inputReportLength, 0xFFFF);
}

} // namespace
