#include "ui/wnd_popup.h"

#include "ui/dlg_base.h"
#include "ui/ui_metrics.h"

#include <QCloseEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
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

unsigned PopupDeactivationMessage(int kind) {
    auto it = std::find_if(std::begin(kDeactivation), std::end(kDeactivation),
                           [kind](const DeactivationEntry& e) { return e.kind == kind; });
    return it == std::end(kDeactivation) ? 0 : it->message;
}

CWndPopup::CWndPopup(CDlgBase* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_font(MakeUiFont()),
      m_owner(owner) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

CWndPopup::~CWndPopup() = default;

bool CWndPopup::LoadBackground(int resourceId) {
    return m_background.Load(ResourceImageName(resourceId));
}

void CWndPopup::Create(CDlgBase* owner, int x, int y, int right, int bottom, unsigned ownerMsg,
                       uintptr_t ownerParam) {
    m_owner = owner;
    m_nOwnerMsg = ownerMsg;
    m_nOwnerParam = ownerParam;
    m_ptOrigin = QPoint(x, y);
    resize(std::max(1, right - x), std::max(1, bottom - y));
    CreateItems();
    Render();
    move(m_ptOrigin);
    show();
    activateWindow();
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
    const QSize client = size();
    if (m_rendered.size() != client)
        m_rendered = QImage(client, QImage::Format_RGB32);
    m_rendered.fill(Qt::black);
    {
        QPainter painter(&m_rendered);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        DrawItems(painter, {0, 0, client.width(), client.height()});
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
    return m_owner ? m_owner->SendMessage(message, wParam, lParam) : 0;
}

void CWndPopup::HandleMouseMove(QPoint point) {
    if (!m_bTracking) {
        m_bTracking = true;
        QTimer::singleShot(50, this, [this] { HandleMouseHover(mapFromGlobal(QCursor::pos())); });
    }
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
    m_bCaptured = false;
    m_bButtonDown = false;
    if (OnItemLButtonUp(point.x(), point.y()))
        Render();
}

void CWndPopup::HandleRButtonUp(QPoint point) {
    OnItemRButtonUp(point.x(), point.y());
}

void CWndPopup::HandleNcActivate(bool active) {
    if (active)
        return;
    if (const unsigned message = PopupDeactivationMessage(m_nKind))
        NotifyOwner(message, m_nKind);
}

void CWndPopup::mouseMoveEvent(QMouseEvent* event) {
    HandleMouseMove(event->position().toPoint());
}

void CWndPopup::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        HandleLButtonDown(event->position().toPoint());
}

void CWndPopup::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        HandleLButtonUp(event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        HandleRButtonUp(event->position().toPoint());
}

void CWndPopup::leaveEvent(QEvent* event) {
    HandleMouseLeave(mapFromGlobal(QCursor::pos()));
    QWidget::leaveEvent(event);
}

void CWndPopup::changeEvent(QEvent* event) {
    // Only a real loss counts: a popup that was never active has nothing to lose.
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            m_bWasActive = true;
        else if (m_bWasActive)
            HandleNcActivate(false);
    }
    QWidget::changeEvent(event);
}

void CWndPopup::closeEvent(QCloseEvent* event) {
    if (!m_bClosedSent) {
        m_bClosedSent = true;
        NotifyOwner(kPopupClosedMessage, 0, 0);
    }
    event->accept();
}

void CWndPopup::DetachOwner() {
    m_owner = nullptr;
}
