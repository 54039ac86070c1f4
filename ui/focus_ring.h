#pragma once

#include "ui/ui_rect.h"

class QPainter;

// The focus ring: a line in the skin's accent colour just inside the control's rectangle, two design
// pixels wide at every scale.
int FocusRingWidth();
void DrawFocusRing(QPainter& dc, const CRect& rect);
