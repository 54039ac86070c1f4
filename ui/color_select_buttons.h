#pragma once

#include "ui/skinned_button.h"

// A button that shows a colour in a swatch rectangle of its own.
class CColorSelectButton : public CSkinnedButton {
public:
    CColorSelectButton(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                       const CRect& swatch, bool shown = true, bool visible = true, bool disabled = false);

    void Draw(QPainter& dc, const CRect& clip) override;
    // Moves the swatch along with the button.
    void SetRect(int left, int top, int right, int bottom) override;
    // The swatch may lie outside the button's rectangle.
    CRect PaintRect() const override { return m_rect.United(m_swatch); }
    void SetColor(ColorRefValue color) { m_color = color; }
    ColorRefValue Color() const { return m_color; }

private:
    CRect m_swatch;
    ColorRefValue m_color = 0x00FF00;
};

// A colour slot of a lighting effect: a framed swatch with a selected look; double click reports too.
class CColorSelectCheckButton : public CSkinnedButton {
public:
    ControlRole DefaultRole() const override { return ControlRole::RadioButton; }
    ControlStates States() const override {
        return {.checkable = true, .checked = m_bSelected, .selected = m_bSelected};
    }
    CColorSelectCheckButton(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                            const CRect& swatch, bool shown = true, bool visible = true,
                            bool disabled = false);

    void Draw(QPainter& dc, const CRect& clip) override;
    int OnLButtonDblClk(unsigned flags, int x, int y) override;
    void SetColor(ColorRefValue color) { m_color = color; }
    ColorRefValue Color() const { return m_color; }
    void SetSelected(bool selected) { m_bSelected = selected; }
    bool IsSelected() const { return m_bSelected; }

private:
    CRect m_swatch;
    ColorRefValue m_color = 0x00FF00;
    bool m_bSelected = false;
};
