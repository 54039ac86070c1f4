#pragma once

#include "settings/text_table.h"

#include <QLocale>
#include <QString>

#include <vector>

class DataFolder;
class TextFileReader;

// The font the skinned controls draw their texts with; the language chooses it.
struct UiFont {
    QString face = QStringLiteral("宋体");
    int height = 12; // already multiplied by the UI scale
    int charset = 134;

    bool operator==(const UiFont&) const = default;
};

// The language file a selector (config/LanSetting.ini) chooses: "Lan_En.txt" for the code "EN",
// "Lan_Ru.txt" for "RU", else "Lan.txt". The code is the first two characters of the value of the
// second line when the first line is "[ChangeLanguage]", else of the first line itself. A missing
// selector (nullptr) chooses "Lan.txt".
QString SelectLanguageFile(TextFileReader* selector);

// Reads "[Setting]" and then "number=text" lines into the table; a later line with the same number
// replaces the earlier text and numbers outside 0..499 are ignored. Stops with false at a bad header or
// at a line without a number before its "=" or without text after it; texts read so far stay.
bool ReadLanguageFile(TextFileReader& reader, TextTable& texts);

// "宋体" at 12 x scale with character set 134 when text #0 is "中文", else "Tahoma" at 16 x scale with
// character set 1.
UiFont FontForLanguage(const TextTable& texts, double uiScale);

// Selects and reads the language file from the data folder's config/ and sets the font. A text the
// folder's file lacks (a file an earlier version installed) comes from the shipped file of that name.
// On failure the texts read so far stay and the font is left unchanged.
bool ChangeLanguage(const DataFolder& folder, double uiScale, TextTable& texts, UiFont& font);

// The texts of every language the program knows (English, Russian and Chinese): each from the data
// folder's file of that language, with what it lacks from the shipped file, or the shipped file alone
// when the folder has none. Reads only.
std::vector<TextTable> KnownLanguageTexts(const DataFolder& folder);

// For a program that may not write the data folder and finds no language files in it: selects and reads
// the language file a first start would install for the locale, straight from the shipped files (UTF-8
// sources in sourceFolder), and sets the font. Nothing is written.
bool ShippedLanguage(const QString& sourceFolder, double uiScale, TextTable& texts, UiFont& font,
                     const QLocale& locale = QLocale::system());

// The selector code for a system locale: "RU" for Russian, "CN" for Chinese, else "EN".
QString LanguageCodeForLocale(const QLocale& locale);

// The selector code ("EN", "RU" or "CN") of the language the window starts with: the one the data
// folder's selector chooses, or for a folder without a selector the one a first start would write for
// the locale.
QString WindowLanguageCode(const DataFolder& folder, const QLocale& locale = QLocale::system());

// Writes the data folder's selector for code ("EN", "RU" or "CN") as the window reads it at start;
// false when it cannot be written.
[[nodiscard]] bool WriteLanguageSelector(const DataFolder& folder, const QString& code);

// Copies the shipped language files (UTF-8 sources in sourceFolder) into config/ as UTF-16 files and
// writes a selector for the locale, each only when the file is missing; an existing file is never
// overwritten. Returns false when a missing file could not be written.
bool InstallLanguageFiles(const DataFolder& folder, const QString& sourceFolder = QStringLiteral(":/lang/"),
                          const QLocale& locale = QLocale::system());
