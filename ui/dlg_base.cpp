#include "ui/dlg_base.h"

#include "ui/accessible_dialog.h"
#include "ui/control_text.h"
#include "ui/ui_globals.h"
#include "ui/ui_metrics.h"
#include "ui/wnd_popup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

// Main-window controls whose click changes much of the window: their release repaints everything.
constexpr unsigned kFullRepaintIds[] = {2040, 2049, 2050, 2051, 2052, 2053, 3001,
                                        3002, 3003, 3004, 3007, 3008, 3009};

// Opacity of a disabled control's look.
constexpr qreal kDisabledOpacity = 0.4;

// Watches the shared words over one mouse event: whatever a control or a handler changed is
// repainted in every control that reads it, not only in the control under the mouse.
class SharedWordWatch {
public:
    explicit SharedWordWatch(CDlgBase& dialog) : m_dialog(dialog) {}
    ~SharedWordWatch() {
        m_dialog.InvalidateReaders(SharedWords().ChangedFrom(m_before));
        NotifyAccessibleChanges(m_dialog);
    }
    SharedWordWatch(const SharedWordWatch&) = delete;
    SharedWordWatch& operator=(const SharedWordWatch&) = delete;

private:
    CDlgBase& m_dialog;
    SharedWords m_before;
};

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

CDlgBase::CDlgBase(QWidget* owner, bool subDialog)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint), m_bSubDialog(subDialog) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    InstallDialogInputFilter(this);
}

CDlgBase::~CDlgBase() {
    UnregisterOpenDialog(this);
    if (m_modalLoop)
        m_modalLoop->quit();
    m_modalLoop = nullptr;
    m_modalResult = nullptr;
    for (auto& popup : m_popups) {
        if (popup)
            popup->DetachOwner();
    }
    m_hotControl = nullptr;
    m_pressedControl = nullptr;
    m_focusControl = nullptr;
    for (auto& layer : m_layers)
        layer.clear();
}

// --- message map ---------------------------------------------------------------------------------

void CDlgBase::MapMessage(unsigned message, MessageHandler handler) {
    m_messageMap[message] = std::move(handler);
}

intptr_t CDlgBase::SendMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    auto it = m_messageMap.find(message);
    if (it == m_messageMap.end() || !it->second)
        return 0;
    // Copy: a handler may replace its own map entry.
    MessageHandler handler = it->second;
    return handler(wParam, lParam);
}

void CDlgBase::PostMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    QMetaObject::invokeMethod(
        this, [this, message, wParam, lParam] { SendMessage(message, wParam, lParam); },
        Qt::QueuedConnection);
}

void CDlgBase::MapTimer(unsigned id, std::function<void()> handler) {
    m_timerHandlers[id] = std::move(handler);
}

void CDlgBase::SetTimer(unsigned id, int milliseconds) {
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer(this);
        QObject::connect(timer, &QTimer::timeout, this, [this, id] {
            auto it = m_timerHandlers.find(id);
            if (it != m_timerHandlers.end() && it->second)
                it->second();
        });
    }
    timer->start(milliseconds);
}

void CDlgBase::KillTimer(unsigned id) {
    auto it = m_timers.find(id);
    if (it != m_timers.end())
        it->second->stop();
}

bool CDlgBase::IsTimerActive(unsigned id) const {
    auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->isActive();
}

// --- controls ------------------------------------------------------------------------------------

CControlBase* CDlgBase::AddControl(int layer, std::unique_ptr<CControlBase> control) {
    if (layer < 0 || layer >= kLayerCount || !control)
        return nullptr;
    m_layers[layer].push_back(std::move(control));
    return m_layers[layer].back().get();
}

CControlBase* CDlgBase::FindControl(unsigned id) const {
    for (const auto& layer : m_layers) {
        for (const auto& control : layer) {
            if (control->ID() == id)
                return control.get();
        }
    }
    return nullptr;
}

void CDlgBase::FreeAllImages() {
    for (auto& layer : m_layers) {
        for (auto& control : layer)
            control->FreeImages();
    }
}

void CDlgBase::EnsureControlsCreated() {
    if (m_bControlsCreated)
        return;
    m_bControlsCreated = true;
    CreateControls(ClientRect());
}

// --- frame ---------------------------------------------------------------------------------------

bool CDlgBase::SetFrameBitmap(int resourceId) {
    return SetFrameBitmapFile(ResourceImageName(resourceId));
}

bool CDlgBase::SetFrameBitmapFile(const QString& relativeName) {
    const QImage frame(SkinPath(relativeName));
    return LoadFrame(frame);
}

