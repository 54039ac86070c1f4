#include "ui/control_text.h"

#include <QFontMetrics>
#include <QPainter>

QColor FromColorRef(ColorRefValue value) {
    // Red is the low byte: kTextYellow, 0x00FFFF, gives red 255, green 255, blue 0.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

namespace {

std::function<void(const DrawnText&)>& Observer() {
    static std::function<void(const DrawnText&)> observer;
    return observer;
}

} // namespace

void SetDrawnTextObserver(std::function<void(const DrawnText&)> observer) {
    Observer() = std::move(observer);
}

void DrawControlText(QPainter& painter, const QFont& font, const CRect& rect, const QString& text,
                     ColorRefValue color, uint32_t format) {
    if (text.isEmpty() || rect.IsEmpty())
        return;
    int flags = 0;
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    if (singleLine && (format & DT_VCENTER))
        flags |= Qt::AlignVCenter;
    else if (singleLine && (format & DT_BOTTOM))
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    if (!singleLine && (format & DT_WORDBREAK))
        flags |= Qt::TextWordWrap;

    QString shown = text;
    if ((format & DT_WORD_ELLIPSIS) && !(flags & Qt::TextWordWrap)) {
        const QFontMetrics metrics(font);
        shown = metrics.elidedText(text, Qt::ElideRight, rect.Width());
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(FromColorRef(color));
    painter.drawText(rect.ToQRect(), flags, shown);
    painter.restore();
    if (Observer()) {
        const QFontMetrics metrics(font);
        bool fits = false;
        if (flags & Qt::TextWordWrap) {
            const QRect needed = metrics.boundingRect(QRect(0, 0, rect.Width(), 1 << 20),
                                                      Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
            fits = needed.width() <= rect.Width() && needed.height() <= rect.Height();
        } else {
            fits = shown == text && metrics.horizontalAdvance(text) <= rect.Width() &&
                   metrics.height() <= rect.Height() + 2;
        }
        Observer()({text, font, rect, format, fits});
    }
}
