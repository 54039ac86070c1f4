#pragma once

#include "ui/control_text.h"
#include "ui/ui_rect.h"

#include <QString>

class CDlgBase;
class CImageButton;
class CStaticText;

// The parts the skinned dialog frames repeat: the close cross in the title band, the title and the
// captioned buttons (OK, Cancel and the like). Rectangles are in design pixels; each part goes on
// layer 0 of the dialog, in the order of the calls.

inline constexpr ColorRefValue kDialogTitleColor = 0x00FE9252;

// The close cross: 15 x 15 design pixels with its top-left corner at (left, top).
CImageButton* CreateCloseButton(CDlgBase& dialog, unsigned id, int left, int top = 4);

// The title in the title colour.
CStaticText* CreateDialogTitle(CDlgBase& dialog, unsigned id, const CRect& design, const QString& title,
                               uint32_t format = DT_LEFT | DT_SINGLELINE);

// A button with its caption centred on the plain button picture.
CImageButton* CreateCaptionButton(CDlgBase& dialog, unsigned id, const CRect& design, const QString& caption);
