#pragma once

#include "ui/control_base.h"
#include "ui/control_layers.h"
#include "ui/dialog_focus.h"
#include "ui/dialog_input.h"
#include "ui/dialog_messages.h"
#include "ui/dialog_mouse.h"
#include "ui/skin_image.h"
#include "ui/ui_rect.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class CWndPopup;
class QEventLoop;
class QTimer;

// Dialog results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Mouse flag bits handed to the controls with every mouse event.
inline constexpr unsigned MK_LBUTTON = 0x1;
inline constexpr unsigned MK_RBUTTON = 0x2;
inline constexpr unsigned MK_SHIFT = 0x4;
inline constexpr unsigned MK_CONTROL = 0x8;

// A borderless skinned top-level window hosting windowless controls in ten layers. It paints everything
// into an off-screen image and copies it to the screen once, routes the mouse to its controls, and keeps
// a message map: control notifications (message = control id), private messages and timers are
// dispatched to handlers by number.
class CDlgBase : public QWidget {
public:
    static constexpr int kLayerCount = ControlLayers::kCount;
    static constexpr int kPopupSlots = 12;

    using MessageHandler = DialogMessageMap::Handler;

    // owner: the window the dialog belongs to (centred on it); subDialog: registers in g_openDialogs.
    explicit CDlgBase(QWidget* owner = nullptr, bool subDialog = true);
    ~CDlgBase() override;

    // --- message map -------------------------------------------------------------------------
    void MapMessage(unsigned message, MessageHandler handler);
    // Maps a handler that runs only for the control's click.
    void MapClick(unsigned id, std::function<void()> onClick);
    // Runs the handler of message now; 0 when none is mapped.
    intptr_t SendMessage(unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0);
    // Queues the message for the event loop.
    void PostMessage(unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0);
    void MapTimer(unsigned id, std::function<void()> handler);
    // Starts (or restarts) the timer id with the given period.
    void SetTimer(unsigned id, int milliseconds);
    void KillTimer(unsigned id);
    bool IsTimerActive(unsigned id) const;

    // --- controls ----------------------------------------------------------------------------
    CControlBase* AddControl(int layer, std::unique_ptr<CControlBase> control);
    // Constructs a control with this dialog as its parent and appends it to a layer.
    template <class T, class... Args> T* Create(int layer, Args&&... args) {
        auto control = std::make_unique<T>(this, std::forward<Args>(args)...);
        T* raw = control.get();
        AddControl(layer, std::move(control));
        return raw;
    }
    // The first control with this id, searching layer 0 to 9 in list order; null when none.
    CControlBase* FindControl(unsigned id) const;
    template <class T> T* FindControlAs(unsigned id) const { return dynamic_cast<T*>(FindControl(id)); }
    const ControlLayers::Layer& Layer(int layer) const { return m_layers.at(layer); }
    void FreeAllImages();

    // --- frame -------------------------------------------------------------------------------
    bool SetFrameBitmap(int resourceId);
    bool SetFrameBitmapFile(const QString& relativeName);
    uint32_t BackgroundColor() const { return m_crBackground; }
    QSize FrameSize() const { return m_sizeFrame; }
    int FrameInset() const { return m_nFrameInset; }

    // --- popups ------------------------------------------------------------------------------
    CWndPopup* Popup(int slot) const;
    // Closes the slot's previous popup and stores the new one.
    void SetPopup(int slot, CWndPopup* popup);
    // Drops a pressed control that is not hot, asks the slot's popup to close and empties the slot.
    void ClosePopup(int slot);

    // --- life ------------------------------------------------------------------------------
    // Sizes the window, creates the controls once, centres it on its owner and registers a sub-dialog.
    virtual void OnInitDialog();
    // Runs the dialog modally; returns the EndDialog result (IDCANCEL when closed otherwise). A handler
    // may delete the dialog inside its own loop: the result then still comes back.
    int DoModal();
    // Shows the dialog without blocking, optionally on top of every other window.
    void ShowModeless(bool topmost);
    // Ends the dialog: stops its timers, leaves g_openDialogs, hides it and ends a modal loop.
    void EndDialog(int result);
    bool ControlsCreated() const { return m_bControlsCreated; }
    // Calls CreateControls with the client rectangle unless it already ran.
    void EnsureControlsCreated();

    // --- input pre-translation ----------------------------------------------------------------
    // See every key and mouse event of the dialog's window (its edit boxes included) before it is
    // routed; returning true swallows it. The defaults run the hooks in InputHooks().
    virtual bool PreTranslateKey(const KeyMessage& key);
    virtual bool PreTranslateMouse(const MouseMessage& mouse);
    DialogInputHooks& InputHooks() { return m_inputHooks; }

    // --- painting and mouse (the window events call these) -----------------------------------
    void InvalidateRect(const CRect& rect, bool erase = true);
    void InvalidateAll(bool erase = true);
    // Invalidates the paint rectangle of every drawn control reading one of the SharedWord bits.
    void InvalidateReaders(unsigned sharedWords);
    // Paints the whole dialog into target (sized to the client area by the caller).
    void RenderTo(QImage& target);
    // Paints only region: controls outside it are not drawn at all.
    void RenderTo(QImage& target, const QRegion& region);
    QImage Render();
    // The picture the last paint copied to the window (empty before the first paint).
    const QImage& PaintedPicture() const { return m_offscreen; }

