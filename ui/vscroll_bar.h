#pragma once

#include "ui/control_base.h"
#include "ui/skin_image.h"

// A vertical scroll bar with arrow pictures (program resources 188 up, 187 down). Presses report
// which part was hit in wParam (6 up, 7 down, 8 track above the thumb, 9 below, 0 the thumb, which then
// drags); dragging reports each new position.
class CVScrollBar : public CControlBase {
public:
    ControlRole DefaultRole() const override { return ControlRole::ScrollBar; }
    enum Part : uintptr_t { kPartThumb = 0, kPartUp = 6, kPartDown = 7, kPartPageUp = 8, kPartPageDown = 9 };

    CVScrollBar(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text = {}, bool shown = true,
                bool visible = true, bool disabled = false);

    void LoadDefaultImages();
    void FreeImages() override;
    void Draw(QPainter& dc, const CRect& clip) override;
    int OnMouseMove(unsigned flags, int x, int y) override;
    int OnLButtonDown(unsigned flags, int x, int y) override;
    int OnLButtonUp(unsigned flags, int x, int y) override;
    void SetRect(int left, int top, int right, int bottom) override;

    void SetScrollInfo(int position, int page, int range);
    // The thumb is being dragged (pressed on it, not yet released).
    bool IsDragging() const { return m_bDragging; }
    // Applies a drag move to y from outside (dialogs call it for moves outside the bar, so that a drag
    // goes on wherever the pointer is); returns whether the thumb moved.
    bool DragTo(int y);
    int Position() const { return m_nPosition; }
    CRect ThumbRect() const { return m_thumbRect; }
    CRect UpArrowRect() const;
    CRect DownArrowRect() const;
    int TrackTop() const;
    int TrackLength() const;

private:
    void LayoutThumb();
    int ArrowHeight() const;

    SkinImage m_up;
    SkinImage m_down;
    int m_nPosition = 0;
    int m_nPage = 0;
    int m_nRange = 0;
    CRect m_thumbRect;
    bool m_bHoverUp = false;
    bool m_bHoverDown = false;
    bool m_bHoverThumb = false;
    bool m_bDragging = false;
    int m_nDragOffset = 0;
};
