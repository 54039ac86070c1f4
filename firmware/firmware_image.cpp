#include "firmware/firmware_image.h"

#include "firmware/firmware_crc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

uint16_t Le16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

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

// The file's bytes when it exists and is at most limit bytes long; the error text otherwise.
std::optional<std::vector<uint8_t>> ReadLimited(const QString& path, size_t limit, QString& error) {
    QFile file(path);
    if (!file.exists()) {
        error = QStringLiteral("%1 is missing").arg(path);
        return std::nullopt;
    }
    if (static_cast<size_t>(file.size()) > limit) {
        error = QStringLiteral("%1 is longer than %2 bytes").arg(path).arg(limit);
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    return std::vector<uint8_t>(data.begin(), data.end());
}

} // namespace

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
    if (image.size() <= kFirmwareHeaderSize)
        return QStringLiteral("the application image is too short (%1 bytes)").arg(image.size());
    if (image.size() > kAppImageMaxSize)
        return QStringLiteral("the application image is longer than %1 bytes").arg(kAppImageMaxSize);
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
        if (images.applicationError.isEmpty()) {
            images.header = *FirmwareHeader::Parse(*app);
            images.application = std::move(*app);
        }
    } else {
        images.applicationError = error;
    }
    if (auto base = ReadLimited(dir.filePath(kBaseImageFile), kBaseImageMaxSize, error))
        images.base = std::move(*base);
    return images;
}

QStringList FirmwareFolderCandidates(const QString& executableDir) {
    const QDir dir(executableDir);
    return {QDir::cleanPath(dir.filePath(QStringLiteral("firmware"))),
            QDir::cleanPath(dir.filePath(QStringLiteral("../share/korvex/firmware")))};
}

QString FindFirmwareFolder(const QString& executableDir) {
    const QStringList candidates = FirmwareFolderCandidates(executableDir);
    for (const QString& folder : candidates)
        if (QFileInfo::exists(QDir(folder).filePath(kApplicationImageFile)))
            return folder;
    return candidates.front();
}
