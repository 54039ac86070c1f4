#include "ui/ui_metrics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>

float g_uiScale = 1.0f;
float g_dpiFactor = 1.0f;
QString g_moduleDir;
QString g_uiFontFace = QStringLiteral("Tahoma");
int g_uiFontHeight = 16;
int g_uiFontCharset = 1;

float ComputeUiScale(int cx, int cy) {
    if (cx >= 2401 && cy >= 1601)
        return 2.0f;
    if (cx < 1801 || cy <= 1200)
        return 1.0f;
    return 1.5f;
}

bool SetUiScale(float scale) {
    if (scale != 1.0f && scale != 1.5f && scale != 2.0f)
        return false;
    g_uiScale = scale;
    return true;
}

void InitUiMetrics(const QScreen* screen) {
    if (!screen)
        return;
    // Logical pixels: the device pixel ratio scales the whole window on top of this, so
    // nothing is scaled twice on a HiDPI screen.
    const QSize work = screen->availableSize();
    SetUiScale(ComputeUiScale(work.width(), work.height()));
    g_dpiFactor = static_cast<float>(screen->logicalDotsPerInchX() / 96.0);
}

void InitModuleDir() {
    // Built: the skins lie beside the executable. Installed: in <prefix>/share/korvex.
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QString installed = QDir::cleanPath(beside + QStringLiteral("../share/korvex")) + QLatin1Char('/');
    g_moduleDir = (!QFileInfo::exists(beside + QStringLiteral("skins")) &&
                   QFileInfo::exists(installed + QStringLiteral("skins")))
                      ? installed
                      : beside;
}

void ApplyUiFont(const QString& face, int height, int charset) {
    g_uiFontFace = face;
    g_uiFontHeight = height;
    g_uiFontCharset = charset;
}

QFont MakeUiFont(int height, const QString& face) {
    // The face is requested by name; fontconfig substitutes an installed sans-serif font of the
    // same role when it is missing.
    QFont font(face);
    font.setStyleHint(QFont::SansSerif);
    // A cell height includes the internal leading; the pixel size of the glyphs is a little smaller.
    font.setPixelSize(qMax(1, height * 7 / 8));
    font.setWeight(QFont::Normal);
    return font;
}
