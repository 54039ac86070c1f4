/*
 * Checks how a HID report descriptor is split into top-level collections with their usage, report
 * lengths and report ids. The full mouse descriptor is tested first, then small hand-made
 * descriptors for single parsing rules, and last broken or extreme input. Lengths are in bytes and
 * include one byte for the report id, even where the descriptor declares no id.
 */
#include "mouse_descriptor.h"

#include "platform/report_descriptor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ReportDescriptor, MouseDescriptorGivesItsThreeCollections) {
    const auto collections = ParseReportDescriptor(kMouseDescriptor);
    ASSERT_EQ(collections.size(), 3u);
    EXPECT_EQ(collections[0].usagePage, 0x0001);
    EXPECT_EQ(collections[0].usage, 0x0002);
    EXPECT_EQ(collections[0].inputReportLength, 7);
    EXPECT_EQ(collections[0].featureReportLength, 0);
    EXPECT_EQ(collections[1].usagePage, 0x000A);
    EXPECT_EQ(collections[1].inputReportLength, 0);
    EXPECT_EQ(collections[1].featureReportLength, 32);
    // Both ids belong to one collection, which has a single feature length for them.
    EXPECT_EQ(collections[1].reportIds, (std::vector<uint8_t>{5, 6}));
    EXPECT_EQ(collections[2].usagePage, 0xFF00);
    EXPECT_EQ(collections[2].inputReportLength, 32);
    EXPECT_EQ(collections[2].reportIds, (std::vector<uint8_t>{4}));
}

// name becomes part of the test name, so it may hold only letters, digits and underscores.
// reportIds stays empty for a descriptor without Report ID items.
struct CollectionCase {
    const char* name;
    std::vector<uint8_t> descriptor;
    uint16_t usagePage;
    uint16_t usage;
    int inputReportLength;
    int featureReportLength;
    std::vector<uint8_t> reportIds;
};

// In the first case the push saves size 8, the next field takes 1 x 16 bits, and the pop brings
// size 8 back for 2 x 8 bits: 32 bits are 4 bytes, plus 1 gives 5. Without the restored size it
// would be 16 + 32 bits and a length of 7. In the last case 0x1F is 31 bytes, plus 1 gives 32.
const CollectionCase kCollectionCases[] = {
    {"ExtendedUsageAndPushPop",
     {
         0x05, 0x01, 0x0B, 0x01, 0x00, 0x0A, 0x00, // Usage 0x000A:0001 with its page in the high half
         0xA1, 0x01, 0x75, 0x08, 0xA4, 0x75, 0x10, 0x95, 0x01, 0x81, 0x02, 0xB4, 0x95, 0x02, 0x81, 0x02, 0xC0,
     },
     0x000A,
     0x0001,
     5, // 16 + 2 x 8 bits, plus the id byte
     0,
     {}},
    {"FirstOfSeveralUsagesNamesTheCollection",
     {
         0x05,
         0x01,
         0x09,
         0x02,
         0x09,
         0x06, // Usage Page 1, Usage 2 (mouse), Usage 6 (keyboard)
         0xA1,
         0x01,
         0x75,
         0x08,
         0x95,
         0x01,
         0x81,
         0x02,
         0xC0,
     },
     0x0001,
     0x0002,
     2,
     0,
     {}},
    {"DeclaredIdWithoutDataItemIsNotListed",
     {
         0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,       // vendor page, Usage 1, Collection
         0x85, 0x07,                                     // Report ID 7, used by nothing
         0x85, 0x06, 0x75, 0x08, 0x95, 0x1F, 0xB1, 0x02, // Report ID 6: Feature of 31 bytes
         0x85, 0x09, 0xC0,                               // Report ID 9 right before the end
     },
     0xFF00,
     0x0001,
     0,
     32,
     {6}},
};

class ReportDescriptorCollections : public ::testing::TestWithParam<CollectionCase> {};

TEST_P(ReportDescriptorCollections, NameLengthsAndIds) {
    const CollectionCase& c = GetParam();
    const auto collections = ParseReportDescriptor(c.descriptor);
    // Each case describes exactly one collection, and the checks below read index 0.
    ASSERT_EQ(collections.size(), 1u);
    EXPECT_EQ(collections[0].usagePage, c.usagePage);
    EXPECT_EQ(collections[0].usage, c.usage);
    EXPECT_EQ(collections[0].inputReportLength, c.inputReportLength);
    EXPECT_EQ(collections[0].featureReportLength, c.featureReportLength);
    EXPECT_EQ(collections[0].reportIds, c.reportIds);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportDescriptorCollections, ::testing::ValuesIn(kCollectionCases),
                         [](const ::testing::TestParamInfo<CollectionCase>& info) {
                             return info.param.name;
                         });

TEST(ReportDescriptor, MalformedInputKeepsWhatWasComplete) {
    // Cuts the last collection short.
    const std::vector<uint8_t> truncated(kMouseDescriptor.begin(), kMouseDescriptor.end() - 3);
    // A collection counts only once it is closed, so the two complete ones stay and the third is
    // dropped.
    EXPECT_EQ(ParseReportDescriptor(truncated).size(), 2u);

    // The low two bits of an item's first byte give its data size. 0xA4 has none, so 100 bytes are
    // 100 pushes, while 0xA1 takes one data byte, so 200 bytes are 100 nested collections.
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
    // Each round declares 0xFFFFFFFF fields of 0xFFFFFFFF bits. One such product still fits in 64
    // unsigned bits, but the sum of two does not, so both the multiplication and the running total
    // are put to the test.
    for (int i = 0; i < 50; ++i)
        huge.insert(huge.end(), {0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02});
    // Closes the collection; left open, it would not be reported at all.
    huge.push_back(0xC0);
    const auto collections = ParseReportDescriptor(huge);
    ASSERT_EQ(collections.size(), 1u);
    // The length stops at the largest 16-bit value instead of wrapping to a small one.
    EXPECT_EQ(collections[0].inputReportLength, 0xFFFF);
}

} // namespace
