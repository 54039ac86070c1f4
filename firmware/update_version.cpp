/*
 * Turns a downloaded version file into a yes or no on offering an update. FirstVersionLine decodes
 * the bytes and isolates one line, ParseVersion splits such a line into three numbers, and
 * OffersUpdate compares them with the program's own. Text that does not parse on either side ends
 * as no offer.
 */
#include "firmware/update_version.h"

#include <QStringDecoder>

namespace {

// A plain decimal number: digits only, no sign, no white space inside.
std::optional<int> DecimalPart(QStringView part) {
    // At most nine digits keep the value, up to 999999999, inside an int.
    if (part.isEmpty() || part.size() > 9)
        return std::nullopt;
    for (QChar c : part)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return part.toInt();
}

} // namespace

bool PlausibleVersionFileSize(qint64 bytes) {
    return bytes >= kMinVersionFileBytes && bytes <= kMaxVersionFileBytes;
}

std::optional<ProgramVersion> ParseVersion(const QString& text) {
    QString version = text.trimmed();
    if (version.startsWith(QLatin1Char(':')))
        version.remove(0, 1);
    const qsizetype first = version.indexOf(QLatin1Char('.'));
    const qsizetype last = version.lastIndexOf(QLatin1Char('.'));
    if (first < 0 || first == last)
        return std::nullopt;
    const QStringView view(version);
    const auto major = DecimalPart(view.first(first));
    const auto minor = DecimalPart(view.sliced(first + 1, last - first - 1));
    const auto patch = DecimalPart(view.sliced(last + 1));
    if (!major || !minor || !patch)
        return std::nullopt;
    return ProgramVersion{*major, *minor, *patch};
}

std::optional<QString> FirstVersionLine(const QByteArray& file) {
    QString text;
    if (file.startsWith("\xFF\xFE")) {
        QStringDecoder decode(QStringDecoder::Utf16LE);
        text = decode(file.mid(2));
    } else {
        QStringDecoder decode(QStringDecoder::Utf8); // drops a byte order mark
        text = decode(file);
    }
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    const QString line = (end < 0 ? text : text.left(end)).trimmed();
    if (line.isEmpty())
        return std::nullopt;
    return line;
}

bool OffersUpdate(const QString& own, const QString& serverLine) {
    const auto mine = ParseVersion(own);
    const auto offered = ParseVersion(serverLine);
    // Both versions must have parsed before either is dereferenced.
    return mine && offered && *offered > *mine;
}
