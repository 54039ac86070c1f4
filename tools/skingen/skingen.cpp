// Draws every skin picture of the program into <output>/skins at its design size.
#include "skin_pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    int written = 0;
    for (const SkinPicture& picture : AllSkinPictures()) {
        const bool opaque = picture.name.endsWith(QStringLiteral(".bmp"));
        QImage image(picture.size, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        image.fill(opaque ? QColor(0x16, 0x18, 0x1C) : QColor(Qt::transparent));
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setRenderHint(QPainter::TextAntialiasing, true);
            picture.draw(painter, picture.size);
        }
        const QString path = output.filePath(picture.name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        ++written;
    }
    std::printf("%d skin pictures written to %s/skins\n", written, qPrintable(output.absolutePath()));
    return 0;
}
