#pragma once

#include "ui/skinned_button.h"

// A button with a checked flag that each click toggles. Its look is pressed while pressed or checked;
// it may show another caption when checked.
class CCheckButton : public CSkinnedButton {
public:
    // A check button that ignores the mouse is a title.
    ControlRole DefaultRole() const override {
        return m_bHitTest ? ControlRole::CheckBox : ControlRole::StaticText;
    }
    ControlStates States() const override;
    CCheckButton(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                 uint32_t format = DT_LEFT, bool shown = true, bool visible = true, bool disabled = false);

    void Draw(QPainter& dc, const CRect& clip) override;

    bool IsChecked() const { return m_bChecked; }
    void SetChecked(bool checked) { m_bChecked = checked; }
    void SetCaptions(const QString& unchecked, const QString& checked);
    void SetCheckedTextWhite() { m_checkedColor = kTextWhite; }
    int LookIndex() const { return (m_nState == kStatePressed || m_bChecked) ? 2 : m_nState; }

protected:
    bool ClickAction() override;

private:
    bool m_bChecked = false;
    QString m_uncheckedCaption;
    QString m_checkedCaption;
    ColorRefValue m_checkedColor = kTextYellow;
};
