#pragma once

#include "ui/skinned_button.h"

// A push button with a normal and a hover picture and a caption. Its click carries its id as wParam.
// The profile popup button (id 3502) also reports every mouse move inside it.
class CImageButton : public CSkinnedButton {
public:
    static constexpr unsigned kHoverMoveId = 3502;

    CImageButton(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                 uint32_t format = DT_CENTER, bool shown = true, bool visible = true, bool disabled = false);

    void Draw(QPainter& dc, const CRect& clip) override;
    int OnMouseMove(unsigned flags, int x, int y) override;

protected:
    void SendClicked() override { Notify(m_nID, CtrlEvent_Clicked); }
};
