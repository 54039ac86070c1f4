#include "program_icon_picture.h"

#include "skin_theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace theme;

void DrawProgramIcon(QPainter& p, const QSize& s) {
    const qreal side = std::min(s.width(), s.height());
    auto at = [side](qreal x, qreal y) { return QPointF(x * side, y * side); };
    // Lines stay at least one pixel wide at the smallest size.
    const qreal line = std::max<qreal>(1.0, side / 28.0);

    // The tile.
    const QRectF tile(0, 0, side, side);
    QLinearGradient ground(tile.topLeft(), tile.bottomLeft());
    ground.setColorAt(0, kPanelRaised);
    ground.setColorAt(1, kWindow);
    p.setPen(side >= 32 ? QPen(kBorder, line / 2) : Qt::NoPen);
    p.setBrush(ground);
    const qreal corner = side * 0.22;
    p.drawRoundedRect(tile.adjusted(line / 4, line / 4, -line / 4, -line / 4), corner, corner);

    // The body: a rounded capsule, slightly wider at the palm.
    const QRectF body(at(0.27, 0.12), at(0.73, 0.88));
    QPainterPath shape;
    shape.moveTo(at(0.5, 0.12));
    shape.cubicTo(at(0.68, 0.12), at(0.73, 0.26), at(0.73, 0.42));
    shape.lineTo(at(0.73, 0.64));
    shape.cubicTo(at(0.73, 0.80), at(0.63, 0.88), at(0.5, 0.88));
    shape.cubicTo(at(0.37, 0.88), at(0.27, 0.80), at(0.27, 0.64));
    shape.lineTo(at(0.27, 0.42));
    shape.cubicTo(at(0.27, 0.26), at(0.32, 0.12), at(0.5, 0.12));
    QLinearGradient fill(body.topLeft(), body.bottomRight());
    fill.setColorAt(0, kAccent.lighter(115));
    fill.setColorAt(1, kAccentDark);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shape);

    // The two buttons: a parting down the middle and the edge of the palm, in the tile's colour.
    p.save();
    p.setClipPath(shape);
    p.setPen(QPen(kWindow, line, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(at(0.5, 0.10), at(0.5, 0.40));
    p.drawLine(at(0.25, 0.40), at(0.75, 0.40));
    p.restore();

    // The wheel, bright over the parting; at the smallest sizes an outline would swallow it.
    const QRectF wheel(at(0.5 - 0.045, 0.19), at(0.5 + 0.045, 0.33));
    p.setPen(side >= 24 ? QPen(kWindow, line * 0.8) : QPen(Qt::NoPen));
    p.setBrush(kTextBright);
    p.drawRoundedRect(wheel, wheel.width() / 2, wheel.width() / 2);
}