bool CDlgBase::LoadFrame(const QImage& source) {
    if (source.isNull())
        return false;
    // Transparent pixels count as opaque black, as they do once the picture becomes a plain bitmap.
    const QImage frame =
        source.convertToFormat(QImage::Format_ARGB32_Premultiplied).convertToFormat(QImage::Format_RGB32);
    m_sizeFrame = frame.size();
    const int width = frame.width();
    const int height = frame.height();
    if (width >= m_sizeDesign.width() && height >= m_sizeDesign.height())
        m_nFrameInset = 0;
    else
        m_nFrameInset = std::min(std::min(width, 100), height);

    uint64_t red = 0, green = 0, blue = 0;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            red += qRed(line[x]);
            green += qGreen(line[x]);
            blue += qBlue(line[x]);
        }
    }
    const uint64_t count = uint64_t(width) * uint64_t(height);
    m_crBackground = uint32_t(red / count) | uint32_t(green / count) << 8 | uint32_t(blue / count) << 16;

    m_dcBackground = QImage(m_sizeFrame, QImage::Format_ARGB32_Premultiplied);
    m_dcBackground.fill(Qt::black);
    QPainter painter(&m_dcBackground);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRect target(0, 0, static_cast<int>((width - m_nFrameInset) * g_uiScale),
                       static_cast<int>((height - m_nFrameInset) * g_uiScale));
    painter.drawImage(target, frame, QRect(0, 0, 1127, 740).intersected(frame.rect()));
    return true;
}

void CDlgBase::DrawSubDialogFrame(QPainter& dc, const CRect& client, const QString& frameFile) {
    dc.fillRect(client.ToQRect(), FromColorRef(m_crBackground));
    if (!m_dcBackground.isNull()) {
        const int w = std::min(m_sizeFrame.width(), client.Width());
        const int h = std::min(m_sizeFrame.height(), client.Height());
        dc.drawImage(QPoint(0, 0), m_dcBackground, QRect(0, 0, w, h));
    }
    if (frameFile != m_frameFileName) {
        m_frameFileName = frameFile;
        m_frameFile.Load(frameFile);
    }
    const int dw = m_designSize.width();
    const int dh = m_designSize.height();
    m_frameFile.Draw(dc, {0, 0, Scaled(dw), Scaled(dh)},
                     QRect(0, 0, std::min(dw, m_frameFile.Width()), std::min(dh, m_frameFile.Height())));
}

// --- popups --------------------------------------------------------------------------------------

CWndPopup* CDlgBase::Popup(int slot) const {
    if (slot < 0 || slot >= kPopupSlots)
        return nullptr;
    return m_popups[slot].data();
}

void CDlgBase::SetPopup(int slot, CWndPopup* popup) {
    if (slot < 0 || slot >= kPopupSlots)
        return;
    ClosePopup(slot);
    m_popups[slot] = popup;
}

void CDlgBase::ReleasePressedUnlessHot() {
    if (m_pressedControl && m_pressedControl != m_hotControl) {
        m_pressedControl->ReleasePress(0);
        m_pressedControl = nullptr;
    }
}

void CDlgBase::ClosePopup(int slot) {
    if (slot < 0 || slot >= kPopupSlots || !m_popups[slot])
        return;
    ReleasePressedUnlessHot();
    CWndPopup* popup = m_popups[slot];
    m_popups[slot] = nullptr;
    popup->RequestClose();
}

// --- life ----------------------------------------------------------------------------------------

void CDlgBase::SetDesignSize(int width, int height) {
    m_designSize = QSize(width, height);
    m_sizeDesign = QSize(Scaled(width), Scaled(height));
}

void CDlgBase::OnInitDialog() {
    if (m_bInitialized)
        return;
    m_bInitialized = true;
    setWindowTitle(QStringLiteral("Gaming Mouse"));
    const QIcon icon(SkinPath(ResourceImageName(128)));
    if (!icon.isNull())
        setWindowIcon(icon);

    m_fontTitle = MakeUiFont();
    m_fontTitle.setWeight(QFont::DemiBold);
    m_fontTitle.setPointSize(10);

    setFixedSize(m_sizeDesign);
    EnsureControlsCreated();

    const QWidget* owner = parentWidget();
    QRect area;
    if (owner)
        area = owner->window()->geometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // Centred to the pixel as the screenshots place it (QRect::center rounds an even size down).
    if (area.isValid())
        move(area.left() + (area.width() - m_sizeDesign.width()) / 2,
             area.top() + (area.height() - m_sizeDesign.height()) / 2);

    if (m_bSubDialog)
        RegisterOpenDialog(this);
}

int CDlgBase::DoModal() {
    if (m_modalLoop)
        return IDCANCEL;
    OnInitDialog();
    if (m_bSubDialog)
        RegisterOpenDialog(this);
    m_nResult = IDCANCEL;
    setWindowModality(Qt::ApplicationModal);
    show();
    // The loop and the result live here, not in the dialog: a handler may delete the dialog inside
    // its own loop, and nothing of it may be touched after that.
    int result = IDCANCEL;
    QEventLoop loop;
    m_modalLoop = &loop;
    m_modalResult = &result;
    const QPointer<CDlgBase> alive(this);
    loop.exec();
    if (alive) {
        m_modalLoop = nullptr;
        m_modalResult = nullptr;
    }
    return result;
}

