/*
 * Looks up where a button's number is drawn on the mouse picture and builds the path of that
 * number's image.
 */
#include "app/button_highlight.h"

#include <array>

namespace {

struct HighlightEntry {
    int button;
    QPoint point;
};

// Buttons 8 and 9 share one corner; a button without an entry gets no point.
constexpr std::array<HighlightEntry, 8> kHighlights{{
    {1, {525, 231}},
    {2, {608, 231}},
    {3, {563, 251}},
    {4, {467, 311}},
    {5, {471, 380}},
    {7, {616, 346}},
    {8, {487, 284}},
    {9, {487, 284}},
}};

} // namespace

std::optional<QPoint> HighlightPoint(int button) {
    for (const HighlightEntry& entry : kHighlights)
        if (entry.button == button)
            return entry.point;
    return std::nullopt;
}

// Builds a path for whatever number it is given, including those HighlightPoint has no point for.
QString HighlightPicture(int button) {
    return QStringLiteral("skins\\mouse\\number%1.png").arg(button);
}
