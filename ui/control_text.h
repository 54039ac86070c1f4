#pragma once

#include "ui/ui_rect.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>
#include <functional>

class QPainter;

// Text format words of the controls, with the bit values the layouts are written in.
enum TextFormat : uint32_t {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_WORD_ELLIPSIS = 0x40000,
};

// Colours as the layouts give them: 0x00BBGGRR.
using ColorRefValue = uint32_t;
QColor FromColorRef(ColorRefValue value);

inline constexpr ColorRefValue kTextGrey = 0xB4B4B4;
inline constexpr ColorRefValue kTextWhite = 0xFFFFFF;
inline constexpr ColorRefValue kTextYellow = 0x00FFFF;
// The skin's one accent colour (blue), for the few looks the controls draw themselves.
inline constexpr ColorRefValue kAccentColor = 0xDEA035;

// A text as it was drawn, and whether it fitted its rectangle whole (nothing elided, wrapped lines
// within the height): what a check that every caption fits is told.
struct DrawnText {
    QString text;
    QFont font;
    CRect rect;
    uint32_t format = 0;
    bool fits = true;
};
// Told of every text DrawControlText draws while set; an empty function stops it.
void SetDrawnTextObserver(std::function<void(const DrawnText&)> observer);

// Draws text into rect with a format word, in transparent mode.
void DrawControlText(QPainter& painter, const QFont& font, const CRect& rect, const QString& text,
                     ColorRefValue color, uint32_t format);