void CDlgBase::ShowModeless(bool topmost) {
    OnInitDialog();
    if (m_bSubDialog)
        RegisterOpenDialog(this);
    if (topmost)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    raise();
}

void CDlgBase::EndDialog(int result) {
    m_nResult = result;
    if (m_modalResult)
        *m_modalResult = result;
    for (auto& [id, timer] : m_timers)
        timer->stop();
    UnregisterOpenDialog(this);
    hide();
    if (m_modalLoop)
        m_modalLoop->quit();
}

void CDlgBase::closeEvent(QCloseEvent* event) {
    event->accept();
    // Closing ends the dialog whether it runs modally or not (the main window closes every open
    // sub-dialog this way before it quits).
    EndDialog(IDCANCEL);
}

// --- painting ------------------------------------------------------------------------------------

void CDlgBase::InvalidateRect(const CRect& rect, bool) {
    update(rect.ToQRect());
}

void CDlgBase::InvalidateAll(bool) {
    update();
}

void CDlgBase::InvalidateControl(const CControlBase* control) {
    InvalidateRect(control->PaintRect());
}

void CDlgBase::InvalidateReaders(unsigned sharedWords) {
    if (sharedWords == 0)
        return;
    for (auto& layer : m_layers) {
        for (auto& control : layer) {
            if (control->IsDrawn() && (control->ReadsSharedWords() & sharedWords))
                InvalidateControl(control.get());
        }
    }
}

bool CDlgBase::NeedsPainting(const CRect& area, const CRect& clip) const {
    return area.Intersects(clip) && (!m_paintRegion || m_paintRegion->intersects(area.ToQRect()));
}

void CDlgBase::DrawControls(QPainter& dc, const CRect& clip) {
    for (auto& layer : m_layers) {
        for (auto& control : layer) {
            if (!control->IsDrawn())
                continue;
            const CRect area = control->PaintRect();
            if (!NeedsPainting(area, clip))
                continue;
            // A control never paints outside its paint rectangle, so invalidating that rectangle
            // always repaints everything it drew.
            dc.save();
            dc.setClipRect(area.ToQRect(), Qt::IntersectClip);
            if (control->IsDisabled() && control->ShowsDisabledLook())
                dc.setOpacity(kDisabledOpacity);
            control->Draw(dc, clip);
            dc.restore();
        }
    }
    DrawFocusRing(dc, clip);
}

void CDlgBase::RenderTo(QImage& target) {
    RenderTo(target, QRegion());
}

void CDlgBase::RenderTo(QImage& target, const QRegion& region) {
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (!region.isEmpty()) {
        painter.setClipRegion(region);
        m_paintRegion = &region;
    }
    painter.fillRect(ClientRect().ToQRect(), Qt::black);
    OnDraw(painter, ClientRect());
    m_paintRegion = nullptr;
}

QImage CDlgBase::Render() {
    QImage image(m_sizeDesign, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    RenderTo(image);
    return image;
}

void CDlgBase::paintEvent(QPaintEvent* event) {
    // A minimised window paints its picture too: the window system keeps what a paint drew and shows
    // it again when the window is restored, without asking for another paint. (Start-up minimises the
    // window right after showing it, so its first expose often comes while it is minimised.)
    QPainter screen(this);
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    QRegion region = event->region();
    if (m_offscreen.size() != pixels || m_offscreen.devicePixelRatio() != ratio) {
        m_offscreen = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_offscreen.setDevicePixelRatio(ratio);
        region = rect();
    }
    // Only the invalidated region is drawn, and only the controls that meet it.
    RenderTo(m_offscreen, region);
    for (const QRect& part : region)
        screen.drawImage(part, m_offscreen,
                         QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
    // Whatever changed the look (a report of the mouse, a timer) may have changed what a screen
    // reader reads.
    NotifyAccessibleChanges(*this);
}

// --- mouse ---------------------------------------------------------------------------------------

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
    const SharedWordWatch watch(*this);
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
    const SharedWordWatch watch(*this);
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
    const SharedWordWatch watch(*this);
    ReleasePressedUnlessHot();
    CControlBase* hot = m_hotControl;
    if (hot && hot->GetRect().Contains(point)) {
        m_bPressed = true;
        m_pressedControl = hot;
        // A press moves the focus without its ring: the ring shows where the keyboard is.
        if (hot->TakesFocus() && hot != m_focusControl)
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
    const SharedWordWatch watch(*this);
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
    const SharedWordWatch watch(*this);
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
    const SharedWordWatch watch(*this);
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
