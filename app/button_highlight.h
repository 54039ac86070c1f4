#pragma once

#include <QPoint>
#include <QString>

#include <optional>

// The number drawn on the mouse picture over the button whose function menu is open.

// The number picture's top-left corner for highlighted button n, design pixels; none for 0, 6 (there
// is no picture of 6) and 10..14.
std::optional<QPoint> HighlightPoint(int button);
// "skins\mouse\number<n>.png".
QString HighlightPicture(int button);

// The mouse picture's rectangle, which every change of the highlight repaints (design pixels).
inline constexpr int kMousePictureLeft = 457;
inline constexpr int kMousePictureTop = 171;
inline constexpr int kMousePictureRight = 672;
inline constexpr int kMousePictureBottom = 569;
