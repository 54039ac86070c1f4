/*
 * Follows a language from its choice to its display: a selector file or the locale names the
 * language, its text file fills a numbered table, and text 0 of that table decides the font. The
 * parts are tested alone with lines held in memory, then together through files in a temporary
 * folder. The last tests read the shipped language files and check that they are complete and free
 * of duplicates.
 */
#include "settings/language.h"

#include "file_test_util.h"
#include "settings/data_folder.h"
#include "settings/text_table.h"
#include "tests/support/case_name.h"

#include <QDir>

#include <set>

using namespace testfiles;

namespace {

struct SelectorCase {
    const char* name;
    QStringList lines; // empty: no selector file
    const char* file;
};

class LanguageSelectorTest : public ::testing::TestWithParam<SelectorCase> {};

TEST_P(LanguageSelectorTest, ChoosesTheFile) {
    const SelectorCase& c = GetParam();
    TextFileReader reader(Utf16(c.lines));
    // An empty list stands for a missing selector file, which the function is told by a null
    // reader.
    EXPECT_EQ(SelectLanguageFile(c.lines.isEmpty() ? nullptr : &reader), c.file) << c.name;
}

// The start of the candidate decides, and case counts: EN_US matches EN, while en falls back to
// Lan.txt. "RU=" has nothing after its equals sign, so the line itself is the candidate and begins
// with RU. "=RU" is also taken whole, but begins with the equals sign and matches nothing. A lone
// first line can match too, as RUSSIAN does.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageSelectorTest,
    ::testing::Values(SelectorCase{"EN", {"[ChangeLanguage]", "Language=EN"}, "Lan_En.txt"},
                      SelectorCase{"EN_US", {"[ChangeLanguage]", "Language=EN_US"}, "Lan_En.txt"},
                      SelectorCase{"lower case", {"[ChangeLanguage]", "Language=en"}, "Lan.txt"},
                      SelectorCase{"RU", {"[ChangeLanguage]", "Lang=RU"}, "Lan_Ru.txt"},
                      SelectorCase{"RU in a first line", {"RUSSIAN"}, "Lan_Ru.txt"},
                      SelectorCase{"EN in a first line", {"EN=x"}, "Lan_En.txt"},
                      // Without a usable "=", the whole second line is the candidate.
                      SelectorCase{"second line without equals", {"[ChangeLanguage]", "EN"}, "Lan_En.txt"},
                      SelectorCase{"equals at the start", {"[ChangeLanguage]", "=RU"}, "Lan.txt"},
                      SelectorCase{"nothing after equals", {"[ChangeLanguage]", "RU="}, "Lan_Ru.txt"},
                      SelectorCase{"header only", {"[ChangeLanguage]"}, "Lan.txt"},
                      SelectorCase{"one character", {"[ChangeLanguage]", "L=E"}, "Lan.txt"},
                      SelectorCase{"no selector", {}, "Lan.txt"}),
    CaseName());

TEST(LanguageFile, LaterLinesReplaceAndOutOfRangeNumbersAreIgnored) {
    TextTable texts;
    // Text numbers run from 0 to 499, so 500 and -1 are skipped without ending the read. A leading
    // blank and a plus sign are accepted, and the second line for number 1 wins.
    TextFileReader reader(Utf16({"[Setting]", "1=Open", "500=x", "-1=y", " +2=Exit", "1=Show", "499=Last"}));
    ASSERT_TRUE(ReadLanguageFile(reader, texts));
    EXPECT_EQ(texts.Text(1), "Show");
    EXPECT_EQ(texts.Text(2), "Exit");
    EXPECT_EQ(texts.Text(499), "Last");
    EXPECT_EQ(texts.Text(0), "");
}

TEST(LanguageFile, BadLineStopsKeepingWhatWasRead) {
    TextTable texts;
    // "7=" has no text and ends the read there: text 1 stays, and the line for 8 is not reached.
    TextFileReader reader(Utf16({"[Setting]", "1=Open", "7=", "8=Never"}));
    EXPECT_FALSE(ReadLanguageFile(reader, texts));
    EXPECT_EQ(texts.Text(1), "Open");
    EXPECT_EQ(texts.Text(8), "");
    // The header must match exactly; with one letter too many, no line is taken.
    TextFileReader noHeader(Utf16({"[Settings]", "9=x"}));
    EXPECT_FALSE(ReadLanguageFile(noHeader, texts));
    EXPECT_EQ(texts.Text(9), "");
}

