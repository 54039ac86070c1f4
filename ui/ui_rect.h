#pragma once

#include <QPoint>
#include <QRect>

#include <algorithm>

// A rectangle in client pixels as the controls keep it: left and top inside, right and bottom
// one past the last pixel. A point lies inside when left <= x < right and top <= y < bottom.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static CRect None() { return {-1, -1, -1, -1}; }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Contains(QPoint p) const { return Contains(p.x(), p.y()); }
    bool Intersects(const CRect& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom &&
               !IsEmpty() && !other.IsEmpty();
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    CRect United(const CRect& other) const {
        if (other.IsEmpty())
            return *this;
        if (IsEmpty())
            return other;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    CRect Inset(int dx, int dy) const { return {left + dx, top + dy, right - dx, bottom - dy}; }
    QRect ToQRect() const { return QRect(left, top, Width(), Height()); }
    static CRect FromQRect(const QRect& r) {
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }

    bool operator==(const CRect&) const = default;
};
