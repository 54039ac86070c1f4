#pragma once

#include "ui/skinned_button.h"

// A picture stretched over its rectangle. It is created disabled and takes the mouse only when enabled.
class CStaticImage : public CSkinnedButton {
public:
    ControlRole DefaultRole() const override { return ControlRole::None; }
    CStaticImage(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text = {},
                 bool shown = true, bool visible = true);

    void Draw(QPainter& dc, const CRect& clip) override;
    bool ShowsDisabledLook() const override { return false; }
};

// A label: draws its display text in its colour. Created disabled.
class CStaticText : public CControlBase {
public:
    ControlRole DefaultRole() const override { return ControlRole::StaticText; }
    QString Caption() const override { return m_displayText.isEmpty() ? m_strText : m_displayText; }
    CStaticText(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text, ColorRefValue color,
                uint32_t format, bool shown = true, bool visible = true);

    void Draw(QPainter& dc, const CRect& clip) override;
    void SetDisplayText(const QString& text);
    const QString& DisplayText() const { return m_displayText; }
    void SetTextColor(ColorRefValue color) { m_color = color; }

private:
    ColorRefValue m_color;
    uint32_t m_nFormat;
    QString m_displayText;
};

// A bar that fills from the left in proportion to value / maximum. Created disabled.
class CStaticProgressBar : public CControlBase {
public:
    ControlRole DefaultRole() const override { return ControlRole::ProgressBar; }
    std::optional<ControlRange> Range() const override { return ControlRange{m_nValue, 0, m_nMaximum}; }
    CStaticProgressBar(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text = {},
                       bool shown = true, bool visible = true);

    void Draw(QPainter& dc, const CRect& clip) override;
    void FreeImages() override;
    bool LoadImages(const QString& background, const QString& fill);
    void SetValue(int value) { m_nValue = value; }
    void SetMaximum(int maximum) { m_nMaximum = maximum; }
    int Value() const { return m_nValue; }
    int Maximum() const { return m_nMaximum; }
    // The part of the rectangle the fill covers: value / maximum of its width, all of it when full.
    CRect FillRect() const;

private:
    SkinImage m_background;
    SkinImage m_fill;
    int m_nValue = 0;
    int m_nMaximum = 100;
};
