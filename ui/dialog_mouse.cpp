#include "ui/dialog_mouse.h"

#include "ui/accessible_dialog.h"
#include "ui/dialog_observer.h"
#include "ui/dlg_base.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

// Main-window controls whose click changes much of the window: their release repaints everything.
constexpr unsigned kFullRepaintIds[] = {2040, 2049, 2050, 2051, 2052, 2053, 3001,
                                        3002, 3003, 3004, 3007, 3008, 3009};

bool RepaintsWholeWindow(unsigned id) {
    return std::find(std::begin(kFullRepaintIds), std::end(kFullRepaintIds), id) != std::end(kFullRepaintIds);
}

unsigned MouseFlags(const QMouseEvent* event) {
    unsigned flags = 0;
    if (event->buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

} // namespace

void CDlgBase::StartWindowDrag(QPoint point) {
    // The window system is asked to move the window only when the pointer moves with the button held:
    // asked at the press, a window manager that sees the release before its own grab (openbox after a
    // quick click) keeps moving the window with the pointer until the next click.
    m_mouse.ArmDrag(point);
}

void CDlgBase::MoveWindowWithPointer() {
    if (QWindow* window = windowHandle())
        window->startSystemMove();
}

void DialogMouseRouter::FollowPointerTo(unsigned flags, QPoint point) {
    if (m_pressed || (m_hot && m_hot->GetRect().Contains(point)))
        return;
    Move(flags & ~MK_LBUTTON, point);
}

void DialogMouseRouter::Move(unsigned flags, QPoint point) {
    if (m_dragFrom) {
        if (!(flags & MK_LBUTTON)) {
            m_dragFrom.reset();
        } else if ((point - *m_dragFrom).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragFrom.reset();
            m_dialog.MoveWindowWithPointer();
            return;
        } else {
            return;
        }
    }
    const DialogChangeWatch watch(m_dialog);
    if (!m_tracking) {
        // Leave comes from the widget's own leave event; hover is reported once per entry.
        m_tracking = true;
        QTimer::singleShot(1, &m_dialog, [this] { Hover(m_dialog.mapFromGlobal(QCursor::pos())); });
    }
    if (m_hot && m_hot->GetRect().Contains(point) && m_tracking) {
        m_lastMouse = point;
        if (m_hot->OnMouseMove(flags, point.x(), point.y()))
            m_dialog.InvalidateControl(m_hot);
        return;
    }
    if (m_pressed)
        return;
    m_lastMouse = point;
    CControlBase* matched = nullptr;
    if (m_tracking) {
        for (const auto& layer : m_dialog.m_layers) {
            for (auto& control : layer) {
                if (!control->TakesMouse())
                    continue;
                // A control the pointer leaves may change its look without being the hot one
                // (a dial keeps its hovered sector after a press that ended outside it).
                if (control->OnMouseMove(flags, point.x(), point.y()))
                    m_dialog.InvalidateControl(control.get());
                if (control->GetRect().Contains(point))
                    matched = control.get();
            }
        }
    }
    if (m_hot)
        m_dialog.InvalidateControl(m_hot);
    m_hot = matched;
    if (matched)
        m_dialog.InvalidateControl(matched);
}

void DialogMouseRouter::Leave() {
    const DialogChangeWatch watch(m_dialog);
    m_tracking = false;
    if (m_pressed || !m_hot)
        return;
    m_lastMouse = QPoint(-1, -1);
    const QPoint cursor = m_dialog.mapFromGlobal(QCursor::pos());
    if (m_dialog.isMaximized() && m_hot->GetRect().Contains(cursor))
        m_lastMouse = cursor;
    CControlBase* hot = m_hot;
    hot->OnMouseMove(0, m_lastMouse.x(), m_lastMouse.y());
    m_dialog.InvalidateControl(hot);
    m_hot = nullptr;
}

void DialogMouseRouter::Hover(QPoint cursor) {
    if (m_hot && m_hot->GetRect().Contains(cursor)) {
        m_lastMouse = cursor;
        m_dialog.InvalidateControl(m_hot);
    }
}

void DialogMouseRouter::LButtonDown(unsigned flags, QPoint point) {
    const DialogChangeWatch watch(m_dialog);
    ReleasePressedUnlessHot();
    CControlBase* hot = m_hot;
    if (hot && hot->GetRect().Contains(point)) {
        m_pressed = true;
        m_pressedControl = hot;
        // A press moves the focus without its ring: the ring shows where the keyboard is.
        if (hot->TakesFocus() && hot != m_dialog.FocusControl())
            m_dialog.SetFocusControl(hot, false);
        m_pressedRect = hot->GetRect();
        if (hot->OnLButtonDown(flags, point.x(), point.y()))
            m_dialog.InvalidateControl(hot);
        // Qt keeps sending moves and the release to the widget that got the press, which is the
        // capture the press needs.
        m_captured = true;
        return;
    }
    m_pressedRect = CRect::None();
    m_dialog.StartWindowDrag(point);
}

void DialogMouseRouter::LButtonUp(unsigned flags, QPoint point) {
    m_dragFrom.reset();
    const DialogChangeWatch watch(m_dialog);
    m_captured = false;
    m_pressed = false;
    if (CControlBase* hot = m_hot) {
        const CRect rect = hot->GetRect();
        const CRect paintRect = hot->PaintRect();
        bool handlerClearedHot = false;
        if (hot->OnLButtonUp(flags, point.x(), point.y())) {
            if (!m_hot)
                handlerClearedHot = true;
            else if (RepaintsWholeWindow(hot->ID()))
                m_dialog.InvalidateAll(true);
            else
                m_dialog.InvalidateRect(paintRect);
        }
        if (!handlerClearedHot) {
            if (m_pressedRect.Contains(point) || rect.Contains(point)) {
                m_lastMouse = point;
            } else {
                m_lastMouse = QPoint(-1, -1);
                m_hot = nullptr;
            }
        }
    }
    m_doubleClicked = false;
    m_pressedRect = CRect::None();
}

bool DialogMouseRouter::LButtonDblClk(unsigned flags, QPoint point) {
    const DialogChangeWatch watch(m_dialog);
    if (!m_hot)
        return false;
    for (const auto& layer : m_dialog.m_layers) {
        for (auto& control : layer) {
            if (!control->GetRect().Contains(point))
                continue;
            CControlBase* hot = m_hot;
            if (hot->OnLButtonDblClk(flags, point.x(), point.y()))
                m_dialog.InvalidateControl(hot);
            m_pressedRect = control->GetRect();
            m_doubleClicked = true;
            return true;
        }
    }
    return false;
}

intptr_t DialogMouseRouter::RButtonUp(unsigned flags, QPoint point) {
    const DialogChangeWatch watch(m_dialog);
    if (!m_hot)
        return 0;
    for (const auto& control : m_dialog.m_layers[0]) {
        if (control->GetRect().Contains(point)) {
            CControlBase* hot = m_hot;
            const int changed = hot->OnRButtonUp(flags, point.x(), point.y());
            if (changed)
                m_dialog.InvalidateControl(hot);
            return changed;
        }
    }
    return 0;
}

void DialogMouseRouter::DropLostPress() {
    m_pressed = false;
    m_captured = false;
    m_doubleClicked = false;
    m_pressedRect = CRect::None();
}

void DialogMouseRouter::ClickAt(CControlBase* control, QPoint point) {
    // The pointer moves onto the point (a dial hovers its sector there), then presses and releases.
    if (control->OnMouseMove(0, point.x(), point.y()))
        m_dialog.InvalidateRect(control->PaintRect());
    if (m_hot && m_hot != control)
        m_dialog.InvalidateRect(m_hot->PaintRect());
    m_hot = control;
    m_lastMouse = point;
    LButtonDown(MK_LBUTTON, point);
    LButtonUp(0, point);
    NotifyAccessibleChanges(m_dialog);
}

void DialogMouseRouter::ReleasePressedUnlessHot() {
    if (m_pressedControl && m_pressedControl != m_hot) {
        m_pressedControl->ReleasePress(0);
        m_pressedControl = nullptr;
    }
}

void DialogMouseRouter::Forget() {
    m_hot = nullptr;
    m_pressedControl = nullptr;
}

void CDlgBase::mouseMoveEvent(QMouseEvent* event) {
    if (m_mouse.IsPressed() && !(event->buttons() & Qt::LeftButton))
        m_mouse.DropLostPress();
    HandleMouseMove(MouseFlags(event), event->position().toPoint());
}

void CDlgBase::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    if (m_mouse.IsPressed())
        m_mouse.DropLostPress();
    m_mouse.FollowPointerTo(MouseFlags(event), point);
    HandleLButtonDown(MouseFlags(event), point);
}

void CDlgBase::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        HandleLButtonUp(MouseFlags(event), event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        HandleRButtonUp(MouseFlags(event), event->position().toPoint());
}

void CDlgBase::mouseDoubleClickEvent(QMouseEvent* event) {
    // The double click stands in for the second press; an unhandled one does nothing.
    if (event->button() == Qt::LeftButton)
        HandleLButtonDblClk(MouseFlags(event), event->position().toPoint());
}

void CDlgBase::leaveEvent(QEvent* event) {
    if (m_mouse.IsPressed() && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        m_mouse.DropLostPress();
    HandleMouseLeave();
    QWidget::leaveEvent(event);
}

void CDlgBase::enterEvent(QEnterEvent* event) {
    // The pointer may come in without moving (the dialog over it closed by a key): the control under
    // it becomes hot as a move there would make it.
    m_mouse.FollowPointerTo(0, event->position().toPoint());
    QWidget::enterEvent(event);
}
