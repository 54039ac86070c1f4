/*
 * Runs a popup window from creation to its own deletion and shares input along a chain of menu and
 * submenus. Prepare builds and renders the items, then ShowAt marks the popup open. Mouse events
 * are routed by screen position or by a held button to a popup of the chain and reach the virtual
 * item hooks, which can ask for a redraw of the off-screen image. Closing ends in closeEvent,
 * where m_state decides whether a deactivation message precedes the closed message.
 */
#include "ui/wnd_popup.h"

#include "ui/dlg_base.h"
#include "ui/ui_metrics.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace {

struct DeactivationEntry {
    int kind;
    unsigned message;
};

// Kind -> message sent when the popup loses activation; lParam is the kind itself.
constexpr DeactivationEntry kDeactivation[] = {
    {0, 1029},  {1, 1032},  {2, 1042},  {3, 1045},  {6, 1057},  {7, 1126},  {8, 1136},  {9, 1146},
    {10, 1156}, {11, 1159}, {12, 1162}, {13, 1165}, {14, 1168}, {15, 1170}, {16, 1172},
};

} // namespace

// Zero means no message: kinds 4 and 5, for example, are not in the table, and HandleNcActivate
// then sends nothing.
unsigned PopupDeactivationMessage(int kind) {
    auto it = std::find_if(std::begin(kDeactivation), std::end(kDeactivation),
                           [kind](const DeactivationEntry& e) { return e.kind == kind; });
    return it == std::end(kDeactivation) ? 0 : it->message;
}

CWndPopup::CWndPopup(CDlgBase* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), m_font(MakeUiFont()), m_owner(owner) {
    // An accepted close deletes the object, so deferred callbacks hold it through a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt does not clear the background first, so the image drawn in paintEvent has to cover the
    // whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A press outside closes the popup and is not passed on to the window below.
    setAttribute(Qt::WA_NoMouseReplay);
    // Without tracking, Qt reports moves only while a button is held, and items could not follow a
    // hovering pointer.
    setMouseTracking(true);
}

CWndPopup::~CWndPopup() = default;

bool CWndPopup::LoadBackground(int resourceId) {
    return m_background.Load(ResourceImageName(resourceId));
}

void CWndPopup::SetParentPopup(CWndPopup* menu) {
    // The flags are passed on because setParent without them would turn the popup into an embedded
    // child widget. Reparenting also hides the widget, so it belongs before showing.
    if (menu)
        setParent(menu, windowFlags());
}

CWndPopup* CWndPopup::ParentPopup() const {
    return dynamic_cast<CWndPopup*>(parentWidget());
}

QList<CWndPopup*> CWndPopup::ChildPopups() const {
    // Callers get a separate list, so closing popups while looping over it does not disturb the
    // iteration.
    QList<CWndPopup*> popups;
    for (QObject* child : children()) {
        if (auto* popup = dynamic_cast<CWndPopup*>(child))
            popups.push_back(popup);
    }
    return popups;
}

CWndPopup* CWndPopup::RootPopup() {
    CWndPopup* root = this;
    while (CWndPopup* parent = root->ParentPopup())
        root = parent;
    return root;
}

CWndPopup* CWndPopup::ChainPopupAt(QPoint global) {
    // The search runs from this popup upward, so where a submenu overlaps its menu the submenu
    // gets the point.
    for (CWndPopup* popup = this; popup; popup = popup->ParentPopup()) {
        if (!popup->isHidden() && popup->rect().contains(popup->mapFromGlobal(global)))
            return popup;
    }
    return nullptr;
}

CWndPopup* CWndPopup::ChainPopupWithButtonDown() {
    for (CWndPopup* popup = this; popup; popup = popup->ParentPopup()) {
        if (popup->m_bButtonDown)
            return popup;
    }
    return nullptr;
}

void CWndPopup::Prepare(CDlgBase* owner, QSize seed, unsigned ownerMsg, uintptr_t ownerParam) {
    m_owner = owner;
    m_nOwnerMsg = ownerMsg;
    m_nOwnerParam = ownerParam;
    // At least 1 x 1, so the image made by Render is not empty. CreateItems follows because it may
    // set the final size, which Render then uses.
    resize(std::max(1, seed.width()), std::max(1, seed.height()));
    CreateItems();
    Render();
}

void CWndPopup::ShowAt(QPoint origin) {
    m_ptOrigin = origin;
    move(m_ptOrigin);
    // Set before show(), so a loss of the popup during showing already counts as one to report.
    m_state = State::Open;
    show();
}

void CWndPopup::Create(CDlgBase* owner, int x, int y, int right, int bottom, unsigned ownerMsg,
                       uintptr_t ownerParam) {
    Prepare(owner, QSize(right - x, bottom - y), ownerMsg, ownerParam);
    ShowAt(QPoint(x, y));
}

