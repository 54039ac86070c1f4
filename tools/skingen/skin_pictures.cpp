/*
 * Paints the pictures of the skin in code and lists them in one table. Build adds an entry per
 * picture: a path under skins/, a size and a Draw callable. Nothing is painted while the table is
 * built; a callable paints only when it is later given a painter and a size. Factories such as
 * Button or Header capture their variant and return a Draw, while plain painters such as Frame or
 * Mouse are stored directly or wrapped in a lambda that supplies their extra arguments. Many
 * painters use fixed pixel positions, so the sizes in Build and the coordinates in the painters
 * have to change together.
 */
#include "skin_pictures.h"

#include "pages/tray_battery.h"
#include "program_icon_picture.h"
#include "skin_theme.h"
#include "ui/dial_geometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>

using namespace theme;

namespace {

using Draw = std::function<void(QPainter&, const QSize&)>;

// The whole picture, starting at the origin. Painters that stroke an outline inset it first, since
// half of the pen's width falls outside the path.
QRectF Area(const QSize& s) {
    return QRectF(0, 0, s.width(), s.height());
}

// Indexed by the same counter that looks() casts to a Look, so the order here must follow the
// values 0, 1 and 2 of that type. Otherwise a picture is filed under another look's name.
const char* const kLookSuffix[] = {"nr", "ov", "dn"};

// --- frames and panels ---------------------------------------------------------------------------

// A dialog frame: dark body, a title band, a thin accent line under it and a border.
void Frame(QPainter& p, const QSize& s, int titleHeight) {
    const QRectF r = Area(s);
    QLinearGradient body(0, 0, 0, s.height());
    body.setColorAt(0, kPanel);
    body.setColorAt(1, kWindow);
    p.fillRect(r, body);
    // The band and the line are painted over the body's gradient. With a title height of 30 the
    // band takes rows 0 to 29 and the accent line row 30.
    p.fillRect(QRectF(0, 0, s.width(), titleHeight), kPanelRaised);
    p.fillRect(QRectF(0, titleHeight, s.width(), 1), kAccent);
    p.setPen(QPen(kBorder, 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the one-pixel pen on the outermost pixels. The border comes
    // last so that the band and the accent line do not cover it at the sides.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

// The frame's border and inset around a flat fill, without the title band or gradient.
void Panel(QPainter& p, const QSize& s) {
    const QRectF r = Area(s).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(kBorder, 1));
    p.setBrush(kPanel);
    p.drawRect(r);
}

// The main window: title band and a soft glow behind the mouse picture.
void MainFrame(QPainter& p, const QSize& s) {
    Frame(p, s, 30);
    // The centre is the middle of the mouse picture: its corner (457, 171) plus half of 215 x 398
    // gives about (564, 370). If the picture moves in the window, the glow has to follow.
    QRadialGradient glow(QPointF(564, 370), 260);
    glow.setColorAt(0, QColor(0x35, 0xA0, 0xDE, 40));
    // The outer stop has the same colour with alpha 0, so the glow fades out at radius 260 without
    // a visible rim.
    glow.setColorAt(1, QColor(0x35, 0xA0, 0xDE, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(564, 370), 260, 260);
    Caption(p, QRectF(12, 0, 300, 30), QStringLiteral("Gaming Mouse"), kText, 13, true);
}

// The colour palette bitmap: a hue/lightness field and a hue/saturation field on the 0x0F0F0F ground.
void Palette(QPainter& p, const QSize& s) {
    p.fillRect(Area(s), QColor(0x0F, 0x0F, 0x0F));
    QImage field(204, 244, QImage::Format_RGB32);
    for (int y = 0; y < field.height(); ++y) {
        for (int x = 0; x < field.width(); ++x) {
            // Dividing by height - 1 makes the first row exactly 1 and the last exactly 0. The
            // lightness passed on then runs from 0.92 at the top to 0.08 at the bottom, so the
            // field reaches neither pure white nor pure black.
            const double lightness = 1.0 - double(y) / (field.height() - 1);
            // The hue is divided by the full width and so stops at 203/204. A hue of 1.0 would be
            // the same red as 0 and repeat the first column.
            field.setPixelColor(x, y,
                                QColor::fromHslF(double(x) / field.width(), 1.0, 0.08 + lightness * 0.84));
        }
    }
    p.drawImage(QPoint(18, 26), field);
    QImage grid(229, 164, QImage::Format_RGB32);
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x) {
            // At full value, saturation 1 in the top row gives the pure hue and saturation 0 in
            // the bottom row gives white.
            const double saturation = 1.0 - double(y) / (grid.height() - 1);
            grid.setPixelColor(x, y, QColor::fromHsvF(double(x) / grid.width(), saturation, 1.0));
        }
    }
    p.drawImage(QPoint(244, 26), grid);
    // Grey steps below the second field; none of them is the ground colour.
    for (int i = 0; i < 8; ++i) {
        // The greys run from 32 to 32 + 7 * 31 = 249, all above the ground's 15. A pitch of 28
        // with 26-pixel boxes leaves gaps of two pixels, and the last box ends at x = 466, inside
        // the field above, which ends at 473.
        const int v = 32 + i * 31;
        p.fillRect(QRect(244 + i * 28, 196, 26, 10), QColor(v, v, v));
    }
}

// --- buttons ---------------------------------------------------------------------------------------

Draw Button(Look look) {
    // The look is captured by value because the returned Draw runs long after this call has ended.
    // The other factories do the same with their arguments.
    return [look](QPainter& p, const QSize& s) { ButtonFace(p, Area(s), look, 3); };
}

Draw Glyph(Look look, int kind) {
    // Kind 0 is the cross and any other value the dash. The normal look paints no backing, so
    // whatever lies beneath shows around the strokes.
    return [look, kind](QPainter& p, const QSize& s) {
        const QRectF r = Area(s);
        if (look != kNormal) {
            p.setPen(Qt::NoPen);
            p.setBrush(kind == 0 ? kRed : kPanelHover);
            p.drawRoundedRect(r, 3, 3);
        }
        const QColor color = look == kNormal ? kText : kTextBright;
        p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
        // The margin scales with the width: at 15 pixels it is 4.2, so the strokes run from 4.2 to
        // 10.8.
        const qreal m = s.width() * 0.28;
        if (kind == 0) { // close
            p.drawLine(QPointF(m, m), QPointF(s.width() - m, s.height() - m));
            p.drawLine(QPointF(s.width() - m, m), QPointF(m, s.height() - m));
        } else { // minimise
            p.drawLine(QPointF(m, s.height() * 0.62), QPointF(s.width() - m, s.height() * 0.62));
        }
    };
}

Draw CheckBox(Look look) {
    // Hover changes only the border; the active look alone gets the accent fill and the tick.
    return [look](QPainter& p, const QSize& s) {
        const QRectF r = Area(s).adjusted(1, 1, -1, -1);
        p.setPen(QPen(look == kNormal ? kBorder : kAccent, 1.2));
        p.setBrush(look == kActive ? kAccent : kPanel);
        p.drawRoundedRect(r, 2, 2);
        if (look == kActive) {
            // The tick's width scales with the box but has a floor: 15 pixels give 1.875, while 11
            // pixels would give 1.375 and are raised to 1.4.
            p.setPen(QPen(kTextBright, std::max(1.4, s.width() / 8.0), Qt::SolidLine, Qt::RoundCap,
                          Qt::RoundJoin));
            // The corners of the tick are fractions of the inset box, so one shape serves both the
            // 15 and the 11 pixel pictures.
            p.drawPolyline(QPolygonF({QPointF(r.left() + r.width() * 0.22, r.top() + r.height() * 0.52),
                                      QPointF(r.left() + r.width() * 0.43, r.top() + r.height() * 0.74),
                                      QPointF(r.left() + r.width() * 0.8, r.top() + r.height() * 0.28)}));
        }
    };
}

Draw Radio(Look look) {
    // Unlike the check box, the active look keeps the panel fill and adds a centred dot, whose
    // radius is 28% of the ring's width: about 3.6 in a 15-pixel picture.
    return [look](QPainter& p, const QSize& s) {
        const QRectF r = Area(s).adjusted(1, 1, -1, -1);
        p.setPen(QPen(look == kNormal ? kBorder : kAccent, 1.2));
        p.setBrush(kPanel);
        p.drawEllipse(r);
        if (look == kActive) {
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            p.drawEllipse(r.center(), r.width() * 0.28, r.height() * 0.28);
        }
    };
}

// A section header bar with a chevron: closed (normal, hover) and open (the checked look: an accent
// band, a full accent edge and the chevron turned up).
Draw Header(Look look, bool left) {
    // The left flag only leaves out the chevron; the bands, the edge and the bottom line are the
    // same for both kinds of header.
    return [look, left](QPainter& p, const QSize& s) {
        const QRectF r = Area(s);
        QLinearGradient g(0, 0, 0, s.height());
        // Each look takes its two gradient stops from neighbouring theme colours. Active is tested
        // first, then hover, and normal is what remains, in both lines alike.
        g.setColorAt(0, look == kActive ? kAccentDark : look == kHover ? kPanelHover : kPanelRaised);
        g.setColorAt(1, look == kActive ? kPanelRaised : look == kHover ? kPanelRaised : kPanel);
        p.fillRect(r, g);
        p.fillRect(QRectF(0, 0, look == kActive ? 4 : 3, s.height()),
                   look == kNormal ? kAccentDark : kAccent);
        p.fillRect(QRectF(0, s.height() - 1, s.width(), 1), look == kActive ? kAccent : kBorder);
        if (!left) {
            // The chevron is placed from the right edge, so it keeps its distance when the
            // header's width changes.
            Chevron(p, QPointF(s.width() - 14, s.height() / 2.0), 8, look == kActive ? 180 : 0,
                    look == kNormal  ? kText
                    : look == kHover ? kAccent
                                     : kTextBright);
        }
    };
}

Draw Combo(Look look) {
    return [look](QPainter& p, const QSize& s) {
        // An active look is mapped to the hover face, so a combo box has no pressed face. Build
        // asks only for the normal and hover looks.
        ButtonFace(p, Area(s), look == kActive ? kHover : look, 3);
        Chevron(p, QPointF(s.width() - 11, s.height() / 2.0), 7, 0, look == kNormal ? kText : kAccent);
    };
}

Draw MenuItem(bool hover, bool submenu) {
    // The two flags are independent, which gives the four menu pictures in Build. The chevron's
    // angle of 90 is the one MoveIcon uses for its right-hand head, so it points towards the
    // submenu.
    return [hover, submenu](QPainter& p, const QSize& s) {
        p.fillRect(Area(s), hover ? kAccentDark : kPanel);
        if (hover)
            p.fillRect(QRectF(0, 0, 3, s.height()), kAccent);
        if (submenu)
            Chevron(p, QPointF(s.width() - 9, s.height() / 2.0), 6, 90, hover ? kTextBright : kText);
    };
}

// A profile slot: selected slots (nr2, ov2) carry the accent bar.
Draw ProfileSlot(bool hover, bool selected) {
    // Hover sets the face and selection adds the bar on top, so a slot can show both at once. The
    // face must be painted first or it would cover the bar.
    return [hover, selected](QPainter& p, const QSize& s) {
        ButtonFace(p, Area(s), hover ? kHover : kNormal, 3);
        if (selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            p.drawRoundedRect(QRectF(2, 3, 4, s.height() - 6), 2, 2);
        }
    };
}

Draw Plus(Look look) {
    return [look](QPainter& p, const QSize& s) {
        ButtonFace(p, Area(s), look, 3);
        p.setPen(QPen(look == kNormal ? kText : kTextBright, 1.8, Qt::SolidLine, Qt::RoundCap));
        // The strokes reach a fixed 5 pixels to each side of the centre, so the plus keeps its
        // size whatever the button's width.
        const QPointF c = Area(s).center();
        p.drawLine(c - QPointF(5, 0), c + QPointF(5, 0));
        p.drawLine(c - QPointF(0, 5), c + QPointF(0, 5));
    };
}

Draw Arrow(Look look, bool up) {
    // The chevron points down at angle 0 and up at 180, so both directions share one shape. Its
    // size follows the picture's width: 20 pixels give 9.
    return [look, up](QPainter& p, const QSize& s) {
        ButtonFace(p, Area(s), look, 3);
        Chevron(p, Area(s).center(), s.width() * 0.45, up ? 180 : 0, look == kNormal ? kText : kTextBright,
                2);
    };
}

Draw RatePill(int rate, bool down) {
    return [rate, down](QPainter& p, const QSize& s) {
        // A corner radius of half the height turns the ends into half circles. At a height of 20
        // the radius is 10 and the caption size 11.
        ButtonFace(p, Area(s), down ? kActive : kNormal, s.height() / 2.0);
        Caption(p, Area(s), QStringLiteral("%1Hz").arg(rate), down ? kTextBright : kText, s.height() * 0.55,
                true);
    };
}

Draw ColorSlot(bool selected) {
    return [selected](QPainter& p, const QSize& s) {
        // Together with the second inset in the drawing call, the outline lies one pixel inside
        // the picture. That is just enough for the two-pixel pen of the selected slot, which would
        // otherwise be cut off at the edges.
        const QRectF r = Area(s).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(selected ? kAccent : kBorder, selected ? 2 : 1));
        p.setBrush(kWindow);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    };
}

// --- the mouse -----------------------------------------------------------------------------------

// Badge centres of the number highlights, relative to the mouse picture (the main window's number
// points minus the picture's corner (457, 171), plus half a badge).
constexpr int kBadge = 20;
// Here x and y are the badge's top left corner inside the mouse picture; BadgeCentre adds the half
// badge that leads to the middle.
struct Badge {
    int number;
    int x;
    int y;
};
// There is no entry for 6, and 8 and 9 share one position. Mouse looks up 3, 4, 5, 7 and 8 to
// place the parts beneath them, so moving one of these badges moves the drawn part too.
constexpr Badge kBadges[] = {{1, 68, 60},  {2, 151, 60},  {3, 106, 80}, {4, 10, 140},
                             {5, 14, 209}, {7, 159, 175}, {8, 30, 113}, {9, 30, 113}};

// Number 3, for example, gives (106 + 10, 80 + 10) = (116, 90). A number without an entry gives
// (0, 0), which would put a part in the corner, so callers must pass a listed one.
QPointF BadgeCentre(int number) {
    for (const Badge& b : kBadges) {
        if (b.number == number)
            return QPointF(b.x + kBadge / 2.0, b.y + kBadge / 2.0);
    }
    return {};
}

// The outline follows the picture's size, but the seams and badge positions are absolute pixels.
// The parts only fit together at the 215 x 398 that Build passes.
void Mouse(QPainter& p, const QSize& s, bool white) {
    const qreal w = s.width();
    const qreal h = s.height();
    // The white variant swaps the colours and nothing else, so both mice have the same outline and
    // the same badges fit either one.
    const QColor shell = white ? QColor(0xE4, 0xE7, 0xEB) : QColor(0x26, 0x2A, 0x31);
    const QColor shellDark = white ? QColor(0xB9, 0xBE, 0xC6) : QColor(0x14, 0x16, 0x1A);
    const QColor seam = white ? QColor(0x8E, 0x95, 0x9F) : QColor(0x05, 0x06, 0x08);

    QPainterPath body;
    // Four curves run clockwise from the top centre: to the right flank, the bottom, the left
    // flank and back to the start. The end points must meet, since the path is filled and outlined
    // as one shape.
    body.moveTo(w * 0.5, 8);
    body.cubicTo(w * 0.93, 8, w - 4, h * 0.25, w - 6, h * 0.5);
    body.cubicTo(w - 8, h * 0.78, w * 0.8, h - 6, w * 0.5, h - 6);
    body.cubicTo(w * 0.2, h - 6, 8, h * 0.78, 6, h * 0.5);
    body.cubicTo(4, h * 0.25, w * 0.07, 8, w * 0.5, 8);
    // The gradient runs across the width, dark at both flanks and light in the middle, which makes
    // the flat shape look rounded.
    QLinearGradient g(0, 0, w, 0);
    g.setColorAt(0, shellDark);
    g.setColorAt(0.5, shell);
    g.setColorAt(1, shellDark);
    p.setPen(QPen(seam, 2));
    p.setBrush(g);
    p.drawPath(body);

    // Button seams: a centre split down to the palm and the line behind the buttons.
    p.setPen(QPen(seam, 1.6));
    // A fixed pixel row rather than a share of the height. The curved line behind the buttons
    // starts and ends 10 pixels below it and bends upwards in the middle.
    const qreal buttonsEnd = 160;
    p.drawLine(QPointF(w / 2, 10), QPointF(w / 2, buttonsEnd));
    QPainterPath back;
    back.moveTo(10, buttonsEnd + 10);
    back.quadTo(w / 2, buttonsEnd - 8, w - 10, buttonsEnd + 10);
    // The gradient brush of the body is still set here and would fill the area between the curve
    // and its chord.
    p.setBrush(Qt::NoBrush);
    p.drawPath(back);

    // Wheel under badge 3.
    const QPointF wheel = BadgeCentre(3) - QPointF(8, 0);
    p.setPen(QPen(seam, 1.2));
    p.setBrush(QColor(0x10, 0x12, 0x15));
    p.drawRoundedRect(QRectF(wheel.x() - 8, wheel.y() - 26, 16, 52), 7, 7);
    p.setPen(QPen(kAccent, 1.2));
    // Seven ridges 6 pixels apart reach 18 pixels above and below the centre, inside the wheel's
    // half height of 26.
    for (int i = -3; i <= 3; ++i)
        p.drawLine(QPointF(wheel.x() - 5, wheel.y() + i * 6), QPointF(wheel.x() + 5, wheel.y() + i * 6));

    // DPI button behind the wheel, under badge 8.
    const QPointF dpi = BadgeCentre(8);
    p.setPen(QPen(seam, 1.2));
    p.setBrush(shellDark);
    p.drawRoundedRect(QRectF(dpi.x() - 7, dpi.y() - 12, 14, 24), 5, 5);

    // Side buttons on the left flank (badges 4 and 5) and the right-flank button (badge 7).
    for (int n : {4, 5}) {
        // Only the badge's y is used; x is pinned to the flank. Badge 4 has its centre at y = 150,
        // so its button spans 128 to 172, and badge 5 at 219 gives 197 to 241.
        const QPointF c = BadgeCentre(n);
        p.setBrush(shellDark);
        p.drawRoundedRect(QRectF(2, c.y() - 22, 12, 44), 5, 5);
    }
    const QPointF seven = BadgeCentre(7);
    // Pen and brush carry over from the side buttons. Setting either of them in between would
    // change this button's look.
    p.drawRoundedRect(QRectF(w - 14, seven.y() - 18, 12, 36), 5, 5);

    // Accent strip along the palm and the logo mark.
    p.setPen(Qt::NoPen);
    // The alpha of 150 lets the shell's shading show through the strip.
    p.setBrush(QColor(0x35, 0xA0, 0xDE, 150));
    p.drawRoundedRect(QRectF(w / 2 - 2, h * 0.55, 4, h * 0.25), 2, 2);
    Caption(p, QRectF(0, h * 0.83, w, 20), QStringLiteral("K"), white ? seam : kAccent, 16, true);
}

Draw NumberBadge(int n, bool serial) {
    // The flag chooses the shape as well as the colours: serial numbers are rounded boxes in panel
    // colours, the others accent discs.
    return [n, serial](QPainter& p, const QSize& s) {
        const QRectF r = Area(s).adjusted(1, 1, -1, -1);
        p.setPen(QPen(serial ? kBorder : kTextBright, 1.2));
        p.setBrush(serial ? kPanelRaised : kAccent);
        if (serial)
            p.drawRoundedRect(r, 4, 4);
        else
            p.drawEllipse(r);
        Caption(p, Area(s), QString::number(n), serial ? kAccent : kTextBright, s.height() * 0.6, true);
    };
}

// --- gauges --------------------------------------------------------------------------------------

void DpiBar(QPainter& p, const QSize& s, bool fill) {
    // Both variants have the same outline, so the filled bar lies exactly over the empty one. The
    // radius of half the width rounds the ends fully: 3.5 at a width of 7.
    const QRectF r = Area(s).adjusted(0.5, 0.5, -0.5, -0.5);
    if (fill) {
        QLinearGradient g(0, 0, 0, s.height());
        g.setColorAt(0, kAccent.lighter(130));
        g.setColorAt(1, kAccentDark);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
    } else {
        p.setPen(QPen(kBorder, 1));
        p.setBrush(kWindow);
    }
    p.drawRoundedRect(r, s.width() / 2.0, s.width() / 2.0);
}

// Only the point type changes and no factor is applied. Whatever is drawn through it has the right
// proportions only at the design size of the gauge or dial.
QPointF Scale(DesignPoint pt) {
    return QPointF(pt.x, pt.y);
}

// The power gauge with sector k lit and the minute marks.
void PowerGauge(QPainter& p, const QSize&, int lit) {
    // Eight sectors need nine rim points, because sector k lies between points k and k + 1 and the
    // last one reads index 8.
    for (int k = 0; k < 8; ++k) {
        QPolygonF sector({Scale(kPowerGaugeCentre), Scale(kPowerGaugeRim[k]), Scale(kPowerGaugeRim[k + 1])});
        p.setPen(QPen(kWindow, 1.5));
        // Sectors below the lit one are filled in the dark accent, the lit one in the bright
        // accent and the rest stay grey, so the gauge reads as filled up to its value.
        p.setBrush(k < lit ? kAccentDark : k == lit ? kAccent : kPanelRaised);
        p.drawPolygon(sector);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kPanel);
    // The disc covers the inner tips of the sectors, which turns the fan into a ring and clears
    // the ground for the text. It therefore has to come after the sectors and before the captions.
    p.drawEllipse(Scale(kPowerGaugeCentre), 26, 26);
    // Sector 0 stands for 3 minutes and sector 7 for 10. Build adds the same 3 when it names the
    // files.
    Caption(p, QRectF(40, 48, 60, 22), QStringLiteral("%1").arg(lit + 3), kTextBright, 16, true);
    Caption(p, QRectF(40, 66, 60, 14), QStringLiteral("min"), kText, 9);
}

void BatteryBody(QPainter& p, const QSize& s, const QColor& fill, bool outlineOnly) {
    const qreal w = s.width();
    const qreal h = s.height();
    // The cap ends at y = 0.5 + 4 = 4.5, exactly where the body begins, so the two parts meet
    // without a gap.
    const QRectF cap(w * 0.33, 0.5, w * 0.34, 4);
    const QRectF body(1, 4.5, w - 2, h - 5.5);
    p.setPen(QPen(kText, 1.4));
    // With outlineOnly set the fill argument is ignored, which is why Build can pass an empty
    // colour for the empty battery.
    p.setBrush(outlineOnly ? kWindow : fill);
    p.drawRoundedRect(body, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kText);
    p.drawRoundedRect(cap, 1, 1);
}

void Lightning(QPainter& p, const QSize& s) {
    const qreal w = s.width();
    const qreal h = s.height();
    // The points are fractions of the whole picture, and Build gives the bolt the same 30 x 61 as
    // the battery bodies. Laid over one of them at the same origin, it falls in the battery's
    // middle.
    QPolygonF bolt({QPointF(w * 0.58, h * 0.18), QPointF(w * 0.22, h * 0.56), QPointF(w * 0.48, h * 0.56),
                    QPointF(w * 0.4, h * 0.86), QPointF(w * 0.78, h * 0.44), QPointF(w * 0.52, h * 0.44)});
    p.setPen(QPen(kWindow, 1));
    p.setBrush(QColor(0xFF, 0xE0, 0x4A));
    p.drawPolygon(bolt);
}

void Dot(QPainter& p, const QSize& s, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(Area(s).adjusted(0.5, 0.5, -0.5, -0.5));
}

// The rate dial: sectors outlined, rate labels around the rim.
void DialBackground(QPainter& p, const DialGeometry& dial) {
    // The centre (75, 75) and the radii are fixed design pixels, not taken from a size. A change
    // of kDialDesignSize has to be carried through here and in DialSectorLit.
    p.setPen(QPen(kBorder, 1.5));
    p.setBrush(kPanel);
    p.drawEllipse(QPointF(75, 75), 70, 70);
    for (int i = 0; i < dial.sectorCount; ++i) {
        const DialSector& sector = dial.sectors[i];
        QPolygonF polygon;
        for (int k = 0; k < sector.count; ++k)
            polygon << Scale(sector.points[k]);
        p.setPen(QPen(kWindow, 2));
        p.setBrush(kPanelRaised);
        p.drawPolygon(polygon);
        // The mean of the corners serves as the sector's middle.
        QPointF centre;
        for (const QPointF& pt : polygon)
            centre += pt;
        centre /= polygon.size();
        // The label is moved outwards from the dial's centre by a quarter of its distance. A
        // sector with its middle at (75, 35) lies 40 pixels out, so its label goes 50 out, to (75,
        // 25).
        const QPointF label = QPointF(75, 75) + (centre - QPointF(75, 75)) * 1.25;
        // Sector i belongs to rate i, so the sectors of a dial must follow the order of
        // kPollingRates and must not outnumber its entries.
        const int rate = kPollingRates[i];
        // From 1000 up the label is shortened, so 2000 becomes 2K and 500 stays 500. The division
        // is in whole numbers and drops any remainder, so only full thousands are labelled
        // exactly.
        Caption(p, QRectF(label.x() - 22, label.y() - 8, 44, 16),
                rate >= 1000 ? QStringLiteral("%1K").arg(rate / 1000) : QString::number(rate), kText, 11,
                true);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kWindow);
    // The hub goes on after all the sectors so that it covers their inner ends, and the caption
    // goes on top of it.
    p.drawEllipse(QPointF(75, 75), 22, 22);
    Caption(p, QRectF(53, 64, 44, 22), QStringLiteral("Hz"), kAccent, 12, true);
}

// One rate's sector lit, transparent elsewhere, drawn over the dial.
void DialSectorLit(QPainter& p, const DialGeometry& dial, int index) {
    // The index picks both the sector and its rate, so it must be below the dial's sectorCount, as
    // the loop in Build makes sure.
    const DialSector& sector = dial.sectors[index];
    QPolygonF polygon;
    for (int k = 0; k < sector.count; ++k)
        polygon << Scale(sector.points[k]);
    p.setPen(QPen(kAccent.lighter(140), 1.5));
    // With an alpha of 190 the grey sector beneath still shows a little when this picture lies
    // over the dial.
    p.setBrush(QColor(0x35, 0xA0, 0xDE, 190));
    p.drawPolygon(polygon);
    p.setPen(Qt::NoPen);
    p.setBrush(kWindow);
    // The hub is painted again because the lit sector would otherwise run over it. It also covers
    // the Hz caption of the dial beneath and makes room for the rate.
    p.drawEllipse(QPointF(75, 75), 22, 22);
    QPointF centre;
    for (const QPointF& pt : polygon)
        centre += pt;
    centre /= polygon.size();
    // This must stay the same calculation as in DialBackground, so that the bright label lands
    // exactly on the dim one.
    const QPointF label = QPointF(75, 75) + (centre - QPointF(75, 75)) * 1.25;
    const int rate = kPollingRates[index];
    Caption(p, QRectF(label.x() - 22, label.y() - 8, 44, 16),
            rate >= 1000 ? QStringLiteral("%1K").arg(rate / 1000) : QString::number(rate), kTextBright, 11,
            true);
    // The rate appears a second time in the hub, larger and in the accent colour.
    Caption(p, QRectF(45, 62, 60, 26),
            rate >= 1000 ? QStringLiteral("%1K").arg(rate / 1000) : QString::number(rate), kAccent, 15, true);
}

// --- small icons ---------------------------------------------------------------------------------

void Folder(QPainter& p, const QSize& s, bool open) {
    const qreal w = s.width();
    const qreal h = s.height();
    p.setPen(QPen(kOrange.darker(130), 1));
    p.setBrush(kOrange.darker(115));
    // The tab comes first and the back overlaps its lower half, which joins the two into one
    // outline. The heights are fixed pixels that suit the 16-pixel icons.
    p.drawRoundedRect(QRectF(1, 3, w * 0.45, 4), 1, 1);
    p.drawRoundedRect(QRectF(1, 5, w - 2, h - 7), 1.5, 1.5);
    // The open folder adds a lighter, slanted front over the same back, so both states keep the
    // same outline behind it.
    if (open) {
        p.setBrush(kOrange);
        p.drawPolygon(
            QPolygonF({QPointF(3, 8), QPointF(w - 0.5, 8), QPointF(w - 3, h - 2), QPointF(1, h - 2)}));
    }
}

void Clock(QPainter& p, const QSize& s) {
    const QRectF r = Area(s).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(kAccent, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r);
    // The hands are lines from the centre, one straight up by 32% of the height and one to the
    // right by 25% of the width.
    p.drawLine(r.center(), r.center() - QPointF(0, r.height() * 0.32));
    p.drawLine(r.center(), r.center() + QPointF(r.width() * 0.25, 0));
}

void KeyArrow(QPainter& p, const QSize& s, bool down) {
    const QColor color = down ? kGreen : kOrange;
    const qreal w = s.width();
    const qreal h = s.height();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Both arrows have seven corners, a shaft 30% of the width wide and a head whose shoulders lie
    // at half height. The one pointing up is the other turned upside down.
    QPolygonF arrow =
        down ? QPolygonF({QPointF(w * 0.35, 1), QPointF(w * 0.65, 1), QPointF(w * 0.65, h * 0.5),
                          QPointF(w - 1, h * 0.5), QPointF(w * 0.5, h - 1), QPointF(1, h * 0.5),
                          QPointF(w * 0.35, h * 0.5)})
             : QPolygonF({QPointF(w * 0.5, 1), QPointF(w - 1, h * 0.5), QPointF(w * 0.65, h * 0.5),
                          QPointF(w * 0.65, h - 1), QPointF(w * 0.35, h - 1), QPointF(w * 0.35, h * 0.5),
                          QPointF(1, h * 0.5)});
    p.drawPolygon(arrow);
}

// A pointer move: a four-way cross of arrow heads.
void MoveIcon(QPainter& p, const QSize& s) {
    const QPointF c = Area(s).center();
    // At 16 pixels each arm is 6.72 long. The chevrons sit at 72% of that, about 4.8 from the
    // centre, so the ends of the arms reach into the heads.
    const qreal arm = s.width() * 0.42;
    p.setPen(QPen(kAccent, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c - QPointF(arm, 0), c + QPointF(arm, 0));
    p.drawLine(c - QPointF(0, arm), c + QPointF(0, arm));
    // Each entry pairs a unit direction, with y pointing down, with the angle that turns the
    // chevron the same way: 0 is down, 90 right, 180 up and 270 left.
    const struct {
        QPointF direction;
        int chevron;
    } heads[] = {{{0, -1}, 180}, {{1, 0}, 90}, {{0, 1}, 0}, {{-1, 0}, 270}};
    for (const auto& head : heads)
        Chevron(p, c + head.direction * arm * 0.72, s.width() * 0.3, head.chevron, kAccent, 1.4);
}

// A wheel turn: the wheel between an up and a down chevron.
void WheelIcon(QPainter& p, const QSize& s) {
    const qreal w = s.width();
    const qreal h = s.height();
    p.setPen(QPen(kAccent, 1.3));
    p.setBrush(Qt::NoBrush);
    // The wheel fills the height from 28% to 72%, which leaves room for the chevrons centred at
    // 12% and 88%.
    p.drawRoundedRect(QRectF(w * 0.34, h * 0.28, w * 0.32, h * 0.44), w * 0.16, w * 0.16);
    p.drawLine(QPointF(w * 0.5, h * 0.38), QPointF(w * 0.5, h * 0.5));
    Chevron(p, QPointF(w * 0.5, h * 0.12), w * 0.36, 180, kAccent, 1.3);
    Chevron(p, QPointF(w * 0.5, h * 0.88), w * 0.36, 0, kAccent, 1.3);
}

void RecordButton(QPainter& p, const QSize& s, bool recording) {
    ButtonFace(p, Area(s), recording ? kActive : kNormal, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(recording ? kRed.lighter(120) : kRed);
    // The dot ends at x = 14 + 5 = 19 and the caption's box starts at 20, so they cannot overlap.
    // The box ends 2 pixels before the right edge.
    p.drawEllipse(QPointF(14, s.height() / 2.0), 5, 5);
    Caption(p, QRectF(20, 0, s.width() - 22, s.height()), QStringLiteral("REC"), kTextBright,
            s.height() * 0.5, true);
}

void StatusIcon(QPainter& p, const QSize& s, int kind) {
    const qreal w = s.width();
    const qreal h = s.height();
    // One pen and an empty brush serve all three symbols. Kinds 0 and 1 are tested and every other
    // value falls through to the last.
    p.setPen(QPen(kAccent, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (kind == 0) { // cable plug
        p.drawRoundedRect(QRectF(w * 0.3, h * 0.15, w * 0.4, h * 0.4), 2, 2);
        p.drawLine(QPointF(w * 0.42, h * 0.15), QPointF(w * 0.42, h * 0.02));
        p.drawLine(QPointF(w * 0.58, h * 0.15), QPointF(w * 0.58, h * 0.02));
        p.drawLine(QPointF(w * 0.5, h * 0.55), QPointF(w * 0.5, h * 0.95));
    } else if (kind == 1) { // radio waves
        p.drawEllipse(QPointF(w / 2, h * 0.7), 1.5, 1.5);
        for (int i = 1; i <= 3; ++i) {
            const qreal r = i * w * 0.15;
            // QPainter::drawArc counts in sixteenths of a degree, anticlockwise from three
            // o'clock. Starting at 45 and spanning 90 degrees gives the quarter above the dot, and
            // at 24 pixels the radii are 3.6, 7.2 and 10.8.
            p.drawArc(QRectF(w / 2 - r, h * 0.7 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
        }
    } else { // Bluetooth rune
        // One unbroken stroke through six points, left open: its ends are the two tips on the
        // left.
        p.drawPolyline(
            QPolygonF({QPointF(w * 0.3, h * 0.3), QPointF(w * 0.7, h * 0.68), QPointF(w * 0.5, h * 0.88),
                       QPointF(w * 0.5, h * 0.12), QPointF(w * 0.7, h * 0.32), QPointF(w * 0.3, h * 0.7)}));
    }
}

void Logo(QPainter& p, const QSize& s) {
    Caption(p, Area(s), QStringLiteral("KORVEX"), kTextBright, s.height() * 0.55, true);
    // Starting at 20% and covering 60% of the width centres the line, and it stays 2 pixels clear
    // of the bottom edge.
    p.fillRect(QRectF(s.width() * 0.2, s.height() - 4, s.width() * 0.6, 2), kAccent);
}

void SliderThumb(QPainter& p, const QSize& s) {
    const QRectF r = Area(s).adjusted(1, 1, -1, -1);
    p.setPen(QPen(kTextBright, 1.5));
    p.setBrush(kAccent);
    p.drawEllipse(r);
}

// The slider track (Slider_bar) and the same track filled over its whole length (Slider_bar2), of
// which a slider shows the part up to its thumb.
void SliderBar(QPainter& p, const QSize& s, bool filled) {
    // The 4-pixel track is centred in the height, at 5 to 9 of 14 pixels. Both variants must keep
    // the same shape so that the filled part covers the plain one.
    const qreal mid = s.height() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(filled ? kAccent : kBorder);
    p.drawRoundedRect(QRectF(0, mid - 2, s.width(), 4), 2, 2);
}

// --- the table -----------------------------------------------------------------------------------

std::vector<SkinPicture> Build() {
    std::vector<SkinPicture> all;
    // Callers give names relative to skins/, and the prefix is added here alone. The Draw is taken
    // by value and moved into the entry, so each entry owns its callable.
    auto add = [&all](const QString& name, int w, int h, Draw draw) {
        all.push_back({QStringLiteral("skins/") + name, QSize(w, h), std::move(draw)});
    };
    // Adds one picture per look, counting from 0, so exit with a count of 2 gives exit_nr.png and
    // exit_ov.png. The count must not exceed the three entries of a suffix list.
    auto looks = [&](const QString& stem, int w, int h, int count, const std::function<Draw(Look)>& make,
                     const char* const* suffixes = kLookSuffix) {
        for (int i = 0; i < count; ++i)
            add(QStringLiteral("%1_%2.png").arg(stem, QLatin1String(suffixes[i])), w, h, make(Look(i)));
    };

    // Dialog frames (design sizes of the dialogs that use them) and the section panel.
    struct FrameSize {
        const char* name;
        int w, h;
    };
    for (const FrameSize& f :
         {FrameSize{"Frame_common.bmp", 429, 140}, FrameSize{"Frame_warning.bmp", 319, 102},
          FrameSize{"Frame_DPI.bmp", 429, 140}, FrameSize{"Frame_DPI_Sync.bmp", 429, 217},
          FrameSize{"Frame_Macro_Manager.bmp", 528, 365}, FrameSize{"Frame_launch.bmp", 429, 140},
          FrameSize{"Frame_pairing.bmp", 429, 160}}) {
        // The title height of 30 is the same for every dialog frame and matches the one in
        // MainFrame.
        add(QLatin1String(f.name), f.w, f.h, [](QPainter& p, const QSize& s) { Frame(p, s, 30); });
    }
    // Panel already has the signature of a Draw and needs no lambda, as do other painters without
    // extra arguments.
    add(QStringLiteral("Frame_Lighting_Setting.bmp"), 230, 82, Panel);

    // Buttons and boxes.
    looks(QStringLiteral("exit"), 15, 15, 2, [](Look l) { return Glyph(l, 0); });
    looks(QStringLiteral("min"), 15, 15, 2, [](Look l) { return Glyph(l, 1); });
    looks(QStringLiteral("button1"), 230, 25, 2, Button);
    looks(QStringLiteral("button2"), 69, 20, 2, Button);
    // Two layers: the outer lambda is called at once for each look, the inner one keeps that look
    // and paints later.
    looks(QStringLiteral("Launch"), 69, 20, 2, [](Look l) {
        return Draw([l](QPainter& p, const QSize& s) {
            ButtonFace(p, Area(s), l, 3);
            Caption(p, Area(s), QStringLiteral("…"), l == kNormal ? kText : kTextBright, 14, true);
        });
    });
    looks(QStringLiteral("check"), 15, 15, 3, CheckBox);
    looks(QStringLiteral("check_button_dpi"), 11, 11, 3, CheckBox);
    looks(QStringLiteral("radio"), 15, 15, 3, Radio);
    looks(QStringLiteral("header"), 262, 25, 3, [](Look l) { return Header(l, false); });
    looks(QStringLiteral("header2"), 230, 25, 3, [](Look l) { return Header(l, true); });
    looks(QStringLiteral("combo2"), 162, 21, 2, Combo);
    looks(QStringLiteral("combo3"), 162, 21, 2, Combo);
    looks(QStringLiteral("add"), 46, 20, 2, Plus);
    add(QStringLiteral("menu_nr.png"), 161, 22, MenuItem(false, false));
    add(QStringLiteral("menu_ov.png"), 161, 22, MenuItem(true, false));
    add(QStringLiteral("menusub_nr.png"), 161, 22, MenuItem(false, true));
    add(QStringLiteral("menusub_ov.png"), 161, 22, MenuItem(true, true));
    add(QStringLiteral("profile_slot_nr.png"), 162, 21, ProfileSlot(false, false));
    add(QStringLiteral("profile_slot_ov.png"), 162, 21, ProfileSlot(true, false));
    add(QStringLiteral("profile_slot_nr2.png"), 162, 21, ProfileSlot(false, true));
    add(QStringLiteral("profile_slot_ov2.png"), 162, 21, ProfileSlot(true, true));
    // The arrows file their third look as check instead of dn, as in up_check.png. The order still
    // has to follow the Look values.
    static const char* const kCheckSuffix[] = {"nr", "ov", "check"};
    looks(
        QStringLiteral("up"), 20, 20, 3, [](Look l) { return Arrow(l, true); }, kCheckSuffix);
    looks(
        QStringLiteral("down"), 20, 20, 3, [](Look l) { return Arrow(l, false); }, kCheckSuffix);
    for (int rate : {125, 250, 500, 1000}) {
        add(QStringLiteral("%1hz_nr.png").arg(rate), 50, 20, RatePill(rate, false));
        add(QStringLiteral("%1hz_dn.png").arg(rate), 50, 20, RatePill(rate, true));
    }
    add(QStringLiteral("color_select_nr.png"), 22, 22, ColorSlot(false));
    add(QStringLiteral("color_select_check.png"), 22, 22, ColorSlot(true));
    // The lit DPI label: a dark pill with an accent rim, so that both the grey labels and the current
    // level's red read on it (red on the accent blue itself did not).
    add(QStringLiteral("dpi_value.png"), 26, 11, [](QPainter& p, const QSize& s) {
        p.setPen(QPen(kAccent, 1));
        p.setBrush(kLitLabel);
        p.drawRoundedRect(Area(s).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    });
    add(QStringLiteral("Slider_Circle.png"), 14, 14, SliderThumb);
    add(QStringLiteral("Slider_bar.png"), 290, 14,
        [](QPainter& p, const QSize& s) { SliderBar(p, s, false); });
    add(QStringLiteral("Slider_bar2.png"), 290, 14,
        [](QPainter& p, const QSize& s) { SliderBar(p, s, true); });

    // Status, battery, power.
    add(QStringLiteral("Status_Wired.png"), 24, 24, [](QPainter& p, const QSize& s) { StatusIcon(p, s, 0); });
    add(QStringLiteral("Status_Wireless.png"), 24, 24,
        [](QPainter& p, const QSize& s) { StatusIcon(p, s, 1); });
    add(QStringLiteral("Status_BLE.png"), 24, 24, [](QPainter& p, const QSize& s) { StatusIcon(p, s, 2); });
    add(QStringLiteral("battery_full.png"), 30, 61,
        [](QPainter& p, const QSize& s) { BatteryBody(p, s, kGreen, false); });
    add(QStringLiteral("battery_empty.png"), 30, 61,
        [](QPainter& p, const QSize& s) { BatteryBody(p, s, {}, true); });
    add(QStringLiteral("battery_charging.png"), 30, 61,
        [](QPainter& p, const QSize& s) { BatteryBody(p, s, kOrange, false); });
    add(QStringLiteral("battery_lighting.png"), 30, 61, Lightning);
    add(QStringLiteral("battery_green.png"), 8, 8, [](QPainter& p, const QSize& s) { Dot(p, s, kGreen); });
    add(QStringLiteral("battery_orange.png"), 8, 8, [](QPainter& p, const QSize& s) { Dot(p, s, kOrange); });
    add(QStringLiteral("battery_red.png"), 8, 8, [](QPainter& p, const QSize& s) { Dot(p, s, kRed); });
    for (int k = 0; k < 8; ++k) {
        // The name adds the same 3 as the caption in PowerGauge, so the minutes in the file name
        // and in the picture agree.
        add(QStringLiteral("power_manage_%1min.png").arg(k + 3), kPowerGaugeDesignWidth,
            kPowerGaugeDesignHeight, [k](QPainter& p, const QSize& s) { PowerGauge(p, s, k); });
    }

    // Report-rate dials.
    for (const DialGeometry& dial : kDialGeometries) {
        // The top rate names the whole set. For a top of 1000 the dial is 1000Hz.png and its
        // picture with 500 lit is 1000Hz_500.png.
        const int top = DialTopRate(dial);
        add(QStringLiteral("pollingRate/%1Hz.png").arg(top), kDialDesignSize, kDialDesignSize,
            [&dial](QPainter& p, const QSize&) { DialBackground(p, dial); });
        for (int i = 0; i < dial.sectorCount; ++i) {
            add(QStringLiteral("pollingRate/%1Hz_%2.png").arg(top).arg(kPollingRates[i]), kDialDesignSize,
                kDialDesignSize, [&dial, i](QPainter& p, const QSize&) { DialSectorLit(p, dial, i); });
        }
    }

    // The mouse and its numbers.
    add(QStringLiteral("mouse/mouse_nr.png"), 215, 398,
        [](QPainter& p, const QSize& s) { Mouse(p, s, false); });
    add(QStringLiteral("mouse/mouse_wt.png"), 215, 398,
        [](QPainter& p, const QSize& s) { Mouse(p, s, true); });
    // Only listed badges get a picture, so there is no number6.png, while the serial numbers below
    // run from 1 to 9 without a gap.
    for (const Badge& b : kBadges)
        add(QStringLiteral("mouse/number%1.png").arg(b.number), kBadge, kBadge, NumberBadge(b.number, false));
    for (int n = 1; n <= 9; ++n)
        add(QStringLiteral("mouse/serial_number%1.png").arg(n), 21, 19, NumberBadge(n, true));
    add(QStringLiteral("mouse/dpi_bar_1.png"), 7, 132,
        [](QPainter& p, const QSize& s) { DpiBar(p, s, false); });
    add(QStringLiteral("mouse/dpi_bar_2.png"), 7, 132,
        [](QPainter& p, const QSize& s) { DpiBar(p, s, true); });

    // Macro pictures.
    add(QStringLiteral("foldr_open.png"), 16, 16, [](QPainter& p, const QSize& s) { Folder(p, s, true); });
    add(QStringLiteral("foldr_close.png"), 16, 16, [](QPainter& p, const QSize& s) { Folder(p, s, false); });
    add(QStringLiteral("macro_time.png"), 16, 16, Clock);
    add(QStringLiteral("macro_down.png"), 16, 16, [](QPainter& p, const QSize& s) { KeyArrow(p, s, true); });
    add(QStringLiteral("macro_up.png"), 16, 16, [](QPainter& p, const QSize& s) { KeyArrow(p, s, false); });
    add(QStringLiteral("macro_move.png"), 16, 16, MoveIcon);
    add(QStringLiteral("macro_wheel.png"), 16, 16, WheelIcon);
    add(QStringLiteral("macro_record_nr.png"), 69, 20,
        [](QPainter& p, const QSize& s) { RecordButton(p, s, false); });
    add(QStringLiteral("macro_record_dn.png"), 69, 20,
        [](QPainter& p, const QSize& s) { RecordButton(p, s, true); });

    // Names and logo.
    add(QStringLiteral("device name.png"), 30, 20,
        [](QPainter& p, const QSize& s) { Caption(p, Area(s), QStringLiteral("Q4"), kAccent, 12, true); });
    add(QStringLiteral("Logo pic.png"), 168, 43, Logo);

    // Program resources.
    add(QStringLiteral("resources/bitmap_364.bmp"), 1127, 740, MainFrame);
    add(QStringLiteral("resources/bitmap_287.bmp"), 500, 291, Palette);
    add(QStringLiteral("resources/png_151.png"), 188, 200, [](QPainter& p, const QSize& s) {
        p.fillRect(Area(s), kPanel);
        // No brush is set before the outline, so this relies on a painter that arrives in its
        // default state. A brush left over from another picture would fill the panel.
        p.setPen(QPen(kBorder, 1));
        p.drawRect(Area(s).adjusted(0.5, 0.5, -0.5, -0.5));
    });
    // Angle 180 gives the chevron pointing up and 0, in the next entry, the one pointing down.
    add(QStringLiteral("resources/png_188.png"), 12, 12,
        [](QPainter& p, const QSize& s) { Chevron(p, Area(s).center(), 7, 180, kText, 1.6); });
    add(QStringLiteral("resources/png_187.png"), 12, 12,
        [](QPainter& p, const QSize& s) { Chevron(p, Area(s).center(), 7, 0, kText, 1.6); });
    add(QStringLiteral("resources/icon_128.png"), 64, 64, DrawProgramIcon);

    // The program icon at the sizes desktops ask for.
    for (int side : kProgramIconSizes)
        add(QStringLiteral("icon/korvex_%1.png").arg(side), side, side, DrawProgramIcon);
    // The tray's battery states over the program icon.
    for (int step = 0; step < int(kBatteryStepTops.size()); ++step)
        for (const bool charging : {false, true})
            for (int side : kTrayBatteryIconSizes)
                add(QStringLiteral("icon/") + TrayBatteryIconFile(step, charging, side), side, side,
                    [step, charging](QPainter& p, const QSize& s) {
                        // The step count is the size of the same array that bounds the loop, so
                        // the highest step fills the battery completely. Step and charging are
                        // copied into the lambda, since both change with the loops.
                        DrawTrayBatteryIcon(p, s, step, int(kBatteryStepTops.size()), charging);
                    });
    return all;
}

} // namespace

// Each call builds a new table, so a caller that needs several pictures should keep the result.
std::vector<SkinPicture> AllSkinPictures() {
    return Build();
}
