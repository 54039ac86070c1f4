// Writes the sample firmware images (application.bin, base.bin) and their manifest (manifest.txt, which
// names both with their SHA-256 as samples) into the folders named on the command line. They stand in
// for the mouse's real firmware, carry the sample mark in their header and are only ever flashed onto
// the simulated mouse.
#include "firmware/firmware_image.h"
#include "firmware/firmware_manifest.h"
#include "firmware/sample_images.h"

#include <QDir>
#include <QSaveFile>

#include <cstdio>

namespace {

bool Write(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "korvex_fwsample: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: korvex_fwsample FOLDER...\n");
        return 2;
    }
    const std::vector<uint8_t> applicationImage = SampleApplicationImage();
    const std::vector<uint8_t> baseImage = SampleBaseImage();
    const auto bytes = [](const std::vector<uint8_t>& image) {
        return QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()));
    };
    const QByteArray application = bytes(applicationImage);
    const QByteArray base = bytes(baseImage);
    const QByteArray manifest = FirmwareManifest::Format(applicationImage, baseImage, true);
    for (int i = 1; i < argc; ++i) {
        const QDir dir(QString::fromLocal8Bit(argv[i]));
        if (!dir.mkpath(QStringLiteral("."))) {
            std::fprintf(stderr, "korvex_fwsample: cannot create %s\n", argv[i]);
            return 1;
        }
        if (!Write(dir.filePath(kApplicationImageFile), application) ||
            !Write(dir.filePath(kBaseImageFile), base) ||
            !Write(dir.filePath(kFirmwareManifestFile), manifest))
            return 1;
    }
    return 0;
}
