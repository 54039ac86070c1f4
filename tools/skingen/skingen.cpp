// Draws every skin picture of the program into <output>/skins at its design size and at two and three
// times that size for high-density screens and larger UI scales ("name.png", "name@2x.png",
// "name@3x.png"). Each density is drawn, not enlarged, so borders and captions stay sharp. The opaque
// frames the program names "*.bmp" are stored as PNG under "*.png" (StoredPictureName): the same
// pixels in a fraction of the space. Every file is written with the strongest PNG compression.
//
// With --check the pictures are drawn again and compared with the decoded files already in the
// folder, pixel by pixel: the stored files must decode to exactly what was drawn.
#include "skin_pictures.h"

#include "ui/skin_density.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <cstdio>
#include <cstring>

namespace {

bool IsOpaque(const SkinPicture& picture) {
    return picture.name.endsWith(QStringLiteral(".bmp"));
}

QImage DrawPicture(const SkinPicture& picture, int density) {
    const bool opaque = IsOpaque(picture);
    QImage image(picture.size * density, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(opaque ? QColor(0x16, 0x18, 0x1C) : QColor(Qt::transparent));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.scale(density, density);
    picture.draw(painter, picture.size);
    painter.end();
    return image;
}

bool Write(const QImage& image, const QString& path) {
    QImageWriter writer(path, "png");
    writer.setQuality(0); // PNG: the strongest zlib level
    return writer.write(image);
}

// Compares what the file decodes to with the drawing, in the un-premultiplied colours the file holds.
bool SameAsDrawn(const QImage& drawn, const QString& path) {
    const QImage stored(path);
    if (stored.isNull() || stored.size() != drawn.size())
        return false;
    const QImage a = drawn.convertToFormat(QImage::Format_ARGB32);
    const QImage b = stored.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) != 0)
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: %s [--check] OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[argc - 1]));
    int done = 0;
    int differing = 0;
    for (const SkinPicture& picture : AllSkinPictures()) {
        const QString name = StoredPictureName(picture.name);
        for (int density = 1; density <= 3; ++density) {
            const QString path = SkinVariantPath(output.filePath(name), density);
            const QImage image = DrawPicture(picture, density);
            if (check) {
                if (!SameAsDrawn(image, path)) {
                    std::fprintf(stderr, "%s does not decode to the picture drawn\n", qPrintable(path));
                    ++differing;
                }
            } else {
                QDir().mkpath(QFileInfo(path).absolutePath());
                if (!Write(image, path)) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                    return 1;
                }
            }
            ++done;
        }
    }
    if (check) {
        std::printf("%d skin pictures checked in %s/skins, %d differ\n", done,
                    qPrintable(output.absolutePath()), differing);
        return differing == 0 ? 0 : 1;
    }
    std::printf("%d skin pictures written to %s/skins\n", done, qPrintable(output.absolutePath()));
    return 0;
}
