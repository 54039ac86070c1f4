#include "ui/skin_image.h"

#include "ui/ui_metrics.h"

#include <QHash>
#include <QPainter>

#include <mutex>

namespace {

std::mutex g_cacheMutex;

QHash<QString, QImage>& Cache() {
    static QHash<QString, QImage> cache;
    return cache;
}

QImage LoadCached(const QString& path) {
    std::lock_guard lock(g_cacheMutex);
    auto& cache = Cache();
    auto it = cache.find(path);
    if (it != cache.end())
        return it.value();
    QImage image(path);
    if (!image.isNull())
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A failed load is remembered as well, so a missing file is not searched for on every paint.
    cache.insert(path, image);
    return image;
}

} // namespace

QString SkinPath(const QString& relativeName) {
    QString name = relativeName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return g_moduleDir + name;
}

QString ResourceImageName(int resourceId) {
    switch (resourceId) {
    case 128:
        return QStringLiteral("skins/resources/icon_128.png");
    case 287:
        return QStringLiteral("skins/resources/bitmap_287.bmp");
    case 364:
        return QStringLiteral("skins/resources/bitmap_364.bmp");
    default:
        return QStringLiteral("skins/resources/png_%1.png").arg(resourceId);
    }
}

void ClearSkinImageCache() {
    std::lock_guard lock(g_cacheMutex);
    Cache().clear();
}

bool SkinImage::Load(const QString& relativeName) {
    return LoadPath(SkinPath(relativeName));
}

bool SkinImage::LoadPath(const QString& path) {
    m_image = LoadCached(path);
    m_scaled = QImage();
    m_scaledPart = QImage();
    return !m_image.isNull();
}

void SkinImage::Free() {
    m_image = QImage();
    m_scaled = QImage();
    m_scaledPart = QImage();
}

void SkinImage::Draw(QPainter& painter, const CRect& dst) const {
    if (m_image.isNull() || dst.IsEmpty())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize target(qRound(dst.Width() * dpr), qRound(dst.Height() * dpr));
    if (target == m_image.size()) {
        painter.drawImage(dst.ToQRect(), m_image);
        return;
    }
    if (m_scaled.size() != target)
        m_scaled = m_image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(dst.ToQRect(), m_scaled);
}

void SkinImage::Draw(QPainter& painter, const CRect& dst, const QRect& src) const {
    if (m_image.isNull() || dst.IsEmpty() || src.isEmpty())
        return;
    if (src == m_image.rect()) {
        Draw(painter, dst);
        return;
    }
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize target(qRound(dst.Width() * dpr), qRound(dst.Height() * dpr));
    if (m_scaledSource != src || m_scaledPart.size() != target) {
        m_scaledSource = src;
        m_scaledPart = m_image.copy(src).scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    painter.drawImage(dst.ToQRect(), m_scaledPart);
}
