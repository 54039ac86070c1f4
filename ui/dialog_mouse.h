#pragma once

#include "ui/ui_rect.h"

#include <QPoint>

#include <cstdint>
#include <optional>

class CControlBase;
class CDlgBase;

// The mouse routing of a skinned dialog: the hot and the pressed control, capture, and the window
// drag from a press outside every control. The dialog's window events come here.
class DialogMouseRouter {
public:
    explicit DialogMouseRouter(CDlgBase& dialog) : m_dialog(dialog) {}
    DialogMouseRouter(const DialogMouseRouter&) = delete;
    DialogMouseRouter& operator=(const DialogMouseRouter&) = delete;

    void Move(unsigned flags, QPoint point);
    void Leave();
    void Hover(QPoint cursor);
    void LButtonDown(unsigned flags, QPoint point);
    void LButtonUp(unsigned flags, QPoint point);
    bool LButtonDblClk(unsigned flags, QPoint point);
    intptr_t RButtonUp(unsigned flags, QPoint point);
    // A press and release at point on control, as the mouse makes them.
    void ClickAt(CControlBase* control, QPoint point);
    // Makes the control under point hot when the window system gave no move there first (the pointer
    // was over a window that went away, or over a popup that closed).
    void FollowPointerTo(unsigned flags, QPoint point);
    // Ends a press whose release this window never got: a popup the press opened took the pointer
    // and its release (Wayland hands the popup the rest of the press).
    void DropLostPress();
    // Drops a pressed control that is not hot (a popup closes).
    void ReleasePressedUnlessHot();
    // The press outside every control begins a drag at point (see CDlgBase::StartWindowDrag).
    void ArmDrag(QPoint point) { m_dragFrom = point; }
    // Forgets the controls (the dialog's controls go).
    void Forget();

    CControlBase* HotControl() const { return m_hot; }
    CControlBase* PressedControl() const { return m_pressedControl; }
    bool IsPressed() const { return m_pressed; }
    bool IsCaptured() const { return m_captured; }
    bool IsDoubleClicked() const { return m_doubleClicked; }
    QPoint LastMouse() const { return m_lastMouse; }
    CRect PressedRect() const { return m_pressedRect; }

private:
    CDlgBase& m_dialog;
    bool m_tracking = false;
    bool m_pressed = false;
    bool m_doubleClicked = false;
    bool m_captured = false;
    CRect m_pressedRect = CRect::None();
    QPoint m_lastMouse{-1, -1};
    CControlBase* m_hot = nullptr;
    CControlBase* m_pressedControl = nullptr;
    // Where a press outside every control began, while the button is held and the window not yet
    // moving.
    std::optional<QPoint> m_dragFrom;
};
