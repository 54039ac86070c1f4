/*
 * Reads and writes the text that ties the two firmware images to their SHA-256 digests. Parse
 * stops at the first bad line and puts its number in the error; after the last line it requires
 * that both files were named and are of one kind. Digests are held as 32 raw bytes, the form
 * Sha256 returns, and appear as hexadecimal only in the text.
 */
#include "firmware/firmware_manifest.h"

#include "firmware/firmware_image.h"

#include <QCryptographicHash>
#include <QList>

namespace {

QByteArray Line(const char* kind, std::span<const uint8_t> image, const char* file) {
    return QByteArray(kind) + ' ' + Sha256(image).toHex() + "  " + file + '\n';
}

} // namespace

QByteArray Sha256(std::span<const uint8_t> bytes) {
    return QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
        QCryptographicHash::Sha256);
}

std::optional<FirmwareManifest> FirmwareManifest::Parse(const QByteArray& text, QString& error) {
    FirmwareManifest manifest;
    bool haveApplication = false;
    bool haveBase = false;
    int number = 0;
    // A manifest saved by an editor that marks UTF-8 starts with its byte order mark.
    const QByteArray body = text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
    for (const QByteArray& raw : body.split('\n')) {
        // Counted before blank and comment lines are skipped, so the number matches the one an
        // editor shows.
        ++number;
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Runs of spaces and tabs collapse to one space first, so the two spaces before the file
        // name make no empty field.
        const QList<QByteArray> fields = line.simplified().split(' ');
        const auto bad = [&](const QString& why) {
            error = QStringLiteral("line %1 of the manifest %2").arg(number).arg(why);
            return std::nullopt;
        };
        if (fields.size() != 3)
            return bad(QStringLiteral("is not \"<kind> <sha256> <file>\""));
        if (fields[0] != "sample" && fields[0] != "real")
            return bad(
                QStringLiteral("names the kind \"%1\" (sample or real)").arg(QString::fromUtf8(fields[0])));
        // fromHex skips characters that are not hexadecimal digits, so 63 digits and one stray
        // character still give 32 bytes. Turning the digest back into text and comparing exposes
        // that; toHex writes lower case, hence toLower.
        const QByteArray digest = QByteArray::fromHex(fields[1]);
        if (fields[1].size() != 64 || digest.size() != 32 || digest.toHex() != fields[1].toLower())
            return bad(QStringLiteral("holds no SHA-256 of 64 hexadecimal digits"));
        Entry entry{QString::fromUtf8(fields[2]), digest, fields[0] == "sample"};
        bool* seen = nullptr;
        if (fields[2] == kApplicationImageFile) {
            seen = &haveApplication;
            manifest.application = entry;
        } else if (fields[2] == kBaseImageFile) {
            seen = &haveBase;
            manifest.base = entry;
        } else {
            return bad(QStringLiteral("names the unknown file %1").arg(entry.file));
        }
        // A duplicate has already overwritten its entry here, which does not matter because the
        // whole manifest is discarded.
        if (*seen)
            return bad(QStringLiteral("names %1 a second time").arg(entry.file));
        *seen = true;
    }
    // When neither image was named, the message gives the application image.
    if (!haveApplication || !haveBase) {
        error = QStringLiteral("the manifest does not name %1")
                    .arg(QString::fromLatin1(haveApplication ? kBaseImageFile : kApplicationImageFile));
        return std::nullopt;
    }
    if (manifest.application.sample != manifest.base.sample) {
        error = QStringLiteral("the manifest names one image a sample and the other real");
        return std::nullopt;
    }
    return manifest;
}

QByteArray FirmwareManifest::Format(std::span<const uint8_t> application, std::span<const uint8_t> base,
                                    bool sample) {
    const char* kind = sample ? "sample" : "real";
    return QByteArray("# The firmware images of this folder: <kind> <sha256>  <file>\n") +
           Line(kind, application, kApplicationImageFile) + Line(kind, base, kBaseImageFile);
}
