// Draws every skin picture of the program into <output>/skins at its design size and at two and three
// times that size for high-density screens and larger UI scales ("name.png", "name@2x.png",
// "name@3x.png"). Each density is drawn, not enlarged, so borders and captions stay sharp.
#include "skin_pictures.h"

#include "ui/skin_density.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

QImage DrawPicture(const SkinPicture& picture, int density) {
    const bool opaque = picture.name.endsWith(QStringLiteral(".bmp"));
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

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    int written = 0;
    for (const SkinPicture& picture : AllSkinPictures()) {
        for (int density = 1; density <= 3; ++density) {
            const QString path = SkinVariantPath(output.filePath(picture.name), density);
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (!DrawPicture(picture, density).save(path)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
            ++written;
        }
    }
    std::printf("%d skin pictures written to %s/skins\n", written, qPrintable(output.absolutePath()));
    return 0;
}