struct FontCase {
    const char* name;
    const char* language;
    double scale;
    UiFont font;
};

class LanguageFontTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(LanguageFontTest, FollowsTextZeroAndScale) {
    TextTable texts;
    // Text 0 is the language's own name, and it alone tells the font choice which language is
    // loaded.
    texts.SetText(0, QString::fromUtf8(GetParam().language));
    EXPECT_EQ(FontForLanguage(texts, GetParam().scale), GetParam().font);
}

// The size is a base times the scale: 12 for Chinese, so 18 at 1.5, and 16 for the others, so 24
// at 1.5 and 32 at 2.0. An empty language name is treated like the others.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageFontTest,
    ::testing::Values(FontCase{"Chinese at 100 percent", "中文", 1.0, {"宋体", 12, 134}},
                      FontCase{"Chinese at 150 percent", "中文", 1.5, {"宋体", 18, 134}},
                      FontCase{"English at 150 percent", "English", 1.5, {"Tahoma", 24, 1}},
                      FontCase{"Russian at 200 percent", "Русский", 2.0, {"Tahoma", 32, 1}},
                      FontCase{"no language at 100 percent", "", 1.0, {"Tahoma", 16, 1}}),
    CaseName());

class ChangeLanguageTest : public TempFolder {
protected:
    void SetUp() override { ASSERT_TRUE(folder.Create()); }
    // Replaces a file of the same name, which lets a test switch the language halfway. The folder
    // must have been created.
    void Write(const QString& name, const QStringList& lines) {
        WriteBytes(folder.ConfigFile(name), Utf16(lines));
    }

    DataFolder folder = DataFolder::Below(m_dir.path());
    TextTable texts;
    // Stays at its default value until a language is loaded completely, which the failure tests
    // rely on.
    UiFont font;
};

TEST_F(ChangeLanguageTest, ReadsTheSelectedFileAndSetsTheFont) {
    Write("LanSetting.ini", {"[ChangeLanguage]", "Language=EN"});
    Write("Lan_En.txt", {"[Setting]", "0=English", "1=Open"});
    // A second valid file makes a wrong choice visible, as its text 1 differs.
    Write("Lan.txt", {"[Setting]", "0=中文", "1=打开"});
    EXPECT_TRUE(ChangeLanguage(folder, 1.5, texts, font));
    EXPECT_EQ(texts.Text(1), "Open");
    EXPECT_EQ(font, (UiFont{"Tahoma", 24, 1}));
}

TEST_F(ChangeLanguageTest, StoppedFileKeepsTheInitialFont) {
    // Without a selector file, Lan.txt is read. Text 0 arrives before the bad line, yet the font
    // is not set, because that takes a complete read.
    Write("Lan.txt", {"[Setting]", "0=English", "7="});
    EXPECT_FALSE(ChangeLanguage(folder, 2.0, texts, font));
    EXPECT_EQ(texts.Text(0), "English");
    EXPECT_EQ(font, UiFont());
}

TEST_F(ChangeLanguageTest, MissingFileChangesNothing) {
    // The selector leads to Lan_Ru.txt, which the folder doesn't hold.
    Write("LanSetting.ini", {"[ChangeLanguage]", "Language=RU"});
    EXPECT_FALSE(ChangeLanguage(folder, 1.0, texts, font));
    EXPECT_EQ(font, UiFont());
}

// The shipped files, read from the sources that are embedded into the program.
const QString kShippedFolder = QStringLiteral(KORVEX_TEST_DATA "/../../resources/lang/");

TEST_F(ChangeLanguageTest, InstallsShippedFilesOnlyWhenMissing) {
    // Only this file exists beforehand. It must survive the installation, while the missing ones,
    // including the selector made from the locale, are created.
    Write("Lan_Ru.txt", {"[Setting]", "0=Mine"});
    ASSERT_TRUE(InstallLanguageFiles(folder, kShippedFolder, QLocale(QLocale::Russian)));
    EXPECT_EQ(ReadLines(folder.ConfigFile("Lan_Ru.txt")), QStringList({"[Setting]", "0=Mine"}));
    EXPECT_EQ(ReadLines(folder.ConfigFile("LanSetting.ini")),
              QStringList({"[ChangeLanguage]", "Language=RU"}));
    const QByteArray bytes = ReadBytes(folder.ConfigFile("Lan.txt"));
    ASSERT_GE(bytes.size(), 2);
    // The installed copy starts with the byte order mark of little-endian UTF-16, although the
    // shipped sources are UTF-8.
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE"));

    EXPECT_TRUE(ChangeLanguage(folder, 1.0, texts, font));
    EXPECT_EQ(texts.Text(0), "Mine");

    // CN matches neither EN nor RU, so the default file Lan.txt is used, and that one is Chinese.
    Write("LanSetting.ini", {"[ChangeLanguage]", "Language=CN"});
    EXPECT_TRUE(ChangeLanguage(folder, 1.0, texts, font));
    EXPECT_EQ(texts.Text(0), "中文");
    EXPECT_EQ(font, (UiFont{"宋体", 12, 134}));
}

