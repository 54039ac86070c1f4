#pragma once

#include "ui/ui_rect.h"

#include <QImage>
#include <QString>

class QPainter;

// The file of a skin picture: g_moduleDir followed by the relative name. Names may be written
// with backslashes ("skins\\exit_nr.png"); they become '/'.
QString SkinPath(const QString& relativeName);

// The file that stands for a picture resource of the program (bitmap 364, PNG 151, icon 128, ...),
// generated beside the skins.
QString ResourceImageName(int resourceId);

// One image slot of a control or dialog. Loading reads the decoded picture from a process-wide cache
// (one decode per file); a missing or unreadable file leaves the slot empty, and an empty slot draws
// nothing. The slot also keeps copies scaled to the last destination sizes, so repeated paints at the
// same size are plain copies.
class SkinImage {
public:
    // Loads "g_moduleDir + relativeName"; returns false when the file cannot be read.
    bool Load(const QString& relativeName);
    // Loads an absolute path.
    bool LoadPath(const QString& path);
    void Free();

    bool IsNull() const { return m_image.isNull(); }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    const QImage& Image() const { return m_image; }

    // Stretches the whole image into dst.
    void Draw(QPainter& painter, const CRect& dst) const;
    // Stretches the source part src (image pixels) into dst.
    void Draw(QPainter& painter, const CRect& dst, const QRect& src) const;

private:
    QImage m_image;
    mutable QImage m_scaled;
    // The last part drawn with a source rectangle (strip cells, fills), scaled to its last size.
    mutable QImage m_scaledPart;
    mutable QRect m_scaledSource;
};

// Drops every cached decoded picture (after the skin files changed on disk).
void ClearSkinImageCache();
