#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// The one look of every skin picture: dark panels, one blue accent, light text.
namespace theme {

inline const QColor kWindow{0x16, 0x18, 0x1C};
inline const QColor kPanel{0x21, 0x25, 0x2B};
inline const QColor kPanelRaised{0x2C, 0x31, 0x39};
inline const QColor kPanelHover{0x37, 0x3E, 0x48};
inline const QColor kBorder{0x41, 0x48, 0x53};
inline const QColor kAccent{0x35, 0xA0, 0xDE};
inline const QColor kAccentDark{0x1E, 0x5F, 0x86};
// The fill of a lit value label: pure red text reads on it at 4.6:1, the grey labels at 8.9:1.
inline const QColor kLitLabel{0x0C, 0x14, 0x1C};
inline const QColor kText{0xB4, 0xB4, 0xB4};
inline const QColor kTextBright{0xF2, 0xF4, 0xF7};
inline const QColor kGreen{0x3C, 0xC8, 0x6E};
inline const QColor kOrange{0xF0, 0x9A, 0x2E};
inline const QColor kRed{0xE0, 0x4A, 0x4A};

// Looks of a control picture.
enum Look { kNormal = 0, kHover = 1, kActive = 2 };

QFont Font(qreal pixelSize, bool bold = false);
QPainterPath Rounded(const QRectF& rect, qreal radius);
// A rounded button face for a look.
void ButtonFace(QPainter& p, const QRectF& rect, Look look, qreal radius = 3);
// A centred caption.
void Caption(QPainter& p, const QRectF& rect, const QString& text, const QColor& color, qreal size,
             bool bold = false);
// A chevron pointing down (angle 0), right (90), up (180) or left (270).
void Chevron(QPainter& p, QPointF centre, qreal size, int angle, const QColor& color, qreal width = 1.6);

} // namespace theme
