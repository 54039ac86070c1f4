#pragma once

#include <QString>

// Skin pictures exist at pixel densities 1, 2 and 3 under one name.

// The file of a picture drawn at a density: "name.png" for 1, "name@2x.png" for 2, "name@3x.png" for 3.
QString SkinVariantPath(const QString& path, int density);

// The density that fits drawing at factor window pixels per design pixel: the smallest one at least as
// fine, 3 at most.
int SkinDensityFor(double factor);

// The name a picture is stored under. The opaque frames are named "*.bmp" where the program asks for
// them, but the skin generator stores them compressed as PNG under "*.png" beside that name.
QString StoredPictureName(const QString& name);