    // --- mouse routing (see DialogMouseRouter) ----------------------------------------------------
    void HandleMouseMove(unsigned flags, QPoint point) { m_mouse.Move(flags, point); }
    void HandleMouseLeave() { m_mouse.Leave(); }
    void HandleLButtonDown(unsigned flags, QPoint point) { m_mouse.LButtonDown(flags, point); }
    void HandleLButtonUp(unsigned flags, QPoint point) { m_mouse.LButtonUp(flags, point); }
    bool HandleLButtonDblClk(unsigned flags, QPoint point) { return m_mouse.LButtonDblClk(flags, point); }
    intptr_t HandleRButtonUp(unsigned flags, QPoint point) { return m_mouse.RButtonUp(flags, point); }

    CControlBase* HotControl() const { return m_mouse.HotControl(); }
    CControlBase* PressedControl() const { return m_mouse.PressedControl(); }
    bool IsPressed() const { return m_mouse.IsPressed(); }
    bool IsCaptured() const { return m_mouse.IsCaptured(); }
    bool IsDoubleClicked() const { return m_mouse.IsDoubleClicked(); }
    QPoint LastMouse() const { return m_mouse.LastMouse(); }
    CRect PressedRect() const { return m_mouse.PressedRect(); }

    // A press and release at point on control, routed as the mouse routes them (the keyboard's and a
    // screen reader's clicks).
    void ClickControlAt(CControlBase* control, QPoint point) { m_mouse.ClickAt(control, point); }

    // --- keyboard focus (see DialogFocus) ------------------------------------------------------
    DialogFocus& Focus() { return m_focus; }
    std::vector<CControlBase*> FocusOrder() const { return m_focus.FocusOrder(); }
    std::vector<CControlBase*> AccessibleOrder() const { return m_focus.AccessibleOrder(); }
    bool OwnsControl(const CControlBase* control) const { return m_layers.Owns(control); }
    CControlBase* FocusControl() const { return m_focus.Control(); }
    bool FocusRingShown() const { return m_focus.RingShown(); }
    void SetFocusControl(CControlBase* control, bool showRing = true) { m_focus.Set(control, showRing); }
    void SetFocusColumns(std::vector<int> columnStarts) { m_focus.SetColumns(std::move(columnStarts)); }
    bool MoveFocus(bool forward) { return m_focus.Move(forward); }
    bool HandleFocusKey(const KeyMessage& key) { return m_focus.HandleKey(key); }
    bool ActivateControl(CControlBase* control) { return m_focus.Activate(control); }
    bool SetControlValue(CControlBase* control, int value) { return m_focus.SetValue(control, value); }

    // Sets the design size (in design pixels); the window becomes int(size x scale).
    void SetDesignSize(int width, int height);
    QSize DesignSize() const { return m_designSize; }
    QSize WindowSize() const { return m_sizeDesign; }
    CRect ClientRect() const { return {0, 0, m_sizeDesign.width(), m_sizeDesign.height()}; }

protected:
    // Paints the whole client area into the off-screen painter.
    virtual void OnDraw(QPainter& dc, const CRect& client) = 0;
    // Draws every shown and visible control meeting clip, layer 0 to 9, list order.
    virtual void DrawControls(QPainter& dc, const CRect& clip);
    // Builds the controls; called once.
    virtual void CreateControls(const CRect& client) = 0;
    // A press outside every control moves the borderless window: the move begins once the pointer
    // moves with the button held (MoveWindowWithPointer), so a quick click does nothing.
    virtual void StartWindowDrag(QPoint point);
    // Hands the move of the window to the window system, which follows the pointer until the release.
    virtual void MoveWindowWithPointer();

    // The usual first steps of a sub-dialog's OnDraw: background colour, the frame copy and the
    // dialog's frame file stretched from its design size.
    void DrawSubDialogFrame(QPainter& dc, const CRect& client, const QString& frameFile);

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    QSize m_designSize{1127, 740};
    QSize m_sizeDesign{2254, 1480};
    uint32_t m_crBackground = 0xEFE2BA; // red 186, green 226, blue 239
    QFont m_fontTitle;
    QSize m_sizeFrame{100, 100};
    QImage m_dcBackground;
    int m_nFrameInset = 0;
    bool m_bControlsCreated = false;
    ControlLayers m_layers;
    std::array<QPointer<CWndPopup>, kPopupSlots> m_popups;

private:
    // The router starts and hands on the window's drag and invalidates the controls it routes to.
    friend class DialogMouseRouter;

    bool LoadFrame(const QImage& frame);
    void InvalidateControl(const CControlBase* control);
    // Whether a paint rectangle needs drawing in the paint under way.
    bool NeedsPainting(const CRect& area, const CRect& clip) const;

    bool m_bSubDialog;
    bool m_bInitialized = false;
    int m_nResult = IDCANCEL;
    QEventLoop* m_modalLoop = nullptr;
    // The running DoModal's result, which outlives the dialog.
    int* m_modalResult = nullptr;
    // The region being painted, null while painting everything.
    const QRegion* m_paintRegion = nullptr;
    QImage m_offscreen;
    SkinImage m_frameFile;
    QString m_frameFileName;
    DialogMessageMap m_messages;
    DialogTimers m_timers;
    DialogInputHooks m_inputHooks;
    DialogMouseRouter m_mouse{*this};
    DialogFocus m_focus{*this};
};
