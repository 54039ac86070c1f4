/*
 * Checks how settings are loaded, repaired and saved, each test working in its own temporary data
 * folder. A test writes a config.ini line by line, lets a SettingsStore load it into the shared
 * model, and then compares both the model and the bytes on disk. Loading changes only memory; the
 * files change when SaveRepairs() or a save of the current profile index follows, so the order
 * load, check file, save, check file matters. Further tests exercise the config object alone and
 * the choice of the data folder from the environment.
 */
#include "settings/app_config.h"

#include "file_test_util.h"
#include "settings/data_folder.h"
#include "settings/file_backup.h"
#include "settings/profile_file.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"
#include "tests/support/case_name.h"

#include <QDir>

using namespace testfiles;

namespace {

// The store works on the fixture's model, so a test reads results from model even after a
// temporary Store() is gone.
class AppConfigTest : public TempFolder {
protected:
    // m_dir belongs to the base class and is therefore constructed before this initializer uses
    // its path.
    DataFolder folder = DataFolder::Below(m_dir.path());
    SettingsModel model;
    TextTable texts;

    QStringList DefaultLines() const {
        QStringList lines{"[Setting]"};
        const AppConfig defaults = AppConfig::Defaults(folder);
        for (int i = 0; i < AppConfig::kEntries; ++i)
            lines << defaults.Name(i) + "=" + defaults.Value(i);
        return lines;
    }
    void WriteConfig(const QStringList& lines) { WriteBytes(folder.ConfigFile("config.ini"), Utf16(lines)); }
    SettingsStore Store() { return SettingsStore(folder, model, texts); }
};

TEST_F(AppConfigTest, FirstRunWritesDefaultsAndFiveProfiles) {
    ASSERT_TRUE(folder.Create());
    // Text 85 becomes the name of profile 0, which the last checks read back from the model.
    texts.SetText(85, "Game");
    SettingsStore store = Store();
    // A missing file counts as a failed load; the model still receives defaults, and SaveRepairs()
    // later puts them on disk.
    EXPECT_FALSE(store.LoadAppConfig());
    EXPECT_FALSE(QFile::exists(folder.ConfigFile("config.ini"))) << "loading writes nothing";
    EXPECT_FALSE(QFile::exists(folder.DefaultProfilePath(0)));
    EXPECT_TRUE(store.SaveRepairs());

    const QStringList lines = ReadLines(folder.ConfigFile("config.ini"));
    // One header line plus 18 entries.
    ASSERT_EQ(lines.size(), 19);
    EXPECT_EQ(lines, DefaultLines());
    EXPECT_EQ(lines[1], "NeedPassword=1");
    // PreST holds the 16-bit complement of the sensor id: 0xFFFF - 0x3311 = 0xCCEE.
    EXPECT_EQ(lines[3], "PreST=0xCCEE");
    EXPECT_EQ(lines[13], "ProfileSlot0URL=" + folder.Root() + "config/default0.psf");
    for (int i = 0; i < 5; ++i) {
        ProfileRecord p;
        EXPECT_TRUE(ReadProfileFile(folder.DefaultProfilePath(i), p)) << i;
    }
    EXPECT_EQ(model.profiles[0].ProfileName(), "Game");
    EXPECT_EQ(model.sensorId, 0x3311);
    EXPECT_EQ(model.preSensorId, 0x3311);
}

// A sensor entry that differs from the one in PreST makes the load convert the profiles. Here
// PreST still stands for 0x3311 while Sensor says 0x3950.
TEST_F(AppConfigTest, SensorChangeConvertsAllProfilesOnce) {
    ASSERT_TRUE(folder.Create());
    // This load is only used to fill model.profiles with defaults.
    EXPECT_FALSE(Store().LoadAppConfig()) << "a new data folder has no settings file";
    // The 3 marks each profile as unconverted; conversion must replace it with 599 in all five
    // files, not just in current profile 2.
    for (ProfileRecord& p : model.profiles)
        p.xySettingX[5] = 3;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(WriteProfileFile(model.profiles[size_t(i)], folder.DefaultProfilePath(i)));
    QStringList lines = DefaultLines();
    lines[2] = "Sensor=0x3950";
    lines[6] = "CurrentProfile=2";
    WriteConfig(lines);

    SettingsModel fresh;
    SettingsStore store(folder, fresh, texts);
    EXPECT_TRUE(store.LoadAppConfig());
    EXPECT_EQ(fresh.sensorId, 0x3950);
    EXPECT_EQ(fresh.preSensorId, 0x3950);
    EXPECT_EQ(ReadLines(folder.ConfigFile("config.ini")), lines) << "converted only when saved";
    EXPECT_TRUE(store.SaveRepairs());
    const QStringList saved = ReadLines(folder.ConfigFile("config.ini"));
    // 0xFFFF - 0x3950 = 0xC6AF: the saved file now names the new sensor as the previous one, so
    // the next load sees no change.
    EXPECT_EQ(saved[3], "PreST=0xC6AF");
    EXPECT_EQ(saved[6], "CurrentProfile=2") << "the current profile stays";
    for (int i = 0; i < 5; ++i) {
        ProfileRecord p;
        ASSERT_TRUE(ReadProfileFile(folder.DefaultProfilePath(i), p));
        EXPECT_EQ(p.xySettingX[5], 599) << "sensor 3950 defaults in profile " << i;
    }
    EXPECT_FALSE(store.ConvertProfilesForSensor()) << "a second pass finds nothing to do";
}

struct BadConfig {
    const char* name;
    // Index into DefaultLines(), where 0 is the header.
    int line;
    const char* text; // replaces the line, or is appended when line is -1
};

class AppConfigFailureTest : public AppConfigTest, public ::testing::WithParamInterface<BadConfig> {};

// One malformed line rejects the whole file. The valid CurrentProfile=2 shows this: it falls back
// to 0 along with everything else, and the user's lines survive in the .bak file.
TEST_P(AppConfigFailureTest, ResetsItselfToDefaultsWhenSaved) {
    ASSERT_TRUE(folder.Create());
    QStringList lines = DefaultLines();
    lines[6] = "CurrentProfile=2";
    if (GetParam().line < 0)
        lines << GetParam().text;
    else
        lines[GetParam().line] = GetParam().text;
    WriteConfig(lines);
    SettingsStore store = Store();
    EXPECT_FALSE(store.LoadAppConfig()) << GetParam().name;
    EXPECT_EQ(model.config.CurrentProfile(), 0);
    EXPECT_EQ(ReadLines(folder.ConfigFile("config.ini")), lines) << "loading writes nothing";
    EXPECT_TRUE(store.SaveRepairs());
    EXPECT_EQ(ReadLines(folder.ConfigFile("config.ini")), DefaultLines());
    EXPECT_EQ(ReadLines(folder.ConfigFile("config.ini.bak")), lines);
}

// The default file has indexes 0 to 18, so the appended line is index 19, one entry more than the
// format has.
INSTANTIATE_TEST_SUITE_P(Cases, AppConfigFailureTest,
                         ::testing::Values(BadConfig{"nineteenth line", -1, "Extra=1"},
                                           BadConfig{"header", 0, "[Settings]"},
                                           BadConfig{"empty value", 3, "PreST="},
                                           BadConfig{"no name", 4, "=0x1"},
                                           BadConfig{"no equals", 5, "DataChange"}),
                         CaseName());

// Unreadable content is handled like a missing file: the load reports false and the save writes a
// full set of defaults.
TEST_F(AppConfigTest, UnreadableFileIsReplaced) {
    ASSERT_TRUE(folder.Create());
    WriteBytes(folder.ConfigFile("config.ini"), "\xFF\xFE[\x00S\x00");
    SettingsStore store = Store();
    EXPECT_FALSE(store.LoadAppConfig());
    EXPECT_TRUE(store.SaveRepairs());
    EXPECT_EQ(ReadLines(folder.ConfigFile("config.ini")), DefaultLines());
}

TEST_F(AppConfigTest, EntriesMissingAtTheEndTakeDefaults) {
    ASSERT_TRUE(folder.Create());
    // Keeps the header and the first six entries. A file that is merely short still loads, with
    // entries 6 to 17 taken from the defaults, unlike a file with a malformed line.
    QStringList lines = DefaultLines().mid(0, 7);
    lines[6] = "CurrentProfile=1";
    WriteConfig(lines);
    EXPECT_TRUE(Store().LoadAppConfig());
    EXPECT_EQ(model.config.CurrentProfile(), 1);
    EXPECT_EQ(model.config.ProfileSlotPath(4), folder.DefaultProfilePath(4));
    EXPECT_EQ(model.config.Name(17), "MouseColor");
}

// Each entry has its own text format: the sensor is padded with zeros, while PreST and the MAC id
// are padded with spaces, so their readers must accept blanks after 0x.
TEST_F(AppConfigTest, TypedAccessorsWriteTheirFormats) {
    AppConfig c = AppConfig::Defaults(folder);
    c.SetSensor(0x70);
    EXPECT_EQ(c.Value(AppConfig::kSensor), "0x0070");
    // The complement of 0xFFF0 is 0x000F, a single digit padded to four places.
    c.SetPreSensor(0xFFF0);
    EXPECT_EQ(c.Value(AppConfig::kPreST), "0x   F");
    EXPECT_EQ(c.PreSensor(), 0xFFF0);
    c.SetPreSensor(0x3950);
    EXPECT_EQ(c.Value(AppConfig::kPreST), "0xC6AF");
    c.SetMacId(0xAB);
    EXPECT_EQ(c.Value(AppConfig::kMacId), "0x  AB");
    EXPECT_EQ(c.MacId(), 0xABu);
    c.SetMouseColor(1);
    EXPECT_EQ(c.Value(AppConfig::kMouseColor), "0x01");
    c.SetProfileShowList(4, 2);
    // Entry 11 is show list position 4, so the list occupies entries 7 to 11.
    EXPECT_EQ(c.Value(11), "2");
    // Positions run from 0 to 4; outside them the getter answers -1.
    c.SetProfileShowList(5, 2);
    EXPECT_EQ(c.ProfileShowList(5), -1);
    // Entries run from 0 to 17; an index on either side gives an empty text.
    EXPECT_EQ(c.Name(18), "");
    EXPECT_EQ(c.Value(-1), "");
    EXPECT_EQ(c.ProfileSlotPath(5), "");
}

struct RepairCase {
    const char* name;
    int current;
    int count;
    std::array<int, 5> list;
    int wantCurrent;
    int wantCount;
    std::array<int, 5> wantList;
};

class AppConfigRepairTest : public ::testing::TestWithParam<RepairCase> {};

TEST_P(AppConfigRepairTest, GivesUsableProfileEntries) {
    const RepairCase& c = GetParam();
    // The folder only supplies path texts here; the repair works in memory.
    AppConfig config = AppConfig::Defaults(DataFolder::Below("/tmp"));
    config.SetCurrentProfile(c.current);
    config.SetProfileShowCount(c.count);
    for (int k = 0; k < 5; ++k)
        config.SetProfileShowList(k, c.list[size_t(k)]);
    // The repair must return true exactly when it had something to change, so the expected result
    // follows from comparing input and wanted values.
    const bool valid = c.current == c.wantCurrent && c.count == c.wantCount && c.list == c.wantList;
    EXPECT_EQ(config.RepairProfileEntries(), !valid) << c.name;
    EXPECT_EQ(config.CurrentProfile(), c.wantCurrent) << c.name;
    EXPECT_EQ(config.ProfileShowCount(), c.wantCount) << c.name;
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(config.ProfileShowList(k), c.wantList[size_t(k)]) << c.name << " position " << k;
}

// A current profile outside 0 to 4 becomes 0, and a count outside 1 to 5 becomes 3. A duplicate or
// invalid entry resets the whole list: {1, 9, 2, 3, 4} becomes {0, 1, 2, 3, 4}. A current profile
// beyond the shown part moves to the first shown one: with list {3, 1, 2, 0, 4} and count 1,
// profile 0 is hidden, so 3 is chosen.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppConfigRepairTest,
    ::testing::Values(RepairCase{"valid", 1, 3, {2, 1, 0, 3, 4}, 1, 3, {2, 1, 0, 3, 4}},
                      RepairCase{"current too big", 7, 3, {0, 1, 2, 3, 4}, 0, 3, {0, 1, 2, 3, 4}},
                      RepairCase{"current negative", -1, 5, {4, 3, 2, 1, 0}, 0, 5, {4, 3, 2, 1, 0}},
                      RepairCase{"count zero", 0, 0, {0, 1, 2, 3, 4}, 0, 3, {0, 1, 2, 3, 4}},
                      RepairCase{"count six", 0, 6, {0, 1, 2, 3, 4}, 0, 3, {0, 1, 2, 3, 4}},
                      RepairCase{"duplicate", 0, 2, {0, 0, 2, 3, 4}, 0, 2, {0, 1, 2, 3, 4}},
                      RepairCase{"out of range entry", 1, 2, {1, 9, 2, 3, 4}, 1, 2, {0, 1, 2, 3, 4}},
                      RepairCase{"hidden current", 4, 2, {0, 1, 2, 3, 4}, 0, 2, {0, 1, 2, 3, 4}},
                      RepairCase{"hidden current, list kept", 0, 1, {3, 1, 2, 0, 4}, 3, 1, {3, 1, 2, 0, 4}}),
    CaseName());

