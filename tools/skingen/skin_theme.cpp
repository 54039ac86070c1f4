/*
 * Supplies the shared drawing steps of the skin pictures. ButtonFace and Caption leave their pen,
 * brush or font set on the painter, while Chevron puts the painter back as it was.
 */
#include "skin_theme.h"

#include <QPainter>

namespace theme {

QFont Font(qreal pixelSize, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // Rounded to whole pixels and kept at 1 or more, as Qt takes no pixel size of 0: 0.4 would
    // round to 0.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setBold(bold);
    return font;
}

QPainterPath Rounded(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void ButtonFace(QPainter& p, const QRectF& rect, Look look, qreal radius) {
    // Half a pixel in, the 1-wide outline stays inside rect: from 0 to 20 it runs along 0.5 and
    // 19.5.
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    switch (look) {
    case kNormal:
        fill.setColorAt(0, kPanelRaised);
        fill.setColorAt(1, kPanel);
        p.setPen(QPen(kBorder, 1));
        break;
    case kHover:
        fill.setColorAt(0, kPanelHover);
        fill.setColorAt(1, kPanelRaised);
        p.setPen(QPen(kAccent, 1));
        break;
    case kActive:
        fill.setColorAt(0, kAccent);
        fill.setColorAt(1, kAccentDark);
        p.setPen(QPen(kAccent.lighter(130), 1));
        break;
    }
    p.setBrush(fill);
    p.drawPath(Rounded(r, radius));
}

void Caption(QPainter& p, const QRectF& rect, const QString& text, const QColor& color, qreal size,
             bool bold) {
    p.setFont(Font(size, bold));
    p.setPen(color);
    p.drawText(rect, Qt::AlignCenter, text);
}

void Chevron(QPainter& p, QPointF centre, qreal size, int angle, const QColor& color, qreal width) {
    p.save();
    p.translate(centre);
    // Qt turns clockwise for positive angles, so the minus sign makes 90 turn the down-pointing
    // shape to the right.
    p.rotate(-angle);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const qreal h = size / 2;
    p.drawPolyline(QPolygonF({QPointF(-h, -h / 2), QPointF(0, h / 2), QPointF(h, -h / 2)}));
    p.restore();
}

} // namespace theme
