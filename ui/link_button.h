#pragma once

#include "ui/skinned_button.h"

// A text link (or a strip picture) that reports entering and leaving once each.
class CLinkButton : public CSkinnedButton {
public:
    ControlRole DefaultRole() const override { return ControlRole::Link; }
    CLinkButton(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                uint32_t format = DT_CENTER, const QString& stripImage = {}, bool shown = true,
                bool visible = true, bool disabled = false);

    void Draw(QPainter& dc, const CRect& clip) override;
    int OnMouseMove(unsigned flags, int x, int y) override;

private:
    bool m_bInside = false;
};
