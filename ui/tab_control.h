#pragma once

#include "ui/skinned_button.h"

// A tab: a click stores its index in its selection variable (profile tabs 2049..2053, page tabs
// 3001..3009); it is drawn selected while its variable holds its index. A right click reports its id.
class CTabControl : public CSkinnedButton {
public:
    ControlRole DefaultRole() const override { return ControlRole::PageTab; }
    ControlStates States() const override;
    CTabControl(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                uint32_t format = DT_LEFT, bool shown = true, bool visible = true, bool disabled = false);

    void Draw(QPainter& dc, const CRect& clip) override;
    unsigned ReadsSharedWords() const override;
    int OnRButtonUp(unsigned flags, int x, int y) override;
    bool IsSelected() const;
    bool IsProfileTab() const;
    int LookIndex() const;

protected:
    bool ClickAction() override;
};
