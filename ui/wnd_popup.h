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

// A small frameless, topmost window of its own that drops down next to the control that opened it.
// It renders its items into an opaque off-screen image after creation and after every mouse operation
// that changes the look, tracks the mouse over its items, reports a choice to its owner dialog
// synchronously, tells the owner when it loses activation, and deletes itself once closed.
class CWndPopup : public QWidget {
public:
    explicit CWndPopup(CDlgBase* owner);
    ~CWndPopup() override;

    // Loads the popup background picture (program resource 151).
    bool LoadBackground(int resourceId = 151);

    // Creates the items, renders them and shows the popup with its top-left corner at (x, y) in screen
    // coordinates; right and bottom only seed the size, the item layout sets the final one.
    void Create(CDlgBase* owner, int x, int y, int right, int bottom, unsigned ownerMsg,
                uintptr_t ownerParam);

    virtual void DrawItems(QPainter& dc, const CRect& client);
    virtual void DrawIcons(QPainter& dc, const CRect& client);
    virtual void CreateItems() {}
    virtual bool OnItemMouseMove(int x, int y);
    virtual bool OnItemLButtonDown(int x, int y);
    virtual bool OnItemLButtonUp(int x, int y);
    virtual bool OnItemRButtonUp(int x, int y);

    // Window events, callable directly (tests, offscreen use).
    void HandleMouseMove(QPoint point);
    void HandleMouseHover(QPoint cursor);
    void HandleMouseLeave(QPoint cursor);
    void HandleLButtonDown(QPoint point);
    void HandleLButtonUp(QPoint point);
    void HandleRButtonUp(QPoint point);
    // Activation changed; losing it sends the deactivation notification of the popup's kind.
    void HandleNcActivate(bool active);

    // Paints the items into the off-screen image and shows it.
    void Render();
    const QImage& Rendered() const { return m_rendered; }

    int Kind() const { return m_nKind; }
    unsigned OwnerMessage() const { return m_nOwnerMsg; }
    uintptr_t OwnerParam() const { return m_nOwnerParam; }
    QPoint Origin() const { return m_ptOrigin; }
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
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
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
    QPointer<CDlgBase> m_owner;
    QImage m_rendered;
    bool m_bClosedSent = false;
    bool m_bWasActive = false;
};

// The deactivation message of a popup kind, 0 when the kind sends none.
unsigned PopupDeactivationMessage(int kind);
