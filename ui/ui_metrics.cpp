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

float FittingUiScale(int cx, int cy, double ratio) {
    const float chosen = ComputeUiScale(cx, cy);
    const auto fits = [cx, cy](float scale) { return int(1127 * scale) <= cx && int(740 * scale) <= cy; };
    if (fits(chosen))
        return chosen;
    float smallest = chosen;
    for (float scale : {1.0f, 0.75f, 0.5f}) {
        if (scale > chosen || (scale < 1.0f && scale * ratio < 1.0 - 1e-6))
            continue;
        if (fits(scale))
            return scale;
        smallest = scale;
    }
    return smallest;
}

bool SetUiScale(float scale) {
    if (scale != 0.5f && scale != 0.75f && scale != 1.0f && scale != 1.5f && scale != 2.0f)
        return false;
    g_uiScale = scale;
    return true;
}

void InitUiMetrics(const QScreen* screen) {
    if (!screen)
        return;
    // Logical pixels: the device pixel ratio scales the whole window on top of this, so
    // nothing is scaled twice on a HiDPI screen; on a small one the scale goes below 1 so that the
    // window fits.
    const QSize work = screen->availableSize();
    SetUiScale(FittingUiScale(work.width(), work.height(), screen->devicePixelRatio()));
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
