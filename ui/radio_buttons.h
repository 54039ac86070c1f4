#pragma once

#include "ui/skinned_button.h"
#include "ui/ui_globals.h"

#include <optional>

// The bit of a radio id in the radio word and the bits of its group.
struct RadioGroupBit {
    unsigned id;
    uint32_t bit;
    uint32_t groupMask;
};
std::optional<RadioGroupBit> FindRadioBit(unsigned id);

// A picture radio: on a click its bit becomes the only one set of its group in the radio word.
class CRadioButton : public CSkinnedButton {
public:
    ControlRole DefaultRole() const override { return ControlRole::RadioButton; }
    ControlStates States() const override;
    CRadioButton(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text = {},
                 bool shown = true, bool visible = true, bool disabled = false);

    void Draw(QPainter& dc, const CRect& clip) override;
    unsigned ReadsSharedWords() const override;
    bool IsOn() const;

protected:
    bool ClickAction() override;
};

// One of the eight DPI level buttons (ids 3290..3297): a click lights the level bar from the first level
// up to its own; it prints its DPI (value x 50) at its top.
class CDPIRadioButton : public CSkinnedButton {
public:
    ControlRole DefaultRole() const override { return ControlRole::RadioButton; }
    ControlStates States() const override;
    QString Caption() const override;
    static constexpr unsigned kFirstId = 3290;
    static constexpr unsigned kLastId = 3297;

    CDPIRadioButton(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text = {},
                    bool shown = true, bool visible = true, bool disabled = false);

    void Draw(QPainter& dc, const CRect& clip) override;
    unsigned ReadsSharedWords() const override { return kWordDpiLevelBar; }
    void SetValue(int stepValue) { m_nValue = stepValue; }
    int Value() const { return m_nValue; }
    void SetTextColor(ColorRefValue color) { m_textColor = color; }
    bool IsSelected() const;

protected:
    bool ClickAction() override;

private:
    int m_nValue = 0;
    ColorRefValue m_textColor = kTextGrey;
};
