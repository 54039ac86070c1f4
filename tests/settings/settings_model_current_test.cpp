#include "settings/settings_store.h"

#include <gtest/gtest.h>

namespace {

// Which profile a current index reads: its own, or profile 0 when the index is out of range.
struct CurrentIndexCase {
    int index;
    size_t reads;
};

TEST(SettingsModelCurrentTest, AnIndexOutsideTheFiveProfilesReadsProfileZero) {
    constexpr CurrentIndexCase kCases[] = {{0, 0}, {3, 3}, {4, 4}, {5, 0}, {-1, 0}, {99, 0}};
    for (const CurrentIndexCase& c : kCases) {
        SettingsModel settings;
        settings.currentProfile = c.index;
        EXPECT_EQ(&settings.Current(), &settings.profiles[c.reads]) << c.index;
        const SettingsModel& shown = settings;
        EXPECT_EQ(&shown.Current(), &settings.profiles[c.reads]) << c.index;
    }
}

} // namespace
