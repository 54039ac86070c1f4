// The dialog base assembled: its life (initialisation, modal and modeless runs, the end), its popup
// slots, and the parts it is made of: message map and timers, control layers, mouse routing
// (dialog_mouse.cpp), keyboard focus (dialog_focus.cpp), painting (dialog_paint.cpp) and the change
// watch that keeps repaints and the screen reader up to date (dialog_observer.h).
#include "ui/dlg_base.h"

#include "ui/ui_globals.h"
#include "ui/ui_metrics.h"
#include "ui/wnd_popup.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

CDlgBase::CDlgBase(QWidget* owner, bool subDialog)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint), m_bSubDialog(subDialog), m_timers(*this) {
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
    m_mouse.Forget();
    m_focus.Forget();
    m_layers.Clear();
}

// --- message map ---------------------------------------------------------------------------------

void CDlgBase::MapMessage(unsigned message, MessageHandler handler) {
    m_messages.Map(message, std::move(handler));
}

void CDlgBase::MapClick(unsigned id, std::function<void()> onClick) {
    m_messages.MapClick(id, std::move(onClick));
}

intptr_t CDlgBase::SendMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    return m_messages.Send(message, wParam, lParam);
}

void CDlgBase::PostMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    // The handler is looked up on delivery, not when posting. With the dialog as context object,
    // Qt drops the call if the dialog is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, message, wParam, lParam] { SendMessage(message, wParam, lParam); },
        Qt::QueuedConnection);
}

void CDlgBase::MapTimer(unsigned id, std::function<void()> handler) {
    m_timers.Map(id, std::move(handler));
}

void CDlgBase::SetTimer(unsigned id, int milliseconds) {
    m_timers.Start(id, milliseconds);
}

void CDlgBase::KillTimer(unsigned id) {
    m_timers.Kill(id);
}

bool CDlgBase::IsTimerActive(unsigned id) const {
    return m_timers.IsActive(id);
}

// --- controls ------------------------------------------------------------------------------------

CControlBase* CDlgBase::AddControl(int layer, std::unique_ptr<CControlBase> control) {
    return m_layers.Add(layer, std::move(control));
}

CControlBase* CDlgBase::FindControl(unsigned id) const {
    return m_layers.Find(id);
}

void CDlgBase::FreeAllImages() {
    m_layers.FreeAllImages();
}

void CDlgBase::EnsureControlsCreated() {
    if (m_bControlsCreated)
        return;
    // Set before the call, so that asking again from inside CreateControls does not create
    // everything twice.
    m_bControlsCreated = true;
    CreateControls(ClientRect());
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
    // The old popup is closed before the new one is stored, or ClosePopup would close the new one.
    // Passing null just empties the slot.
    ClosePopup(slot);
    m_popups[slot] = popup;
}

void CDlgBase::ClosePopup(int slot) {
    if (slot < 0 || slot >= kPopupSlots || !m_popups[slot])
        return;
    m_mouse.ReleasePressedUnlessHot();
    CWndPopup* popup = m_popups[slot];
    m_popups[slot] = nullptr;
    popup->RequestClose();
}

// --- life ----------------------------------------------------------------------------------------

void CDlgBase::SetDesignSize(int width, int height) {
    // m_designSize stays in design pixels for cutting the frame picture; m_sizeDesign is the
    // scaled size of the window.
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
    // The dialog is centred over its owner's window, or on the primary screen without one. Over an
    // owner at x 200 and 1000 wide, a dialog 400 wide goes to 200 + (1000 - 400) / 2 = 500.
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
    // A dialog already in its modal loop is left alone, and the second call returns IDCANCEL at
    // once.
    if (m_modalLoop)
        return IDCANCEL;
    OnInitDialog();
    // OnInitDialog registers only on its first run while EndDialog unregisters every time, so a
    // dialog shown again has to be registered here.
    if (m_bSubDialog)
        RegisterOpenDialog(this);
    m_nResult = IDCANCEL;
    // Has to come before show(), because Qt does not apply a change of modality to a visible
    // window.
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
    // If the dialog was deleted in its loop, alive is null and only the local result is used.
    // Otherwise the pointers to this stack frame are cleared before it goes away.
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
    // Changing a window flag hides a visible window and may re-create it, so this comes before
    // show().
    if (topmost)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    raise();
}

void CDlgBase::EndDialog(int result) {
    m_nResult = result;
    if (m_modalResult)
        *m_modalResult = result;
    m_timers.StopAll();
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
