#pragma once

#include "ui/skin_image.h"
#include "ui/ui_rect.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class CDlgBase;

// Message sent to the owner when a popup closes.
inline constexpr unsigned kPopupClosedMessage = 1025;

// A small frameless window of its own that drops down next to the control that opened it. It is a
// Qt popup window (Qt::Popup): the platform places it relative to its parent window (an xdg popup on
// Wayland) and gives it the mouse while it is open. A submenu is a child popup of its menu, so both
// stay open together. The popup renders its items into an opaque off-screen image at the screen's
// device pixel ratio after creation and after every mouse operation that changes the look, tracks the
// mouse over its items, and reports a choice to its owner dialog synchronously.
//
// Losing the popup (a press outside it and its parent popups, Escape, or the platform dismissing it)
// is reported to the owner once, with the deactivation message of the popup's kind, and only while
// the popup is open: a popup the owner has asked to close reports nothing more. The owner then closes
// it; every close ends with the closed message, and the object deletes itself.
class CWndPopup : public QWidget {
public:
    explicit CWndPopup(CDlgBase* owner);
    ~CWndPopup() override;

    // Loads the popup background picture (program resource 151).
    bool LoadBackground(int resourceId = 151);

    // Makes this popup a child popup of menu (call before Create): it opens over the menu without
    // closing it, is placed relative to it, and goes when the menu goes.
    void SetParentPopup(CWndPopup* menu);
    CWndPopup* ParentPopup() const;

    // Creates the items, renders them and shows the popup with its top-left corner at (x, y) in screen
    // coordinates; right and bottom only seed the size, the item layout sets the final one.
    void Create(CDlgBase* owner, int x, int y, int right, int bottom, unsigned ownerMsg,
                uintptr_t ownerParam);

    // Like Create, placed beside anchor (a screen rectangle, usually the menu entry that opens this
    // submenu): to its right, or to its left when the screen ends first, and moved up when it would
    // leave the screen at the bottom.
    void CreateBeside(CDlgBase* owner, const QRect& anchor, unsigned ownerMsg, uintptr_t ownerParam);

    virtual void DrawItems(QPainter& dc, const CRect& client);
    virtual void DrawIcons(QPainter& dc, const CRect& client);
    virtual void CreateItems() {}
    virtual bool OnItemMouseMove(int x, int y);
    virtual bool OnItemLButtonDown(int x, int y);
    virtual bool OnItemLButtonUp(int x, int y);
    virtual bool OnItemRButtonUp(int x, int y);
    // A key other than Escape; true when used.
    virtual bool OnItemKey(int) { return false; }
    // Whether a child popup takes the keys itself; when not, they go to its parent popup.
    virtual bool TakesKeys() const { return true; }

    // Window events, callable directly (tests, offscreen use). Points are in popup coordinates.
    void HandleMouseMove(QPoint point);
    void HandleMouseHover(QPoint cursor);
    void HandleMouseLeave(QPoint cursor);
    void HandleLButtonDown(QPoint point);
    void HandleLButtonUp(QPoint point);
    void HandleRButtonUp(QPoint point);
    // Activation changed; losing it while open sends the deactivation notification of the popup's kind
    // (once per popup).
    void HandleNcActivate(bool active);

    // The popup was lost (outside press, Escape, dismissed by the platform): child popups first, then
    // this one report their deactivation and close.
    void Dismiss();
    // The owner closes the popup: it disappears at once (with its child popups), reports no
    // deactivation any more, and closes from the event loop, sending the closed message.
    void RequestClose();

    // Shown by Create and neither dismissed nor asked to close.
    bool IsOpen() const { return m_state == State::Open; }

    // Paints the items into the off-screen image and shows it.
    void Render();
    // The off-screen image, at the device pixel ratio of the popup's screen.
    const QImage& Rendered() const { return m_rendered; }

    int Kind() const { return m_nKind; }
    unsigned OwnerMessage() const { return m_nOwnerMsg; }
    uintptr_t OwnerParam() const { return m_nOwnerParam; }
    QPoint Origin() const { return m_ptOrigin; }
    // The child popups of this one (its submenus).
    QList<CWndPopup*> ChildPopups() const;
    // The owner is going away: nothing is sent from now on.
    void DetachOwner();

protected:
    // Sends message to the owner with wParam = the owner param; 0 when the owner is gone.
    intptr_t NotifyOwner(unsigned message, intptr_t lParam);
    intptr_t NotifyOwner(unsigned message, uintptr_t wParam, intptr_t lParam);

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    unsigned m_nOwnerMsg = 0;
    QPoint m_ptOrigin;
    uintptr_t m_nOwnerParam = 0;
    int m_nKind = 0;
    bool m_bTracking = false;
    bool m_bButtonDown = false;
    bool m_bCaptured = false;
    SkinImage m_background;
    QFont m_font;

private:
    enum class State { Created, Open, Closing };

    // Takes the owner and its message, seeds the size and builds and renders the items.
    void Prepare(CDlgBase* owner, QSize seed, unsigned ownerMsg, uintptr_t ownerParam);
    void ShowAt(QPoint origin);

    // The popup of this chain (this one or a parent popup) that holds the screen point, or null.
    CWndPopup* ChainPopupAt(QPoint global);
    // The popup of this chain whose left button is down, or null.
    CWndPopup* ChainPopupWithButtonDown();
    CWndPopup* RootPopup();

    QPointer<CDlgBase> m_owner;
    QImage m_rendered;
    State m_state = State::Created;
    bool m_bDeactivationSent = false;
    bool m_bClosedSent = false;
};

// The deactivation message of a popup kind, 0 when the kind sends none.
unsigned PopupDeactivationMessage(int kind);

// Where a popup of size goes beside anchor inside area (screen coordinates): right of the anchor,
// top edges aligned; left of it when the area ends on the right; moved up to stay inside at the bottom.
QPoint PlaceBeside(const QRect& anchor, QSize size, const QRect& area);
