/*
 * Each function scales its rectangle from design pixels, creates one control on the dialog, gives
 * it its pictures or text and returns it for further set-up.
 */
#include "ui/dialog_frame.h"

#include "ui/dlg_base.h"
#include "ui/image_button.h"
#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

namespace {

// The four values are edges, not a position and a size.
CRect Design(const CRect& rect) {
    return ScaledRect(rect.left, rect.top, rect.right, rect.bottom);
}

} // namespace

CImageButton* CreateCloseButton(CDlgBase& dialog, unsigned id, int left, int top) {
    // The far edges are computed in design pixels before scaling: a cross at (700, 4) spans 700 to
    // 715 and 4 to 19.
    auto* close = dialog.Create<CImageButton>(0, id, ScaledRect(left, top, left + 15, top + 15), QString());
    close->LoadImageFile(kSlotNormal, QStringLiteral("skins\\exit_nr.png"));
    close->LoadImageFile(kSlotHover, QStringLiteral("skins\\exit_ov.png"));
    return close;
}

CStaticText* CreateDialogTitle(CDlgBase& dialog, unsigned id, const CRect& design, const QString& title,
                               uint32_t format) {
    // The label is created empty, and the title goes in through SetDisplayText instead of the
    // constructor.
    auto* label = dialog.Create<CStaticText>(0, id, Design(design), QString(), kDialogTitleColor, format);
    label->SetDisplayText(title);
    return label;
}

CImageButton* CreateCaptionButton(CDlgBase& dialog, unsigned id, const CRect& design,
                                  const QString& caption) {
    auto* button = dialog.Create<CImageButton>(0, id, Design(design), caption, DT_CENTER);
    button->LoadImageFile(kSlotNormal, QStringLiteral("skins\\button2_nr.png"));
    button->LoadImageFile(kSlotHover, QStringLiteral("skins\\button2_ov.png"));
    return button;
}
