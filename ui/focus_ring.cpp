/*
 * Paints the ring as four filled bands inside the given rectangle, all FocusRingWidth() pixels
 * thick.
 */
#include "ui/focus_ring.h"

#include "ui/control_text.h"
#include "ui/ui_globals.h"
#include "ui/ui_metrics.h"

#include <QPainter>

#include <algorithm>

int FocusRingWidth() {
    return std::max(1, Scaled(2));
}

void DrawFocusRing(QPainter& dc, const CRect& rect) {
    // Nothing is drawn unless a gap stays open inside: at width 2 a side must be at least 5
    // pixels.
    const int width = FocusRingWidth();
    if (rect.Width() <= 2 * width || rect.Height() <= 2 * width)
        return;
    const QColor accent = FromColorRef(kAccentColor);
    // Four bands on whole pixels: sharp at every scale and never outside the rectangle.
    const QRect r = rect.ToQRect();
    dc.fillRect(QRect(r.left(), r.top(), r.width(), width), accent);
    // QRect::bottom() is top + height - 1, hence the + 1.
    dc.fillRect(QRect(r.left(), r.bottom() + 1 - width, r.width(), width), accent);
    dc.fillRect(QRect(r.left(), r.top() + width, width, r.height() - 2 * width), accent);
    dc.fillRect(QRect(r.right() + 1 - width, r.top() + width, width, r.height() - 2 * width), accent);
}
