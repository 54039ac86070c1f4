// The painting of a skinned dialog: its frame picture, invalidation, the controls drawn layer by
// layer into an off-screen image, and the copy of the invalidated region to the screen.
#include "ui/accessible_dialog.h"
#include "ui/control_text.h"
#include "ui/dlg_base.h"
#include "ui/focus_ring.h"
#include "ui/ui_globals.h"
#include "ui/ui_metrics.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Opacity of a disabled control's look.
constexpr qreal kDisabledOpacity = 0.4;

} // namespace

bool CDlgBase::SetFrameBitmap(int resourceId) {
    return SetFrameBitmapFile(ResourceImageName(resourceId));
}

bool CDlgBase::SetFrameBitmapFile(const QString& relativeName) {
    const QImage frame(SkinPath(relativeName));
    return LoadFrame(frame);
}

bool CDlgBase::LoadFrame(const QImage& source) {
    if (source.isNull())
        return false;
    // Transparent pixels count as opaque black, as they do once the picture becomes a plain bitmap.
    const QImage frame =
        source.convertToFormat(QImage::Format_ARGB32_Premultiplied).convertToFormat(QImage::Format_RGB32);
    m_sizeFrame = frame.size();
    const int width = frame.width();
    const int height = frame.height();
    if (width >= m_sizeDesign.width() && height >= m_sizeDesign.height())
        m_nFrameInset = 0;
    else
        m_nFrameInset = std::min(std::min(width, 100), height);

    uint64_t red = 0, green = 0, blue = 0;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            red += qRed(line[x]);
            green += qGreen(line[x]);
            blue += qBlue(line[x]);
        }
    }
    const uint64_t count = uint64_t(width) * uint64_t(height);
    m_crBackground = uint32_t(red / count) | uint32_t(green / count) << 8 | uint32_t(blue / count) << 16;

    m_dcBackground = QImage(m_sizeFrame, QImage::Format_ARGB32_Premultiplied);
    m_dcBackground.fill(Qt::black);
    QPainter painter(&m_dcBackground);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRect target(0, 0, static_cast<int>((width - m_nFrameInset) * g_uiScale),
                       static_cast<int>((height - m_nFrameInset) * g_uiScale));
    painter.drawImage(target, frame, QRect(0, 0, 1127, 740).intersected(frame.rect()));
    return true;
}

void CDlgBase::DrawSubDialogFrame(QPainter& dc, const CRect& client, const QString& frameFile) {
    dc.fillRect(client.ToQRect(), FromColorRef(m_crBackground));
    if (!m_dcBackground.isNull()) {
        const int w = std::min(m_sizeFrame.width(), client.Width());
        const int h = std::min(m_sizeFrame.height(), client.Height());
        dc.drawImage(QPoint(0, 0), m_dcBackground, QRect(0, 0, w, h));
    }
    if (frameFile != m_frameFileName) {
        m_frameFileName = frameFile;
        m_frameFile.Load(frameFile);
    }
    const int dw = m_designSize.width();
    const int dh = m_designSize.height();
    m_frameFile.Draw(dc, {0, 0, Scaled(dw), Scaled(dh)},
                     QRect(0, 0, std::min(dw, m_frameFile.Width()), std::min(dh, m_frameFile.Height())));
}

void CDlgBase::InvalidateRect(const CRect& rect, bool) {
    update(rect.ToQRect());
}

void CDlgBase::InvalidateAll(bool) {
    update();
}

void CDlgBase::InvalidateControl(const CControlBase* control) {
    InvalidateRect(control->PaintRect());
}

void CDlgBase::InvalidateReaders(unsigned sharedWords) {
    if (sharedWords == 0)
        return;
    for (auto& layer : m_layers) {
        for (auto& control : layer) {
            if (control->IsDrawn() && (control->ReadsSharedWords() & sharedWords))
                InvalidateControl(control.get());
        }
    }
}

bool CDlgBase::NeedsPainting(const CRect& area, const CRect& clip) const {
    return area.Intersects(clip) && (!m_paintRegion || m_paintRegion->intersects(area.ToQRect()));
}

void CDlgBase::DrawControls(QPainter& dc, const CRect& clip) {
    for (auto& layer : m_layers) {
        for (auto& control : layer) {
            if (!control->IsDrawn())
                continue;
            const CRect area = control->PaintRect();
            if (!NeedsPainting(area, clip))
                continue;
            // A control never paints outside its paint rectangle, so invalidating that rectangle
            // always repaints everything it drew.
            dc.save();
            dc.setClipRect(area.ToQRect(), Qt::IntersectClip);
            if (control->IsDisabled() && control->ShowsDisabledLook())
                dc.setOpacity(kDisabledOpacity);
            control->Draw(dc, clip);
            dc.restore();
        }
    }
    if (const std::optional<CRect> ring = m_focus.RingToDraw(); ring && NeedsPainting(*ring, clip))
        ::DrawFocusRing(dc, *ring);
}

void CDlgBase::RenderTo(QImage& target) {
    RenderTo(target, QRegion());
}

void CDlgBase::RenderTo(QImage& target, const QRegion& region) {
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (!region.isEmpty()) {
        painter.setClipRegion(region);
        m_paintRegion = &region;
    }
    painter.fillRect(ClientRect().ToQRect(), Qt::black);
    OnDraw(painter, ClientRect());
    m_paintRegion = nullptr;
}

QImage CDlgBase::Render() {
    QImage image(m_sizeDesign, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    RenderTo(image);
    return image;
}

void CDlgBase::paintEvent(QPaintEvent* event) {
    // A minimised window paints its picture too: the window system keeps what a paint drew and shows
    // it again when the window is restored, without asking for another paint. (Start-up minimises the
    // window right after showing it, so its first expose often comes while it is minimised.)
    QPainter screen(this);
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    QRegion region = event->region();
    if (m_offscreen.size() != pixels || m_offscreen.devicePixelRatio() != ratio) {
        m_offscreen = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_offscreen.setDevicePixelRatio(ratio);
        region = rect();
    }
    // Only the invalidated region is drawn, and only the controls that meet it.
    RenderTo(m_offscreen, region);
    for (const QRect& part : region)
        screen.drawImage(part, m_offscreen,
                         QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
    // Whatever changed the look (a report of the mouse, a timer) may have changed what a screen
    // reader reads.
    NotifyAccessibleChanges(*this);
}