void CWndPopup::CreateBeside(CDlgBase* owner, const QRect& anchor, unsigned ownerMsg, uintptr_t ownerParam) {
    // Prepared with a 1 x 1 seed first, because the placement below needs the size the items have
    // produced.
    Prepare(owner, QSize(1, 1), ownerMsg, ownerParam);
    const QScreen* screen = ParentPopup() ? ParentPopup()->screen() : this->screen();
    ShowAt(PlaceBeside(anchor, size(), screen ? screen->availableGeometry() : QRect()));
}

QPoint PlaceBeside(const QRect& anchor, QSize size, const QRect& area) {
    // QRect::right() is the last column inside: an anchor at x 100, 50 wide, has right() 149, so
    // the popup starts at 150.
    QPoint origin(anchor.right() + 1, anchor.top());
    if (!area.isValid())
        return origin;
    // Flips only when the left side has room, else stays right. In an area 800 wide from 0, an
    // anchor at 650, 100 wide, puts a popup 120 wide at 750; 870 passes 800, so it moves to 530.
    if (origin.x() + size.width() > area.right() + 1 && anchor.left() - size.width() >= area.left())
        origin.setX(anchor.left() - size.width());
    // A popup taller than the area is aligned with the area's top, so its first items stay
    // visible.
    if (origin.y() + size.height() > area.bottom() + 1)
        origin.setY(std::max(area.top(), area.bottom() + 1 - size.height()));
    return origin;
}

void CWndPopup::DrawItems(QPainter&, const CRect&) {}
void CWndPopup::DrawIcons(QPainter&, const CRect&) {}
bool CWndPopup::OnItemMouseMove(int, int) {
    return false;
}
bool CWndPopup::OnItemLButtonDown(int, int) {
    return false;
}
bool CWndPopup::OnItemLButtonUp(int, int) {
    return false;
}
bool CWndPopup::OnItemRButtonUp(int, int) {
    return false;
}

void CWndPopup::Render() {
    // Drawn in window pixels on an image of the screen's pixels, as the dialogs are, so that text and
    // pictures stay sharp on a high-density screen.
    const QSize client = size();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(client) * ratio).toSize();
    // The image is reallocated only when size or ratio changes. A 200 x 100 popup at ratio 1.5
    // gets 300 x 150 pixels, and the ratio set on the image lets the items keep drawing in 200 x
    // 100 coordinates.
    if (m_rendered.size() != pixels || m_rendered.devicePixelRatio() != ratio) {
        m_rendered = QImage(pixels, QImage::Format_RGB32);
        m_rendered.setDevicePixelRatio(ratio);
    }
    m_rendered.fill(Qt::black);
    {
        QPainter painter(&m_rendered);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        const CRect rect{0, 0, client.width(), client.height()};
        DrawItems(painter, rect);
        DrawIcons(painter, rect);
    }
    update();
}

void CWndPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_rendered);
}

intptr_t CWndPopup::NotifyOwner(unsigned message, intptr_t lParam) {
    return NotifyOwner(message, m_nOwnerParam, lParam);
}

intptr_t CWndPopup::NotifyOwner(unsigned message, uintptr_t wParam, intptr_t lParam) {
    // The QPointer becomes null when the owner is destroyed, so a popup that outlives it gets 0
    // back.
    return m_owner ? m_owner->SendMessage(message, wParam, lParam) : 0;
}

void CWndPopup::HandleMouseMove(QPoint point) {
    // The first move after a leave starts one 50 ms timer; later moves find the flag set and start
    // none. The timer does nothing if the pointer has left by then.
    if (!m_bTracking) {
        m_bTracking = true;
        QPointer<CWndPopup> self(this);
        QTimer::singleShot(50, this, [self] {
            if (self && self->m_bTracking)
                self->HandleMouseHover(self->mapFromGlobal(QCursor::pos()));
        });
    }
    // While the left button is held the hook is not called at all, so the items keep the look the
    // press gave them.
    if (!m_bButtonDown && OnItemMouseMove(point.x(), point.y()))
        Render();
}

void CWndPopup::HandleMouseHover(QPoint cursor) {
    OnItemMouseMove(cursor.x(), cursor.y());
}

void CWndPopup::HandleMouseLeave(QPoint cursor) {
    m_bTracking = false;
    if (!m_bButtonDown && OnItemMouseMove(cursor.x(), cursor.y()))
        Render();
}

void CWndPopup::HandleLButtonDown(QPoint point) {
    m_bButtonDown = true;
    m_bCaptured = true;
    if (OnItemLButtonDown(point.x(), point.y()))
        Render();
}

void CWndPopup::HandleLButtonUp(QPoint point) {
    // Both flags are cleared before the hook runs, so anything it triggers already sees the button
    // as released.
    m_bCaptured = false;
    m_bButtonDown = false;
    if (OnItemLButtonUp(point.x(), point.y()))
        Render();
}

