/*
 * Chooses, reads and installs the language files that fill a TextTable. A selector file names a
 * language code, SelectLanguageFile turns it into a file name, and ReadLanguageFile parses that
 * file. Shipped sources are UTF-8 and go through SourceLines and ReaderOf, so the same parser
 * serves them and the data folder's files. Texts missing from a folder's file are filled from the
 * shipped one before the font is chosen.
 */
#include "settings/language.h"

#include "settings/data_folder.h"
#include "settings/number_text.h"
#include "settings/text_file.h"
#include "settings/text_table.h"

#include <QFile>

namespace {

struct LanguageChoice {
    const char* code;
    const char* file;
};

// Chinese has no row: its code "CN" matches nothing here and so falls to the default file. A new
// language needs a row here and, to be chosen by locale, a case in LanguageCodeForLocale.
constexpr LanguageChoice kLanguageFiles[] = {
    {"EN", "Lan_En.txt"},
    {"RU", "Lan_Ru.txt"},
};
constexpr const char* kDefaultLanguageFile = "Lan.txt";
constexpr const char* kSelectorFile = "LanSetting.ini";

const QString kChinese = QStringLiteral("中文");

// The lines of a shipped UTF-8 language source; empty when it cannot be read.
QStringList SourceLines(const QString& path) {
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(source.readAll()).split(u'\n');
    // A final line feed leaves an empty last element after the split, and ReadLanguageFile would
    // stop with false at such a line.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Writes the lines to bytes in memory and reads them back, so shipped sources pass through the
// same reader as files on disk.
TextFileReader ReaderOf(const QStringList& lines) {
    TextFileWriter writer;
    writer.AddLines(lines);
    return TextFileReader(writer.Bytes());
}

// A data folder's language file installed by an earlier version lacks the texts added since: they are
// taken from the shipped file of the same name, so no caption or message of the window is empty. The
// folder's own texts, edited or not, stay.
void FillMissingTexts(const QString& shippedFile, TextTable& texts) {
    const QStringList lines = SourceLines(shippedFile);
    if (lines.isEmpty())
        return;
    TextFileReader reader = ReaderOf(lines);
    TextTable shipped;
    // The result is not needed: texts read before a bad line can still fill gaps, and a number
    // empty in both tables stays empty.
    ReadLanguageFile(reader, shipped);
    for (int n = 0; n < TextTable::kSize; ++n)
        if (texts.Text(n).isEmpty())
            texts.SetText(n, shipped.Text(n));
}

} // namespace

QString SelectLanguageFile(TextFileReader* selector) {
    QString candidate;
    if (selector && selector->ReadLine(candidate) && candidate == QLatin1String("[ChangeLanguage]")) {
        QString line;
        candidate = selector->ReadLine(line) ? line : QString();
        // "Language=EN" has its "=" at 8, so "EN" remains. A line with no "=", or with it first or
        // last, is kept whole: "RU" alone still selects Russian, while "Language=" yields "La" and
        // the default file.
        const qsizetype equals = candidate.indexOf(u'=');
        if (equals >= 1 && equals < candidate.size() - 1)
            candidate = candidate.mid(equals + 1);
    }
    const QString code = candidate.left(2);
    for (const LanguageChoice& choice : kLanguageFiles)
        if (code == QLatin1String(choice.code))
            return QLatin1String(choice.file);
    return QLatin1String(kDefaultLanguageFile);
}

QString WindowLanguageCode(const DataFolder& folder, const QLocale& locale) {
    std::optional<TextFileReader> selector = TextFileReader::Open(folder.ConfigFile(kSelectorFile));
    if (!selector)
        return LanguageCodeForLocale(locale);
    // Going through the file name gives the code of the file really loaded: a selector with an
    // unknown code loads the default file and so reports "CN".
    const QString file = SelectLanguageFile(&*selector);
    for (const LanguageChoice& choice : kLanguageFiles)
        if (file == QLatin1String(choice.file))
            return QLatin1String(choice.code);
    return QStringLiteral("CN");
}

bool WriteLanguageSelector(const DataFolder& folder, const QString& code) {
    TextFileWriter writer;
    writer.AddLine(QStringLiteral("[ChangeLanguage]"));
    writer.AddLine(QStringLiteral("Language=") + code);
    return writer.Commit(folder.ConfigFile(kSelectorFile));
}

bool ReadLanguageFile(TextFileReader& reader, TextTable& texts) {
    QString line;
    if (!reader.ReadLine(line) || line != QLatin1String("[Setting]"))
        return false;
    while (reader.ReadLine(line)) {
        const qsizetype equals = line.indexOf(u'=');
        // Refuses a line without "=" (-1), without a number (0) or without text. Only the first
        // "=" splits, so a text may contain further ones.
        if (equals < 1 || equals == line.size() - 1)
            return false;
        // SetText ignores numbers outside the table.
        texts.SetText(DecimalPrefix(QStringView(line).left(equals)), line.mid(equals + 1));
    }
    return true;
}

UiFont FontForLanguage(const TextTable& texts, double uiScale) {
    // The table's own text 0 decides, not the file name. Heights are cut to whole numbers: at
    // scale 1.3, 15.6 becomes 15 and 20.8 becomes 20.
    if (texts.Text(0) == kChinese)
        return {QStringLiteral("宋体"), static_cast<int>(uiScale * 12), 134};
    return {QStringLiteral("Tahoma"), static_cast<int>(uiScale * 16), 1};
}

bool ChangeLanguage(const DataFolder& folder, double uiScale, TextTable& texts, UiFont& font) {
    std::optional<TextFileReader> selector = TextFileReader::Open(folder.ConfigFile(kSelectorFile));
    const QString file = SelectLanguageFile(selector ? &*selector : nullptr);
    std::optional<TextFileReader> reader = TextFileReader::Open(folder.ConfigFile(file));
    if (!reader || !ReadLanguageFile(*reader, texts))
        return false;
    // Filling comes before the font choice because text 0 may itself be one of the missing texts.
    FillMissingTexts(QStringLiteral(":/lang/") + file, texts);
    font = FontForLanguage(texts, uiScale);
    return true;
}

std::vector<TextTable> KnownLanguageTexts(const DataFolder& folder) {
    std::vector<TextTable> known;
    QStringList files;
    for (const LanguageChoice& choice : kLanguageFiles)
        files << QLatin1String(choice.file);
    files << QLatin1String(kDefaultLanguageFile);
    // The result holds one table per file in the order English, Russian, Chinese, even when a file
    // cannot be read.
    for (const QString& file : files) {
        TextTable texts;
        if (std::optional<TextFileReader> reader = TextFileReader::Open(folder.ConfigFile(file)))
            ReadLanguageFile(*reader, texts);
        FillMissingTexts(QStringLiteral(":/lang/") + file, texts);
        known.push_back(std::move(texts));
    }
    return known;
}

bool ShippedLanguage(const QString& sourceFolder, double uiScale, TextTable& texts, UiFont& font,
                     const QLocale& locale) {
    // The same two lines InstallLanguageFiles would write as the selector, so both lead to the
    // same language file.
    TextFileReader selector = ReaderOf(
        {QStringLiteral("[ChangeLanguage]"), QStringLiteral("Language=") + LanguageCodeForLocale(locale)});
    // The name is appended directly, so sourceFolder must end with its separator.
    const QStringList lines = SourceLines(sourceFolder + SelectLanguageFile(&selector));
    if (lines.isEmpty())
        return false;
    TextFileReader reader = ReaderOf(lines);
    if (!ReadLanguageFile(reader, texts))
        return false;
    font = FontForLanguage(texts, uiScale);
    return true;
}

QString LanguageCodeForLocale(const QLocale& locale) {
    switch (locale.language()) {
    case QLocale::Russian:
        return QStringLiteral("RU");
    case QLocale::Chinese:
        return QStringLiteral("CN");
    default:
        return QStringLiteral("EN");
    }
}

bool InstallLanguageFiles(const DataFolder& folder, const QString& sourceFolder, const QLocale& locale) {
    // A failure is remembered but does not stop the remaining files from being installed.
    bool ok = true;
    QStringList names;
    for (const LanguageChoice& choice : kLanguageFiles)
        names << QLatin1String(choice.file);
    names << QLatin1String(kDefaultLanguageFile);
    for (const QString& name : names) {
        const QString target = folder.ConfigFile(name);
        // Keeps a file that is already there, with the user's edits; ChangeLanguage fills its gaps
        // in memory only.
        if (QFile::exists(target))
            continue;
        QFile source(sourceFolder + name);
        if (!source.open(QIODevice::ReadOnly)) {
            ok = false;
            continue;
        }
        QStringList lines = QString::fromUtf8(source.readAll()).split(u'\n');
        // The written file must not end in empty lines, which ReadLanguageFile would refuse.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        TextFileWriter writer;
        writer.AddLines(lines);
        // Commit stands before "&& ok" so that it still runs after an earlier failure.
        ok = writer.Commit(target) && ok;
    }
    const QString selector = folder.ConfigFile(kSelectorFile);
    // An existing selector holds the language already chosen, so the locale counts only when there
    // is none.
    if (!QFile::exists(selector)) {
        TextFileWriter writer;
        writer.AddLine(QStringLiteral("[ChangeLanguage]"));
        writer.AddLine(QStringLiteral("Language=") + LanguageCodeForLocale(locale));
        ok = writer.Commit(selector) && ok;
    }
    return ok;
}
