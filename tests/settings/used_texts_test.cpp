// Every text number the program's code names must have a text in every shipped language file: a
// number without one shows an empty caption or message in that language.

#include "settings/language.h"
#include "settings/text_file.h"
#include "settings/text_table.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

const QString kSourceRoot = QStringLiteral(KORVEX_TEST_DATA "/../../");

// The folders whose code the window and the on-screen display run.
const char* const kCodeFolders[] = {"app", "pages", "ui", "macros", "settings", "firmware", "device"};

// The text numbers the code names: constants named for a text ("kTextTitle = 141",
// "kFwTextUpToDate = 293", "kNoDeviceText = 155") and literal lookups ("Text(204)"). Control ids
// whose names also hold "Text" are 500 and above, outside the text table, and are left out.
std::map<int, QString> TextNumbersInCode() {
    static const QRegularExpression constant(QStringLiteral("\\bk\\w*Text\\w*\\s*=\\s*(\\d+)\\s*[;,]"));
    static const QRegularExpression lookup(QStringLiteral("\\bText\\((\\d+)\\)"));
    std::map<int, QString> numbers; // number -> a file that names it
    for (const char* folder : kCodeFolders) {
        QDirIterator files(kSourceRoot + QLatin1String(folder),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString code = QString::fromUtf8(file.readAll());
            for (const QRegularExpression* pattern : {&constant, &lookup}) {
                for (auto it = pattern->globalMatch(code); it.hasNext();) {
                    const int number = it.next().captured(1).toInt();
                    if (number < TextTable::kSize)
                        numbers.emplace(number, path.mid(kSourceRoot.size()));
                }
            }
        }
    }
    return numbers;
}

// The numbers a shipped language file gives a non-empty text, read as the program reads it.
std::set<int> NumbersWithText(const QString& name, TextTable& texts) {
    QFile file(kSourceRoot + QStringLiteral("resources/lang/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    TextFileReader reader(bytes);
    EXPECT_TRUE(ReadLanguageFile(reader, texts)) << name.toStdString();
    std::set<int> numbers;
    for (int n = 0; n < TextTable::kSize; ++n)
        if (!texts.Text(n).trimmed().isEmpty())
            numbers.insert(n);
    return numbers;
}

const char* const kLanguageFiles[] = {"Lan_En.txt", "Lan_Ru.txt", "Lan.txt"};

TEST(UsedTexts, EveryNumberTheCodeNamesHasATextInEveryLanguage) {
    const std::map<int, QString> used = TextNumbersInCode();
    // The scan itself must find the code: a wrong source path would pass with nothing to check.
    ASSERT_GT(used.size(), 100u);
    ASSERT_TRUE(used.count(340) && used.count(341)) << "the warning and support titles";
    for (const char* name : kLanguageFiles) {
        TextTable texts;
        const std::set<int> present = NumbersWithText(QString::fromLatin1(name), texts);
        for (const auto& [number, file] : used)
            EXPECT_TRUE(present.count(number))
                << name << " has no text #" << number << ", named in " << file.toStdString();
    }
}

// Numbers reached by arithmetic (a first number plus an index) escape the scan above; the files
// agree with each other, so a text the English file has is in the others too.
TEST(UsedTexts, EveryLanguageHasTheSameNumbers) {
    TextTable english;
    const std::set<int> reference = NumbersWithText(QStringLiteral("Lan_En.txt"), english);
    ASSERT_GT(reference.size(), 250u);
    for (const char* name : {"Lan_Ru.txt", "Lan.txt"}) {
        TextTable texts;
        EXPECT_EQ(NumbersWithText(QString::fromLatin1(name), texts), reference) << name;
    }
}

// The titles once built into the program in Chinese now come from the language: the Chinese file keeps
// them as they were, the others translate them.
TEST(UsedTexts, WarningAndSupportTitlesFollowTheLanguage) {
    const struct {
        const char* file;
        const char* warning;
        const char* support;
    } cases[] = {{"Lan.txt", "警告!", "技术支持:"},
                 {"Lan_En.txt", "Warning!", "Technical support:"},
                 {"Lan_Ru.txt", "Внимание!", "Техническая поддержка:"}};
    for (const auto& c : cases) {
        TextTable texts;
        NumbersWithText(QString::fromLatin1(c.file), texts);
        EXPECT_EQ(texts.Text(340), QString::fromUtf8(c.warning)) << c.file;
        EXPECT_EQ(texts.Text(341), QString::fromUtf8(c.support)) << c.file;
    }
}

} // namespace
