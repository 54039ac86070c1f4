#pragma once

#include "ui/ui_rect.h"

#include <QFont>
#include <QString>

class QScreen;

// Global UI metrics, set once at start-up and read everywhere. The scale is set only through
// SetUiScale (or InitUiMetrics), the font only through ApplyUiFont with the font the language chose.
extern float g_uiScale;      // 1, 1.5 or 2
extern float g_dpiFactor;    // logical pixels per inch / 96
extern QString g_moduleDir;  // the folder holding skins/, ending in '/'
extern QString g_uiFontFace; // UI font chosen with the language
extern int g_uiFontHeight;   // its cell height in pixels
extern int g_uiFontCharset;  // 134 for Chinese, else 1

// The scale for a work area of cx x cy logical pixels: 2 from 2401 x 1601 up, 1 below 1801 wide
// or up to 1200 high, else 1.5.
float ComputeUiScale(int cx, int cy);

// The scale for a work area of cx x cy logical pixels on a screen of device pixel ratio ratio: the
// scale above, or, when the 1127 x 740 window does not fit at it, the largest of 1, 0.75 and 0.5
// whose window fits. A scale below 1 is taken only while scale x ratio stays at least 1 (the window
// never has fewer device pixels than its design); when none fits, the smallest such scale.
float FittingUiScale(int cx, int cy, double ratio);

// Sets g_uiScale; false (and no change) for a value other than 0.5, 0.75, 1, 1.5 or 2 (the two below 1
// only fit the window onto a small high-density screen).
bool SetUiScale(float scale);

// Sets g_uiScale from the screen's available size and device pixel ratio (FittingUiScale) and
// g_dpiFactor from its logical DPI.
void InitUiMetrics(const QScreen* screen);

// Sets g_moduleDir to the executable's folder, or to <prefix>/share/korvex when installed.
void InitModuleDir();

// Keeps the UI font the language chose (face, cell height already scaled, character set) for every
// control and popup created afterwards.
void ApplyUiFont(const QString& face, int height, int charset);

// A font with the UI font's parameters and the given cell height and face.
QFont MakeUiFont(int height, const QString& face);
inline QFont MakeUiFont() {
    return MakeUiFont(g_uiFontHeight, g_uiFontFace);
}

// Design pixels to window pixels: int(d x scale), truncating toward zero.
inline int Scaled(double design) {
    return static_cast<int>(design * g_uiScale);
}
inline CRect ScaledRect(int left, int top, int right, int bottom) {
    return {Scaled(left), Scaled(top), Scaled(right), Scaled(bottom)};
}
