#pragma once

#include "ui/skinned_button.h"

#include <vector>

// A horizontal slider with n stops: p[0] = left + L, p[n-1] = right - R, evenly between. Dragging the
// thumb reports the nearest stop on every move; a release snaps to the nearest stop, and a drag ends
// the same way wherever the button is released (a press on the track released outside is taken
// back). The thumb may be
// taller than the track's rectangle: the paint rectangle covers it. An optional fill picture shows the
// track filled from the left up to the thumb.
class CSliderControl : public CSkinnedButton {
public:
    ControlRole DefaultRole() const override { return ControlRole::Slider; }
    std::optional<ControlRange> Range() const override;
    std::optional<QPoint> PointOfValue(int value) const override;
    QPoint ClickPoint() const override;
    CSliderControl(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text, int stops,
                   int leftMargin, int rightMargin, bool shown = true, bool visible = true,
                   bool disabled = false);

    void Draw(QPainter& dc, const CRect& clip) override;
    int OnMouseMove(unsigned flags, int x, int y) override;
    int OnLButtonDown(unsigned flags, int x, int y) override;
    int OnLButtonUp(unsigned flags, int x, int y) override;
    void SetRect(int left, int top, int right, int bottom) override;
    CRect PaintRect() const override;

    // Loads the thumb picture ("skins\Slider_Circle.png").
    bool LoadThumb(const QString& relativeName = QStringLiteral("skins\\Slider_Circle.png"));
    // Loads the fill picture drawn from the left end up to the thumb ("skins\Slider_bar2.png").
    bool LoadFill(const QString& relativeName = QStringLiteral("skins\\Slider_bar2.png"));
    void SetIndex(int index);
    // Moves the thumb to stop index (clamped) and reports it as a drag ending there does.
    bool PickValue(int index) override;
    int Index() const { return m_nIndex; }
    int StopCount() const { return static_cast<int>(m_stops.size()); }
    const std::vector<int>& Stops() const { return m_stops; }
    int NearestStop(int x) const;
    bool IsDragging() const { return m_bDragging; }
    CRect ThumbRect() const { return m_thumbRect; }
    // Applies one dragging step at x (dialogs call it from their own mouse moves).
    int DragTo(int x);

private:
    void BuildStops();
    void UpdateThumbRect();
    // Where the thumb picture is drawn now.
    CRect ThumbDrawRect() const;

    int m_nLeftMargin;
    int m_nRightMargin;
    std::vector<int> m_stops;
    int m_nIndex = 0;
    int m_nLastSent = -1;
    bool m_bDragging = false;
    int m_nDragX = 0;
    CRect m_thumbRect;
};

// A vertical level bar: a background picture and a fill picture whose bottom part shows
// (value + 1) / n of the height.
class CLevelBarControl : public CSkinnedButton {
public:
    ControlRole DefaultRole() const override { return ControlRole::ProgressBar; }
    std::optional<ControlRange> Range() const override;
    CLevelBarControl(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text, int steps,
                     bool shown, bool visible, bool disabled);

    void Draw(QPainter& dc, const CRect& clip) override;
    bool LoadBarImages(const QString& background = QStringLiteral("skins\\mouse\\dpi_bar_1.png"),
                       const QString& fill = QStringLiteral("skins\\mouse\\dpi_bar_2.png"));
    void SetStepCount(int steps) { m_nSteps = steps; }
    int StepCount() const { return m_nSteps; }
    void SetValue(int value) { m_nValue = value; }
    int Value() const { return m_nValue; }
    // The height of the visible fill for the current value.
    int FillHeight() const;

protected:
    int m_nSteps;
    int m_nValue = 0;
};

// A level bar that follows the pointer while dragged.
class CVerticalSliderControl : public CLevelBarControl {
public:
    ControlRole DefaultRole() const override { return ControlRole::Slider; }
    std::optional<QPoint> PointOfValue(int value) const override;
    QPoint ClickPoint() const override;
    CVerticalSliderControl(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text, int steps,
                           int topMargin = 0, int bottomMargin = 0, bool shown = true, bool visible = true,
                           bool disabled = false);

    int OnMouseMove(unsigned flags, int x, int y) override;
    int OnLButtonDown(unsigned flags, int x, int y) override;
    int OnLButtonUp(unsigned flags, int x, int y) override;
    int ValueFromY(int y) const;

private:
    int m_nTopMargin;
    int m_nBottomMargin;
    bool m_bDragging = false;
};

// The DPI level bar of the DPI section: shows a step index, reports a click.
class CDPIValueShowControl : public CLevelBarControl {
public:
    ControlRole DefaultRole() const override { return ControlRole::Slider; }
    CDPIValueShowControl(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text, int steps,
                         bool shown = true, bool visible = true, bool disabled = false);

    int OnLButtonDown(unsigned flags, int x, int y) override;
    int OnLButtonUp(unsigned flags, int x, int y) override;
};

// The height of a bottom-anchored fill part: odd heights lose a pixel above scale 1 so the
// stretched picture lands on whole pixels.
int EvenFillHeight(int height);
