#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The version rules of the update check.
//
// The server's version file holds the newest version as its first line. The file is plausible only
// with 1 to 19 bytes (an empty answer or an error page is not a version). A version text is split at
// its first and at its last dot into major, minor and patch, each a decimal number; a text with fewer
// than two dots offers nothing, and so does a part that is not a plain decimal number.
//
// The rule that offers an update: the server's version is newer than the program's own, comparing
// major, then minor, then patch as numbers (so 2.1.10 is newer than 2.1.9). An equal or older version
// is never offered, so a server that was rolled back does not push a downgrade.
struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;

    auto operator<=>(const ProgramVersion&) const = default;
};

inline constexpr qint64 kMinVersionFileBytes = 1;
inline constexpr qint64 kMaxVersionFileBytes = 19;

bool PlausibleVersionFileSize(qint64 bytes);

// The version in text (leading and trailing white space and one leading colon ignored); empty when
// the text does not follow the rule above.
std::optional<ProgramVersion> ParseVersion(const QString& text);

// The first line of a downloaded version file: UTF-16 little-endian when it starts with that byte
// order mark, else UTF-8; the line end and surrounding white space are dropped. Empty when the file
// has no line with text.
std::optional<QString> FirstVersionLine(const QByteArray& file);

// Whether the server's version line offers an update to a program of version own.
bool OffersUpdate(const QString& own, const QString& serverLine);
