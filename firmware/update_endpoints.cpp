/*
 * Decides which server addresses the update check may use and builds the file addresses below
 * them. UpdateBase runs the configured text through EndpointProblem, then insists on the ending
 * slash, because FileBelow joins base and name as plain text. InstallerName and ChecksumFileName
 * supply names to append, and AnnouncedSha256 reads the digest out of a checksum file's bytes.
 */
#include "firmware/update_endpoints.h"

#include "settings/text_table.h"

#include <QStringList>

namespace {

bool IsLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    if (host == QLatin1String("::1"))
        return true;
    // 127.0.0.0/8, written as four decimal numbers.
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4 || parts[0] != QLatin1String("127"))
        return false;
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok || value < 0 || value > 255)
            return false;
    }
    return true;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

QString EndpointProblem(const QUrl& address, const QString& what, const TextTable& texts) {
    if (address.isEmpty())
        return texts.Text(kTextNoAddress).arg(what);
    if (!address.isValid() || address.host().isEmpty())
        return texts.Text(kTextInvalidAddress).arg(what, address.toString());
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return {};
    if (scheme == QLatin1String("http") && IsLoopbackHost(address.host()))
        return {};
    return texts.Text(kTextNotHttps).arg(what, address.toString());
}

std::optional<QUrl> UpdateBase(const QString& configured, const TextTable& texts, QString& problem) {
    const QString text = configured.trimmed();
    const QString what = texts.Text(kTextUpdateServerAddress);
    const QUrl url(text, QUrl::StrictMode);
    problem = EndpointProblem(text.isEmpty() ? QUrl() : url, what, texts);
    if (!problem.isEmpty())
        return std::nullopt;
    // Without the slash, a base ending in "dir" and the name "a.txt" would join as "dira.txt".
    if (!text.endsWith(QLatin1Char('/'))) {
        problem = texts.Text(kTextNoEndingSlash).arg(what, text);
        return std::nullopt;
    }
    return url;
}

QString InstallerName(const QString& version, const QString& suffix) {
    for (const QChar c : suffix)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('?') ||
            c == QLatin1Char('#') || c.isSpace())
            return {};
    return QStringLiteral("installer_V") + version + suffix;
}

QUrl FileBelow(const QUrl& base, const QString& name) {
    return QUrl(base.toString() + name);
}

QString ChecksumFileName(const QString& installerName) {
    return installerName + QStringLiteral(".sha256");
}

std::optional<QByteArray> AnnouncedSha256(const QByteArray& file) {
    // The word ends at the first space or tab. An empty file gives an empty word, which the length
    // check refuses.
    const QByteArray word = file.trimmed().split(' ').value(0).split('\t').value(0).trimmed();
    if (word.size() != 64)
        return std::nullopt;
    for (char c : word)
        if (!IsHexDigit(c))
            return std::nullopt;
    // Lower case is also what QByteArray::toHex yields, so the two can be compared byte for byte.
    return word.toLower();
}
