/*
 * Checks how the program settings survive a trip through an ini file and what happens when that
 * file is missing, incomplete or malformed. A test either saves a ProgramSettings object or writes
 * raw lines with TextFileWriter, then loads the file into a fresh object and compares its values.
 * Load reports failure for a missing file or a missing header and leaves the defaults in place.
 * Every file lives in a temporary folder that is removed when the test ends.
 */
#include "settings/program_settings.h"
#include "settings/text_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ProgramSettingsTest, MissingFileKeepsDefaultsAndSaveReadsBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Program.ini"));
    ProgramSettings settings;
    // The object stays usable after a failed Load: the values checked next are the built-in
    // defaults.
    EXPECT_FALSE(settings.Load(path));
    EXPECT_EQ(settings.IntValue(ProgramSettings::kShowHiddenSections), 0);
    EXPECT_EQ(settings.IntValue(ProgramSettings::kAutoProfileSwitch), 1);
    // No stand-in addresses: the links and the support notice fall back to the manual.
    for (const auto key :
         {ProgramSettings::kSupportText, ProgramSettings::kProductPageUrl, ProgramSettings::kManualUrl})
        EXPECT_EQ(settings.Value(key), QString()) << key;

    // Both switches are set to the opposite of their defaults, so the second object can show these
    // values only by reading them from the file.
    settings.SetValue(ProgramSettings::kShowHiddenSections, QStringLiteral("1"));
    settings.SetValue(ProgramSettings::kSupportText, QStringLiteral("Ring 555-0100"));
    settings.SetValue(ProgramSettings::kAutoProfileSwitch, QStringLiteral("0"));
    ASSERT_TRUE(settings.Save(path));
    ProgramSettings again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ(again.IntValue(ProgramSettings::kShowHiddenSections), 1);
    EXPECT_EQ(again.IntValue(ProgramSettings::kAutoProfileSwitch), 0);
    EXPECT_EQ(again.Value(ProgramSettings::kSupportText), QStringLiteral("Ring 555-0100"));
}

TEST(ProgramSettingsTest, EntriesTheFileLacksKeepTheirDefaultsAndUnknownLinesAreIgnored) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Program.ini"));
    TextFileWriter writer;
    // The unknown key and the line with an empty key come before the valid entry, which shows that
    // neither one stops the reading or makes Load fail.
    writer.AddLines({QStringLiteral("[Setting]"), QStringLiteral("Unknown=3"), QStringLiteral("=x"),
                     QStringLiteral("ShowHiddenSections=1")});
    ASSERT_TRUE(writer.Commit(path));
    ProgramSettings settings;
    ASSERT_TRUE(settings.Load(path));
    EXPECT_EQ(settings.IntValue(ProgramSettings::kShowHiddenSections), 1);
    // Compared with a newly built object instead of a literal, so the test still holds if the
    // default is changed.
    EXPECT_EQ(settings.Value(ProgramSettings::kManualUrl),
              ProgramSettings().Value(ProgramSettings::kManualUrl));
}

TEST(ProgramSettingsTest, AValueWithALineBreakIsNotWrittenAsTwoLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Program.ini"));
    ProgramSettings settings;
    // Written as it stands, the text after the line break would form an entry of its own, and the
    // next Load would switch the hidden sections on. Save still succeeds; the break is gone from
    // the value that is read back.
    settings.SetValue(ProgramSettings::kSupportText, QStringLiteral("a\nShowHiddenSections=1"));
    ASSERT_TRUE(settings.Save(path));
    ProgramSettings again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ(again.IntValue(ProgramSettings::kShowHiddenSections), 0);
    EXPECT_FALSE(again.Value(ProgramSettings::kSupportText).contains(QLatin1Char('\n')));
}

TEST(ProgramSettingsTest, AFileWithoutTheHeaderIsNotRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Program.ini"));
    TextFileWriter writer;
    // The entry itself is valid and differs from the default. Without the "[Setting]" line before
    // it, Load returns false and the value stays 0.
    writer.AddLines({QStringLiteral("ShowHiddenSections=1")});
    ASSERT_TRUE(writer.Commit(path));
    ProgramSettings settings;
    EXPECT_FALSE(settings.Load(path));
    EXPECT_EQ(settings.IntValue(ProgramSettings::kShowHiddenSections), 0);
}

} // namespace

namespace {

TEST(ProgramSettingsTest, StandInAddressesOfTheReservedExampleDomainReadAsNotSet) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Program.ini"));
    TextFileWriter writer;
    writer.AddLines({QStringLiteral("[Setting]"), QStringLiteral("SupportText=support@korvex.example"),
                     QStringLiteral("ProductPageUrl=https://korvex.example/mouse"),
                     QStringLiteral("ManualUrl=https://docs.example.com/mouse")});
    ASSERT_TRUE(writer.Commit(path));
    ProgramSettings settings;
    // Such values do not make the file invalid. Load succeeds, and the first two entries read as
    // empty, just like entries that were never set.
    ASSERT_TRUE(settings.Load(path));
    EXPECT_EQ(settings.Value(ProgramSettings::kSupportText), QString());
    EXPECT_EQ(settings.Value(ProgramSettings::kProductPageUrl), QString());
    // Only the reserved top-level domain: a real host with "example" in its name is kept.
    EXPECT_EQ(settings.Value(ProgramSettings::kManualUrl), QStringLiteral("https://docs.example.com/mouse"));
}

} // namespace