// config.ini edited by hand (Windows line ends, UTF-8, no byte order mark) reads with all its values;
// the first save writes it in the program's format and keeps the user's original beside it.
struct HandEditedConfig {
    const char* name;
    QByteArray (*bytes)(const QStringList& lines);
    // True when the first save must copy the original bytes to the backup.
    bool keptBeforeSave;
};

// Only the first case already has the program's encoding and mark, so it needs no backup. The
// third also lacks a final line end, and mid(2) in the last cuts off the two-byte mark.
const HandEditedConfig kHandEditedConfigs[] = {
    {"WindowsLineEnds", [](const QStringList& l) { return Utf16({l.join("\r\n") + "\r"}); }, false},
    {"Utf8", [](const QStringList& l) { return (l.join("\n") + "\n").toUtf8(); }, true},
    {"Utf8WindowsWithMark", [](const QStringList& l) { return "\xef\xbb\xbf" + (l.join("\r\n")).toUtf8(); },
     true},
    {"Utf16WithoutMark", [](const QStringList& l) { return Utf16(l).mid(2); }, true},
};

class HandEditedConfigTest : public AppConfigTest, public ::testing::WithParamInterface<HandEditedConfig> {};

TEST_P(HandEditedConfigTest, ReadsEveryValueAndKeepsTheOriginalWhenSaved) {
    ASSERT_TRUE(folder.Create());
    QStringList lines = DefaultLines();
    lines[6] = "CurrentProfile=3";
    // Profile 3 is shown only with a count above 3; with the default count it would be a hidden
    // current profile.
    lines[7] = "ProfileShowCount=5";
    const QByteArray bytes = GetParam().bytes(lines);
    const QString path = folder.ConfigFile("config.ini");
    WriteBytes(path, bytes);
    SettingsStore store = Store();
    EXPECT_TRUE(store.LoadAppConfig());
    EXPECT_EQ(model.config.CurrentProfile(), 3);
    EXPECT_EQ(model.config.ProfileShowCount(), 5);
    EXPECT_EQ(ReadBytes(path), bytes) << "loading writes nothing";
    // The same index as in the file, so the save changes the encoding but no entry.
    model.currentProfile = 3;
    EXPECT_TRUE(store.SaveCurrentProfileIndex());
    EXPECT_EQ(ReadLines(path), lines);
    EXPECT_EQ(ReadBytes(path), Utf16(lines)) << "written in the one format";
    // ReadBytes() gives an empty array for a missing file, so an empty result stands for no
    // backup.
    EXPECT_EQ(ReadBytes(BackupPath(path)), GetParam().keptBeforeSave ? bytes : QByteArray());
    // Only the first save keeps one.
    EXPECT_TRUE(store.SaveCurrentProfileIndex());
    EXPECT_FALSE(QFile::exists(BackupPath(path, 1)));
}

INSTANTIATE_TEST_SUITE_P(Cases, HandEditedConfigTest, ::testing::ValuesIn(kHandEditedConfigs), CaseName());

// Works on the environment of the whole test process and leaves the variable unset, which is also
// the state the last check needs.
TEST(DataFolder, FollowsXdgDataHome) {
    qputenv("XDG_DATA_HOME", "/some/where");
    EXPECT_EQ(DataFolder::FromEnvironment().Root(), "/some/where/GamingMouseData20260827A/");
    // An empty value counts as unset and gives the home folder default.
    qputenv("XDG_DATA_HOME", "");
    EXPECT_EQ(DataFolder::FromEnvironment().Root(),
              QDir::homePath() + "/.local/share/GamingMouseData20260827A/");
    // A relative value is ignored (XDG base-directory rules): files never follow the working folder.
    qputenv("XDG_DATA_HOME", "relative/share");
    EXPECT_EQ(DataFolder::FromEnvironment().Root(),
              QDir::homePath() + "/.local/share/GamingMouseData20260827A/");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataFolder::FromEnvironment().ConfigFile("config.ini"),
              QDir::homePath() + "/.local/share/GamingMouseData20260827A/config/config.ini");
}

} // namespace
