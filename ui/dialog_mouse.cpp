// The mouse routing of a skinned dialog: the hot and the pressed control, capture, the window drag
// from a press outside every control, and the window's mouse events.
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
    m_dragFrom = point;
}

void CDlgBase::MoveWindowWithPointer() {
    if (QWindow* window = windowHandle())
        window->startSystemMove();
}

void CDlgBase::FollowPointerTo(unsigned flags, QPoint point) {
    if (m_bPressed || (m_hotControl && m_hotControl->GetRect().Contains(point)))
        return;
    HandleMouseMove(flags & ~MK_LBUTTON, point);
}

void CDlgBase::HandleMouseMove(unsigned flags, QPoint point) {
    if (m_dragFrom) {
        if (!(flags & MK_LBUTTON)) {
            m_dragFrom.reset();
        } else if ((point - *m_dragFrom).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragFrom.reset();
            MoveWindowWithPointer();
            return;
        } else {
            return;
        }
    }
    const DialogChangeWatch watch(*this);
    if (!m_bTracking) {
        // Leave comes from the widget's own leave event; hover is reported once per entry.
        m_bTracking = true;
        QTimer::singleShot(1, this, [this] { HandleMouseHover(mapFromGlobal(QCursor::pos())); });
    }
    if (m_hotControl && m_hotControl->GetRect().Contains(point) && m_bTracking) {
        m_ptLastMouse = point;
        if (m_hotControl->OnMouseMove(flags, point.x(), point.y()))
            InvalidateControl(m_hotControl);
        return;
    }
    if (m_bPressed)
        return;
    m_ptLastMouse = point;
    CControlBase* matched = nullptr;
    if (m_bTracking) {
        for (auto& layer : m_layers) {
            for (auto& control : layer) {
                if (!control->TakesMouse())
                    continue;
                // A control the pointer leaves may change its look without being the hot one
                // (a dial keeps its hovered sector after a press that ended outside it).
                if (control->OnMouseMove(flags, point.x(), point.y()))
                    InvalidateControl(control.get());
                if (control->GetRect().Contains(point))
                    matched = control.get();
            }
        }
    }
    if (m_hotControl)
        InvalidateControl(m_hotControl);
    m_hotControl = matched;
    if (matched)
        InvalidateControl(matched);
}

void CDlgBase::HandleMouseLeave() {
    const DialogChangeWatch watch(*this);
    m_bTracking = false;
    if (m_bPressed || !m_hotControl)
        return;
    m_ptLastMouse = QPoint(-1, -1);
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    if (isMaximized() && m_hotControl->GetRect().Contains(cursor))
        m_ptLastMouse = cursor;
    CControlBase* hot = m_hotControl;
    hot->OnMouseMove(0, m_ptLastMouse.x(), m_ptLastMouse.y());
    InvalidateControl(hot);
    m_hotControl = nullptr;
}

void CDlgBase::HandleMouseHover(QPoint cursor) {
    if (m_hotControl && m_hotControl->GetRect().Contains(cursor)) {
        m_ptLastMouse = cursor;
        InvalidateControl(m_hotControl);
    }
}

void CDlgBase::HandleLButtonDown(unsigned flags, QPoint point) {
    const DialogChangeWatch watch(*this);
    ReleasePressedUnlessHot();
    CControlBase* hot = m_hotControl;
    if (hot && hot->GetRect().Contains(point)) {
        m_bPressed = true;
        m_pressedControl = hot;
        // A press moves the focus without its ring: the ring shows where the keyboard is.
        if (hot->TakesFocus() && hot != m_focus.Control())
            SetFocusControl(hot, false);
        m_rcPressed = hot->GetRect();
        if (hot->OnLButtonDown(flags, point.x(), point.y()))
            InvalidateControl(hot);
        // Qt keeps sending moves and the release to the widget that got the press, which is the
        // capture the press needs.
        m_bCaptured = true;
        return;
    }
    m_rcPressed = CRect::None();
    StartWindowDrag(point);
}

void CDlgBase::HandleLButtonUp(unsigned flags, QPoint point) {
    m_dragFrom.reset();
    const DialogChangeWatch watch(*this);
    m_bCaptured = false;
    m_bPressed = false;
    if (CControlBase* hot = m_hotControl) {
        const CRect rect = hot->GetRect();
        const CRect paintRect = hot->PaintRect();
        bool handlerClearedHot = false;
        if (hot->OnLButtonUp(flags, point.x(), point.y())) {
            if (!m_hotControl)
                handlerClearedHot = true;
            else if (RepaintsWholeWindow(hot->ID()))
                InvalidateAll(true);
            else
                InvalidateRect(paintRect);
        }
        if (!handlerClearedHot) {
            if (m_rcPressed.Contains(point) || rect.Contains(point)) {
                m_ptLastMouse = point;
            } else {
                m_ptLastMouse = QPoint(-1, -1);
                m_hotControl = nullptr;
            }
        }
    }
    m_bDoubleClicked = false;
    m_rcPressed = CRect::None();
}

bool CDlgBase::HandleLButtonDblClk(unsigned flags, QPoint point) {
    const DialogChangeWatch watch(*this);
    if (!m_hotControl)
        return false;
    for (auto& layer : m_layers) {
        for (auto& control : layer) {
            if (!control->GetRect().Contains(point))
                continue;
            CControlBase* hot = m_hotControl;
            if (hot->OnLButtonDblClk(flags, point.x(), point.y()))
                InvalidateControl(hot);
            m_rcPressed = control->GetRect();
            m_bDoubleClicked = true;
            return true;
        }
    }
    return false;
}

intptr_t CDlgBase::HandleRButtonUp(unsigned flags, QPoint point) {
    const DialogChangeWatch watch(*this);
    if (!m_hotControl)
        return 0;
    for (auto& control : m_layers[0]) {
        if (control->GetRect().Contains(point)) {
            CControlBase* hot = m_hotControl;
            const int changed = hot->OnRButtonUp(flags, point.x(), point.y());
            if (changed)
                InvalidateControl(hot);
            return changed;
        }
    }
    return 0;
}

void CDlgBase::DropLostPress() {
    m_bPressed = false;
    m_bCaptured = false;
    m_bDoubleClicked = false;
    m_rcPressed = CRect::None();
}

void CDlgBase::mouseMoveEvent(QMouseEvent* event) {
    if (m_bPressed && !(event->buttons() & Qt::LeftButton))
        DropLostPress();
    HandleMouseMove(MouseFlags(event), event->position().toPoint());
}

void CDlgBase::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    if (m_bPressed)
        DropLostPress();
    FollowPointerTo(MouseFlags(event), point);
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
    if (m_bPressed && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        DropLostPress();
    HandleMouseLeave();
    QWidget::leaveEvent(event);
}

void CDlgBase::enterEvent(QEnterEvent* event) {
    // The pointer may come in without moving (the dialog over it closed by a key): the control under
    // it becomes hot as a move there would make it.
    FollowPointerTo(0, event->position().toPoint());
    QWidget::enterEvent(event);
}

void CDlgBase::ClickControlAt(CControlBase* control, QPoint point) {
    // The pointer moves onto the point (a dial hovers its sector there), then presses and releases.
    if (control->OnMouseMove(0, point.x(), point.y()))
        InvalidateRect(control->PaintRect());
    if (m_hotControl && m_hotControl != control)
        InvalidateRect(m_hotControl->PaintRect());
    m_hotControl = control;
    m_ptLastMouse = point;
    HandleLButtonDown(MK_LBUTTON, point);
    HandleLButtonUp(0, point);
    NotifyAccessibleChanges(*this);
}