void CWndPopup::HandleRButtonUp(QPoint point) {
    OnItemRButtonUp(point.x(), point.y());
}

void CWndPopup::HandleNcActivate(bool active) {
    if (active || m_state != State::Open || m_bDeactivationSent)
        return;
    // Set before sending, because the owner handles the message synchronously and may call back
    // into this popup.
    m_bDeactivationSent = true;
    if (const unsigned message = PopupDeactivationMessage(m_nKind))
        NotifyOwner(message, m_nKind);
}

void CWndPopup::Dismiss() {
    // The state is left Open on purpose for closeEvent, which reports the deactivation only in
    // that state.
    if (m_state == State::Open)
        close();
}

void CWndPopup::RequestClose() {
    if (m_state == State::Closing)
        return;
    // Changed before anything else, so that hiding the popup or closing its children cannot cause
    // a deactivation message.
    m_state = State::Closing;
    for (CWndPopup* child : ChildPopups())
        child->RequestClose();
    // Gone from the screen (and from the platform's popup stack) now, so that a popup opened next
    // is not taken for a child of this one; the close itself comes from the event loop.
    hide();
    // Hiding sends no close event; this queued close() is what runs closeEvent and so sends the
    // closed message.
    QPointer<CWndPopup> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->close();
        },
        Qt::QueuedConnection);
}

// Qt hands every mouse event to the topmost open popup. Events over a parent popup (the menu under
// a submenu) are passed to it, so the menu keeps tracking and choosing; a press outside the whole
// chain loses it.
void CWndPopup::mouseMoveEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    // A popup with the button down keeps receiving moves even when the pointer is over another one
    // or outside the chain.
    CWndPopup* target = ChainPopupWithButtonDown();
    if (!target)
        target = ChainPopupAt(global);
    // The other popups in the chain get their leave before the target gets the move, so a
    // highlight is dropped in one before it appears in the next.
    for (CWndPopup* popup = this; popup; popup = popup->ParentPopup()) {
        if (popup != target && popup->m_bTracking)
            popup->HandleMouseLeave(popup->mapFromGlobal(global));
    }
    if (target)
        target->HandleMouseMove(target->mapFromGlobal(global));
}

void CWndPopup::mousePressEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    CWndPopup* target = ChainPopupAt(global);
    if (!target) {
        // Dismissing the root takes the whole chain, since each popup dismisses its children
        // before reporting itself.
        RootPopup()->Dismiss();
        return;
    }
    if (event->button() == Qt::LeftButton)
        target->HandleLButtonDown(target->mapFromGlobal(global));
}

void CWndPopup::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is an ordinary press for a popup.
    mousePressEvent(event);
}

void CWndPopup::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    if (event->button() == Qt::LeftButton) {
        // The release goes to the popup that took the press, wherever the pointer is now, so its
        // button flag is cleared. A release without such a press, as from a click that began
        // before the popup opened, is ignored.
        if (CWndPopup* target = ChainPopupWithButtonDown())
            target->HandleLButtonUp(target->mapFromGlobal(global));
    } else if (event->button() == Qt::RightButton) {
        if (CWndPopup* target = ChainPopupAt(global))
            target->HandleRButtonUp(target->mapFromGlobal(global));
    }
}

void CWndPopup::keyPressEvent(QKeyEvent* event) {
    // The platform hands keys to the topmost popup: a submenu opened by hovering its entry passes
    // them on to its menu until it is entered.
    if (CWndPopup* parent = ParentPopup(); parent && !TakesKeys()) {
        // The parent makes the same test, so a key climbs to the first popup that takes keys.
        // Escape then dismisses that popup together with its submenus.
        parent->keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        Dismiss();
        return;
    }
    if (OnItemKey(event->key()))
        return;
    event->ignore();
}

void CWndPopup::leaveEvent(QEvent* event) {
    if (m_bTracking)
        HandleMouseLeave(mapFromGlobal(QCursor::pos()));
    QWidget::leaveEvent(event);
}

void CWndPopup::closeEvent(QCloseEvent* event) {
    if (m_state == State::Open) {
        // Not asked for by the owner: the popup was lost. Child popups go first.
        for (CWndPopup* child : ChildPopups())
            child->Dismiss();
        // Must run while the state is still Open, since HandleNcActivate ignores any other state.
        HandleNcActivate(false);
    }
    m_state = State::Closing;
    // close() can come twice: if the owner answers the deactivation with RequestClose, another
    // close is queued while this one is finishing. The flag keeps the closed message single.
    if (!m_bClosedSent) {
        m_bClosedSent = true;
        NotifyOwner(kPopupClosedMessage, 0, 0);
    }
    event->accept();
}

void CWndPopup::DetachOwner() {
    // Only the messages stop; the popup stays as it is and can still be closed.
    m_owner = nullptr;
}
