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

void DrawTrayBatteryIcon(QPainter& p, const QSize& s, int step, int stepCount, bool charging) {
    DrawProgramIcon(p, s);
    const qreal side = std::min(s.width(), s.height());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The battery covers the lower part of the tile, with a dark rim so it reads over the mouse.
    const qreal rim = std::max<qreal>(1.0, side / 16.0);
    const QRectF body(side * 0.04, side * 0.56, side * 0.84, side * 0.40);
    const QRectF nub(body.right(), body.top() + body.height() * 0.3, side * 0.08, body.height() * 0.4);
    p.setPen(Qt::NoPen);
    p.setBrush(kWindow);
    p.drawRoundedRect(body.adjusted(-rim / 2, -rim / 2, rim / 2, rim / 2), rim * 1.5, rim * 1.5);
    p.drawRect(nub.adjusted(0, -rim / 2, rim / 2, rim / 2));
    p.setBrush(kTextBright);
    p.drawRect(nub);
    p.setPen(QPen(kTextBright, rim));
    p.setBrush(kWindow);
    const QRectF shell = body.adjusted(rim / 2, rim / 2, -rim / 2, -rim / 2);
    p.drawRoundedRect(shell, rim, rim);
    // The charge: a quarter per step above the lowest, which keeps a thin red sliver.
    const QRectF inner = shell.adjusted(rim, rim, -rim, -rim);
    const qreal part = step <= 0 ? 0.2 : qreal(step + 1) / qreal(std::max(1, stepCount));
    const QColor colour = step <= 0 ? kRed : step == 1 ? kOrange : kGreen;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRect(QRectF(inner.left(), inner.top(), std::max<qreal>(1.0, inner.width() * part), inner.height()));
    if (charging) {
        // A lightning mark across the battery, outlined in the tile colour.
        const QPointF c = body.center();
        const qreal h = body.height() * 0.5;
        const qreal w = body.width() * 0.16;
        QPainterPath bolt;
        bolt.moveTo(c + QPointF(w * 0.3, -h));
        bolt.lineTo(c + QPointF(-w, h * 0.15));
        bolt.lineTo(c + QPointF(-w * 0.05, h * 0.15));
        bolt.lineTo(c + QPointF(-w * 0.3, h));
        bolt.lineTo(c + QPointF(w, -h * 0.15));
        bolt.lineTo(c + QPointF(w * 0.05, -h * 0.15));
        bolt.closeSubpath();
        p.setPen(QPen(kWindow, std::max<qreal>(1.0, rim * 0.8)));
        p.setBrush(QColor(0xFF, 0xD8, 0x3A));
        p.drawPath(bolt);
    }
    p.restore();
}
