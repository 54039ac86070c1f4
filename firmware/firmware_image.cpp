/*
 * Reads the application and base images from one folder and decides which of them may be used.
 * Each file passes a type and size gate; the application image is then checked against the
 * checksum in its own header, the base image against the digests in the folder's manifest. The
 * verdicts land in separate fields, one for a bad application image and one for a reason to write
 * nothing at all. The base bytes are stored only after every check has passed.
 */
#include "firmware/firmware_image.h"

#include "firmware/firmware_crc.h"
#include "firmware/firmware_manifest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The caller guarantees that at + 1 lies inside b. The low byte comes first, so the bytes 34 12
// read as 0x1234.
uint16_t Le16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// Each byte is widened before its shift; left as it is it would be promoted to a signed int, which
// a top byte of 0x80 or more overflows.
uint32_t Le32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

void PutLe16(std::span<uint8_t> b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void PutLe32(std::span<uint8_t> b, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The file's bytes when it is a regular file (or a link to one) of at most limit bytes; the error
// text otherwise. Anything else (a FIFO, a device such as /dev/zero, a folder) is refused before it
// is opened: reading it could block for ever or never end.
std::optional<std::vector<uint8_t>> ReadLimited(const QString& path, size_t limit, QString& error) {
    // QFileInfo follows symbolic links, so a link is judged by its target and a dangling one
    // counts as missing.
    const QFileInfo info(path);
    if (!info.exists()) {
        error = QStringLiteral("%1 is missing").arg(path);
        return std::nullopt;
    }
    if (info.isDir()) {
        error = QStringLiteral("%1 is a folder, not a file").arg(path);
        return std::nullopt;
    }
    if (!info.isFile()) {
        error = QStringLiteral("%1 is not a regular file (a device, pipe or socket)").arg(path);
        return std::nullopt;
    }
    if (static_cast<size_t>(info.size()) > limit) {
        error = QStringLiteral("%1 is longer than %2 bytes").arg(path).arg(limit);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // The file may have grown since it was looked at: one byte more than the limit tells.
    const QByteArray data = file.read(static_cast<qint64>(limit) + 1);
    if (static_cast<size_t>(data.size()) > limit) {
        error = QStringLiteral("%1 is longer than %2 bytes").arg(path).arg(limit);
        return std::nullopt;
    }
    return std::vector<uint8_t>(data.begin(), data.end());
}

// Checks the base image and the pair against the folder's manifest and fills the base fields.
void CheckPair(FirmwareImages& images, const QDir& dir, std::optional<std::vector<uint8_t>> base,
               const QString& baseError) {
    // A base image that is there but cannot be used (a folder, a device, a pipe, too long) is refused
    // whether or not a manifest names it.
    if (!base && QFileInfo::exists(dir.filePath(kBaseImageFile))) {
        images.pairError = baseError;
        return;
    }
    const QString manifestPath = dir.filePath(QString::fromLatin1(kFirmwareManifestFile));
    // A folder without a manifest is no error: pairError stays empty, so the application image can
    // still be written by itself.
    if (!QFileInfo::exists(manifestPath)) {
        if (base)
            images.baseNote =
                QStringLiteral("no %1 identifies %2; the base region is left untouched")
                    .arg(QString::fromLatin1(kFirmwareManifestFile), QString::fromLatin1(kBaseImageFile));
        return;
    }
    QString error;
    const auto text = ReadLimited(manifestPath, kFirmwareManifestMaxSize, error);
    if (!text) {
        images.pairError = error;
        return;
    }
    const auto manifest = FirmwareManifest::Parse(
        QByteArray(reinterpret_cast<const char*>(text->data()), qsizetype(text->size())), error);
    if (!manifest) {
        images.pairError = QStringLiteral("%1: %2").arg(manifestPath, error);
        return;
    }
    // Recorded before the remaining checks, so the sample mark holds even when one of them fails.
    images.manifestSample = manifest->application.sample;
    // A manifest has to name both images, so from here on a base image that is simply missing is
    // an error too.
    if (!base) {
        images.pairError = baseError;
        return;
    }
    // An unusable application image left its bytes empty and has its own error already; comparing
    // the digest of nothing would add a misleading one about the pair.
    if (images.ApplicationUsable() && Sha256(images.application) != manifest->application.sha256) {
        images.pairError = QStringLiteral("%1 is not the application image that %2 names: the two images "
                                          "do not belong together")
                               .arg(QString::fromLatin1(kApplicationImageFile), manifestPath);
        return;
    }
    if (Sha256(*base) != manifest->base.sha256) {
        images.pairError = QStringLiteral("%1 is not the base image that %2 names (another or a damaged "
                                          "file)")
                               .arg(QString::fromLatin1(kBaseImageFile), manifestPath);
        return;
    }
    // The digests have matched by now, so this catches a manifest that gives the wrong kind for
    // the right file.
    if (images.ApplicationUsable() && images.header.IsSample() != manifest->application.sample) {
        images.pairError =
            QStringLiteral("%1 names the images %2, but the application image's header %3")
                .arg(manifestPath,
                     manifest->application.sample ? QStringLiteral("samples") : QStringLiteral("real"),
                     images.header.IsSample() ? QStringLiteral("marks it a sample")
                                              : QStringLiteral("carries no sample mark"));
        return;
    }
    // A matching digest proves which file it is, not that it is long enough. Lengths from 0x2B000
    // to 0x52000 bytes pass; only the first 0x2B000 bytes are written.
    if (base->size() < kBaseRegionSize) {
        images.pairError = QStringLiteral("%1 holds %2 bytes, fewer than the base region's %3")
                               .arg(QString::fromLatin1(kBaseImageFile))
                               .arg(base->size())
                               .arg(kBaseRegionSize);
        return;
    }
    images.base = std::move(*base);
    images.baseVerified = true;
}

} // namespace

// The fields fill the 16 bytes without a gap, and WriteTo must use the same offsets. Bytes after
// the header are ignored, so a whole image or a 128-byte reply can be passed in.
std::optional<FirmwareHeader> FirmwareHeader::Parse(std::span<const uint8_t> b) {
    if (b.size() < kFirmwareHeaderSize)
        return std::nullopt;
    FirmwareHeader h;
    h.checksum = Le32(b, 0);
    h.field1 = Le16(b, 4);
    h.field2 = Le16(b, 6);
    h.mark = Le32(b, 8);
    h.field4 = b[12];
    h.field5 = b[13];
    h.field6 = Le16(b, 14);
    return h;
}

void FirmwareHeader::WriteTo(std::span<uint8_t, kFirmwareHeaderSize> b) const {
    PutLe32(b, 0, checksum);
    PutLe16(b, 4, field1);
    PutLe16(b, 6, field2);
    PutLe32(b, 8, mark);
    b[12] = field4;
    b[13] = field5;
    PutLe16(b, 14, field6);
}

QString CheckApplicationImage(std::span<const uint8_t> image) {
    // A header with no code behind it is refused as well: 16 bytes fail here, 17 go on to the
    // checksum.
    if (image.size() <= kFirmwareHeaderSize)
        return QStringLiteral("the application image is too short (%1 bytes)").arg(image.size());
    if (image.size() > kAppImageMaxSize)
        return QStringLiteral("the application image is longer than %1 bytes").arg(kAppImageMaxSize);
    // The length test above ensures that Parse returns a header, so the optional can be
    // dereferenced.
    const FirmwareHeader header = *FirmwareHeader::Parse(image);
    const uint32_t crc = JamCrc(image.subspan(kFirmwareHeaderSize));
    if (crc != header.checksum)
        return QStringLiteral("the application image's checksum %1 does not match its header (%2)")
            .arg(crc, 8, 16, QLatin1Char('0'))
            .arg(header.checksum, 8, 16, QLatin1Char('0'));
    return {};
}

FirmwareImages LoadFirmwareImages(const QString& folder) {
    FirmwareImages images;
    images.folder = folder;
    const QDir dir(folder);
    QString error;
    if (auto app = ReadLimited(dir.filePath(kApplicationImageFile), kAppImageMaxSize, error)) {
        images.applicationError = CheckApplicationImage(*app);
        // Header and bytes are filled only for a usable image; otherwise the vector stays empty
        // and applicationError says why.
        if (images.applicationError.isEmpty()) {
            images.header = *FirmwareHeader::Parse(*app);
            images.application = std::move(*app);
        }
    } else {
        images.applicationError = error;
    }
    QString baseError;
    // Read even when the application image was refused, so the manifest and base checks still
    // leave their own result.
    auto base = ReadLimited(dir.filePath(kBaseImageFile), kBaseImageMaxSize, baseError);
    CheckPair(images, dir, std::move(base), baseError);
    return images;
}
