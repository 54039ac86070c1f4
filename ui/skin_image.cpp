/*
 * Turns skin picture names into files and draws them at the pixel density that suits the window.
 * The resolved path is the key of shared tables that hold decoded pictures, header sizes and
 * decodes under way. A slot reads the size first and fetches the pixels through these tables at
 * first use, which is where a prefetched decode is picked up. Drawing then chooses a density,
 * scales to device pixels and keeps the result in the slot for the next paint.
 */
#include "ui/skin_image.h"

#include "ui/ui_metrics.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <future>
#include <mutex>

namespace {

// Guards Cache(), SizeCache() and Pending(). These hand out references to the tables, so a caller
// holds the lock for as long as it uses them.
std::mutex g_cacheMutex;

QHash<QString, QImage>& Cache() {
    static QHash<QString, QImage> cache;
    return cache;
}

// Picture sizes read from the file headers; an unreadable file has an empty size.
QHash<QString, QSize>& SizeCache() {
    static QHash<QString, QSize> sizes;
    return sizes;
}

// A decoded picture answers first; a failed decode, stored as a null image, counts as an empty
// size.
QSize CachedSize(const QString& path) {
    std::lock_guard lock(g_cacheMutex);
    if (const auto decoded = Cache().constFind(path); decoded != Cache().constEnd())
        return decoded->size();
    auto& sizes = SizeCache();
    if (const auto known = sizes.constFind(path); known != sizes.constEnd())
        return *known;
    QImageReader reader(path);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    sizes.insert(path, size);
    return size;
}

// Decodes being made on a worker (PrefetchSkinPicture), by path.
QHash<QString, std::shared_future<QImage>>& Pending() {
    static QHash<QString, std::shared_future<QImage>> pending;
    return pending;
}

// Touches no shared table, so a worker can run it without the lock.
QImage Decode(const QString& path) {
    QImage image(path);
    if (!image.isNull())
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

// The lock is let go while the picture is decoded or waited for, so that other paths stay
// available meanwhile.
QImage LoadCached(const QString& path) {
    std::shared_future<QImage> pending;
    {
        std::lock_guard lock(g_cacheMutex);
        auto& cache = Cache();
        auto it = cache.find(path);
        if (it != cache.end())
            return it.value();
        if (auto made = Pending().constFind(path); made != Pending().constEnd())
            pending = *made;
    }
    // A decode already under way on the worker is waited for rather than made twice.
    const QImage image = pending.valid() ? pending.get() : Decode(path);
    std::lock_guard lock(g_cacheMutex);
    // A failed load is remembered as well, so a missing file is not searched for on every paint.
    Cache().insert(path, image);
    Pending().remove(path);
    return image;
}

} // namespace

QString SkinPath(const QString& relativeName) {
    QString name = relativeName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The two parts are joined as they are, so g_moduleDir has to end with a separator.
    const QString path = g_moduleDir + name;
    // A frame asked for as "*.bmp" is read from its compressed "*.png" when only that one is there.
    const QString stored = StoredPictureName(path);
    // When both files exist, the name asked for wins; when neither does, its path is returned and
    // loading it fails later.
    if (stored != path && !QFileInfo::exists(path) && QFileInfo::exists(stored))
        return stored;
    return path;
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

// The path must be built just as Load and ImageFor build it, or the decode would be stored under a
// key they do not look up.
void PrefetchSkinPicture(const QString& relativeName, int density) {
    const QString base = SkinPath(relativeName);
    const QString path = density > 1 ? SkinVariantPath(base, density) : base;
    std::lock_guard lock(g_cacheMutex);
    if (Cache().contains(path) || Pending().contains(path))
        return;
    // Keeping the future lets this call return at once: dropping the last future of a std::async
    // task waits for the task.
    Pending().insert(path, std::async(std::launch::async, [path] { return Decode(path); }).share());
}

// Sizes go together with the pictures, since Image() rejects a picture that differs from its
// recorded size. Slots keep what they hold until they are loaded again.
void ClearSkinImageCache() {
    std::lock_guard lock(g_cacheMutex);
    Cache().clear();
    SizeCache().clear();
}

bool SkinImage::Load(const QString& relativeName) {
    return LoadPath(SkinPath(relativeName));
}

// True means the header gave a size; the pixels may still fail to decode later.
bool SkinImage::LoadPath(const QString& path) {
    Free();
    m_path = path;
    m_size = CachedSize(path);
    return !m_size.isEmpty();
}

// The flag is set before the attempt, so a failure is not retried until the next load. The mutable
// members are filled without a lock, so a slot must not be used by two threads at once.
const QImage& SkinImage::Image() const {
    if (!m_decoded) {
        m_decoded = true;
        if (!m_size.isEmpty()) {
            m_image = LoadCached(m_path);
            // A file that changed or fails to decode after its header was read draws nothing.
            if (m_image.size() != m_size)
                m_image = QImage();
        }
    }
    return m_image;
}

// m_scaledSource may keep its old value, because the emptied m_scaledPart no longer matches a
// target size and is made anew.
void SkinImage::Free() {
    m_path.clear();
    m_size = QSize();
    m_image = QImage();
    m_decoded = false;
    for (int i = 0; i < 2; ++i) {
        m_finer[i] = QImage();
        m_finerLoaded[i] = false;
    }
    m_scaled = QImage();
    m_scaledPart = QImage();
    m_scaledDensity = 0;
    m_scaledPartDensity = 0;
}

// For a 40x20 picture at density 3, a 120x60 file is taken, else an 80x40 one, else the 1x
// picture. Each finer file is tried once per load.
const QImage& SkinImage::ImageFor(int density) const {
    // The finest picture present up to the density asked for; a finer file must be exactly that many
    // times the 1x size, else it is not used.
    for (int d = std::min(density, 3); d >= 2; --d) {
        const int index = d - 2;
        if (!m_finerLoaded[index]) {
            m_finerLoaded[index] = true;
            const QImage finer = IsNull() ? QImage() : LoadCached(SkinVariantPath(m_path, d));
            if (!finer.isNull() && finer.size() == m_size * d)
                m_finer[index] = finer;
        }
        if (!m_finer[index].isNull())
            return m_finer[index];
    }
    return Image();
}

// Works back from the picture found, not the density wanted: an 80 pixel wide picture for a 40
// pixel slot gives 2.
int SkinImage::DensityFor(const QPainter& painter) const {
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage& image = ImageFor(SkinDensityFor(g_uiScale * dpr));
    return m_size.width() > 0 ? image.width() / m_size.width() : 1;
}

void SkinImage::Draw(QPainter& painter, const CRect& dst) const {
    if (IsNull() || dst.IsEmpty())
        return;
    const int density = DensityFor(painter);
    const QImage& source = ImageFor(density);
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The target is in device pixels, so a width of 50 at ratio 1.5 is scaled to 75 and the
    // painter need not stretch it again.
    const QSize target(qRound(dst.Width() * dpr), qRound(dst.Height() * dpr));
    if (target == source.size()) {
        painter.drawImage(dst.ToQRect(), source);
        return;
    }
    if (m_scaled.size() != target || m_scaledDensity != density) {
        m_scaledDensity = density;
        m_scaled = source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    painter.drawImage(dst.ToQRect(), m_scaled);
}

void SkinImage::Draw(QPainter& painter, const CRect& dst, const QRect& src) const {
    if (IsNull() || dst.IsEmpty() || src.isEmpty())
        return;
    // The whole picture goes through m_scaled, which leaves m_scaledPart to real parts.
    if (src == QRect(QPoint(0, 0), m_size)) {
        Draw(painter, dst);
        return;
    }
    const int density = DensityFor(painter);
    const QImage& source = ImageFor(density);
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize target(qRound(dst.Width() * dpr), qRound(dst.Height() * dpr));
    if (m_scaledSource != src || m_scaledPart.size() != target || m_scaledPartDensity != density) {
        m_scaledSource = src;
        m_scaledPartDensity = density;
        // At density 2, a 20x20 part at (10, 0) becomes 40x40 at (20, 0). It is cut out before
        // scaling so that smoothing does not mix in neighbouring cells.
        const QRect part(src.topLeft() * density, src.size() * density);
        m_scaledPart = source.copy(part).scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    painter.drawImage(dst.ToQRect(), m_scaledPart);
}