// A language file an earlier version installed lacks the texts added since; they come from the
// shipped file of the same language, while the folder's own texts stay as they are.
TEST_F(ChangeLanguageTest, TextsAnOlderFileLacksComeFromTheShippedFile) {
    Write("LanSetting.ini", {"[ChangeLanguage]", "Language=RU"});
    Write("Lan_Ru.txt", {"[Setting]", "0=Русский", "1=Моё"});
    EXPECT_TRUE(ChangeLanguage(folder, 1.0, texts, font));
    EXPECT_EQ(texts.Text(1), "Моё");
    EXPECT_EQ(texts.Text(340), "Внимание!");
    EXPECT_EQ(texts.Text(341), "Техническая поддержка:");
}

TEST(LanguageLocale, ChoosesACodeTheSelectorKnows) {
    EXPECT_EQ(LanguageCodeForLocale(QLocale(QLocale::Russian)), "RU");
    EXPECT_EQ(LanguageCodeForLocale(QLocale(QLocale::Chinese)), "CN");
    // A locale that is neither Russian nor Chinese gets English, unlike an unknown selector, which
    // leads to the Chinese default file.
    EXPECT_EQ(LanguageCodeForLocale(QLocale(QLocale::German)), "EN");
    EXPECT_EQ(LanguageCodeForLocale(QLocale::c()), "EN");
}

// Every number the program refers to, from the language table's list of numbers in use.
std::vector<int> NumbersInUse() {
    const char* ranges =
        "0-34 36 39-43 45-55 57 60-69 75-81 85-94 100-103 105-106 108-111 120-123 130-135 140-147 150-156 "
        "170-176 180 190-210 213-217 220-227 232-243 245-257 260-293 295-308 330-339";
    std::vector<int> numbers;
    for (const QString& range : QString::fromLatin1(ranges).split(u' ')) {
        // A single number such as 36 splits into one part, which is then both first and last, so
        // the loop adds it once. "39-43" adds both ends and all between.
        const QStringList ends = range.split(u'-');
        for (int n = ends[0].toInt(); n <= ends.last().toInt(); ++n)
            numbers.push_back(n);
    }
    return numbers;
}

class ShippedLanguageTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedLanguageTest, HasATextForEveryNumberInUse) {
    QFile file(kShippedFolder + GetParam());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // The newline at the end of the file leaves an empty last piece, which is no text line and
    // must not reach the reader.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    TextTable texts;
    TextFileReader reader(Utf16(lines));
    ASSERT_TRUE(ReadLanguageFile(reader, texts)) << "every line must be read";
    std::set<int> seen;
    // Starts behind the header line.
    for (int i = 1; i < lines.size(); ++i) {
        const int number = lines[i].section(u'=', 0, 0).toInt();
        // The reader silently lets a later line replace an earlier one, so duplicates can only be
        // found in the raw lines.
        EXPECT_TRUE(seen.insert(number).second) << GetParam() << ": number " << number << " twice";
    }
    // A number without a line gives an empty text, which would show up in the program as a missing
    // caption.
    for (int n : NumbersInUse())
        EXPECT_FALSE(texts.Text(n).isEmpty()) << GetParam() << ": no text #" << n;
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedLanguageTest, ::testing::Values("Lan.txt", "Lan_En.txt", "Lan_Ru.txt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest allows no dots in test names, so the file name can't be
                             // used as it is.
                             return CaseTestName(info.param);
                         });

TEST(ShippedLanguage, DefaultFileIsChinese) {
    QFile file(kShippedFolder + "Lan.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is opened without newline translation, so this also requires bare line feeds.
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).startsWith("[Setting]\n0=中文\n"));
}

} // namespace
