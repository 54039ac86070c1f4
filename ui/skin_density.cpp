/*
 * Pure string and number rules for skin files: the name for a density, the density for a zoom
 * factor and the stored name of a frame.
 */
#include "ui/skin_density.h"

QString SkinVariantPath(const QString& path, int density) {
    if (density <= 1)
        return path;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const QString suffix = QStringLiteral("@%1x").arg(density);
    // A dot before the last slash belongs to a folder: "a.b/icon" becomes "a.b/icon@2x".
    if (dot <= slash)
        return path + suffix;
    return path.left(dot) + suffix + path.mid(dot);
}

int SkinDensityFor(double factor) {
    if (factor <= 1.0)
        return 1;
    if (factor <= 2.0)
        return 2;
    return 3;
}

QString StoredPictureName(const QString& name) {
    if (!name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        return name;
    return name.left(name.size() - 4) + QStringLiteral(".png");
}
