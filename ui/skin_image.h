#pragma once

#include "ui/skin_density.h"
#include "ui/ui_rect.h"

#include <QImage>
#include <QString>

class QPainter;

// The file of a skin picture: g_moduleDir followed by the relative name. Names may be written
// with backslashes ("skins\\exit_nr.png"); they become '/'. A frame named "*.bmp" that is stored as
// "*.png" (StoredPictureName) resolves to the stored file.
QString SkinPath(const QString& relativeName);

// The file that stands for a picture resource of the program (bitmap 364, PNG 151, icon 128, ...),
// generated beside the skins.
QString ResourceImageName(int resourceId);

// One image slot of a control or dialog. Every picture exists at densities 1, 2 and 3; the slot's
// size and every source rectangle are those of the 1x picture (design pixels), and drawing takes the
// density that matches g_uiScale times the device pixel ratio of the target (falling back to the
// finest one present). Loading reads only the picture's size from its file header; the picture is
// decoded when it is first drawn or asked for (a control or section never shown costs no decode),
// through a process-wide cache (one decode per file). A missing or unreadable file leaves the slot
// empty, and an empty slot draws nothing. The slot also
// keeps copies scaled to the last destination sizes, so repeated paints at the same size are plain
// copies.
class SkinImage {
public:
    // Loads "g_moduleDir + relativeName"; returns false when the file cannot be read.
    bool Load(const QString& relativeName);
    // Loads an absolute path.
    bool LoadPath(const QString& path);
    void Free();

    bool IsNull() const { return m_size.isEmpty(); }
    int Width() const { return m_size.width(); }
    int Height() const { return m_size.height(); }
    // The 1x picture (decoded now when it was not yet).
    const QImage& Image() const;
    // The picture used for a density (the 1x one when no finer file exists).
    const QImage& ImageFor(int density) const;

    // Stretches the whole image into dst.
    void Draw(QPainter& painter, const CRect& dst) const;
    // Stretches the source part src (1x picture pixels) into dst.
    void Draw(QPainter& painter, const CRect& dst, const QRect& src) const;

private:
    // The density to draw with on painter's device.
    int DensityFor(const QPainter& painter) const;

    QString m_path;
    QSize m_size; // of the 1x picture, from its header
    mutable QImage m_image;
    mutable bool m_decoded = false;
    // Finer pictures, loaded on first use: index 0 for density 2, 1 for density 3.
    mutable QImage m_finer[2];
    mutable bool m_finerLoaded[2] = {false, false};
    mutable QImage m_scaled;
    mutable int m_scaledDensity = 0;
    // The last part drawn with a source rectangle (strip cells, fills), scaled to its last size.
    mutable QImage m_scaledPart;
    mutable QRect m_scaledSource;
    mutable int m_scaledPartDensity = 0;
};

// Starts decoding a picture at a density (its "@2x"/"@3x" file above 1) on a worker thread, so that
// the window's thread later takes it from the cache instead of decoding it itself (waiting for the
// worker if it has not finished).
void PrefetchSkinPicture(const QString& relativeName, int density);

// Drops every cached decoded picture (after the skin files changed on disk).
void ClearSkinImageCache();
