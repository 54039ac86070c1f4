#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

// One picture file: its name under the output folder ("skins/..."), its design size and how to draw it.
// Files named "*.bmp" are opaque (stored as "*.png", StoredPictureName); the others keep transparency.
struct SkinPicture {
    QString name;
    QSize size;
    std::function<void(QPainter&, const QSize&)> draw;
};

// Every picture any window, control or popup of the program names, plus its picture resources.
std::vector<SkinPicture> AllSkinPictures();
