#pragma once

#include "ui/control_role.h"
#include "ui/ui_rect.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <optional>

class CDlgBase;
class QPainter;

// Event codes a control sends as lParam of its notification; the message number is its id.
enum CtrlEvent : intptr_t {
    CtrlEvent_Pressed = 1,
    CtrlEvent_Clicked = 2,
    CtrlEvent_ValueChanged = 3,
    CtrlEvent_HoverEnter = 4,
    CtrlEvent_HoverLeave = 5,
    CtrlEvent_DoubleClicked = 10,
    CtrlEvent_RightClicked = 11,
    CtrlEvent_HoverMove = 12,
};

// The usual state word of a control.
enum ControlState : int { kStateNormal = 0, kStateHover = 1, kStatePressed = 2 };

// A windowless control: a rectangle of its dialog's client area that paints itself into the dialog's
// off-screen surface, receives the mouse events the dialog routes to it and notifies the dialog
// synchronously with a message whose number is its id.
class CControlBase {
public:
    CControlBase(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text, bool shown,
                 bool visible, bool disabled);
    virtual ~CControlBase();
    CControlBase(const CControlBase&) = delete;
    CControlBase& operator=(const CControlBase&) = delete;

    virtual void Draw(QPainter& dc, const CRect& clip) = 0;
    virtual int ReservedA(int, int) { return 0; }
    // The dialog calls this with 0 when it drops its pressed control.
    virtual int ReleasePress(int) { return 0; }
    virtual void SetRect(int left, int top, int right, int bottom);
    virtual CRect GetRect() const { return m_rect; }
    // The area the control paints: its rectangle, or more where a class draws beyond it (a thumb
    // taller than its track). The dialog clips the control's drawing to it and invalidates it.
    virtual CRect PaintRect() const { return m_rect; }
    // The shared words (SharedWord bits) the control's look depends on; the dialog repaints it when
    // one of them changes.
    virtual unsigned ReadsSharedWords() const { return 0; }
    // Whether a disabled control is drawn dimmed; labels and pictures constructed disabled are not.
    virtual bool ShowsDisabledLook() const { return false; }
    // Stores a different text and invalidates the control.
    virtual void SetText(const QString& text);
    virtual QString GetText() const { return m_strText; }
    virtual void SetShown(bool shown) { m_bShown = shown; }
    virtual void SetVisible(bool visible) { m_bVisible = visible; }
    // The five mouse operations take client coordinates and return nonzero when the look changed.
    virtual int OnMouseMove(unsigned flags, int x, int y);
    virtual int OnLButtonDown(unsigned flags, int x, int y);
    virtual int OnLButtonUp(unsigned flags, int x, int y);
    virtual int OnRButtonUp(unsigned flags, int x, int y);
    virtual int OnLButtonDblClk(unsigned flags, int x, int y);
    virtual int ReservedB() { return 1; }
    virtual int ReservedC() { return 1; }
    // Releases every loaded image; a control without images has nothing to free.
    virtual void FreeImages() {}

    // Replaces the control font by one of the given height and face.
    void SetFont(int height, const QString& face);
    const QFont& Font() const { return m_font; }

    unsigned ID() const { return m_nID; }
    bool IsShown() const { return m_bShown; }
    bool IsVisible() const { return m_bVisible; }
    bool IsDisabled() const { return m_bDisabled; }
    // Stores the flag; a change repaints the control.
    void SetDisabled(bool disabled);
    bool IsHitTest() const { return m_bHitTest; }
    void SetHitTest(bool hitTest) { m_bHitTest = hitTest; }
    CDlgBase* Parent() const { return m_hParent; }

    // Drawn when shown and visible; routed to when, in addition, hit-testable.
    bool IsDrawn() const { return m_bShown && m_bVisible; }
    bool TakesMouse() const { return IsDrawn() && m_bHitTest; }

    // --- keyboard and screen reader -------------------------------------------------------------
    // The class's role; a section may set another (a check button that opens a section is a header).
    virtual ControlRole DefaultRole() const { return ControlRole::None; }
    ControlRole Role() const { return m_role.value_or(DefaultRole()); }
    void SetRole(ControlRole role) { m_role = role; }
    // The name a screen reader reads: the one set (a section sets the language text that labels a
    // control without a caption of its own; argument fills its %1), else the caption. The text is
    // kept apart from the argument so that a language switch can put the text into the new language.
    void SetAccessibleName(const QString& name, const QString& argument = {}) {
        m_accessibleName = name;
        m_accessibleArgument = argument;
    }
    const QString& AccessibleNameText() const { return m_accessibleName; }
    const QString& AccessibleNameArgument() const { return m_accessibleArgument; }
    QString AccessibleName() const;
    virtual QString Caption() const { return m_strText; }
    // What a combo box shows as chosen; empty for the others.
    virtual QString ValueText() const { return {}; }
    virtual ControlStates States() const { return {}; }
    // The value of a slider or dial.
    virtual std::optional<ControlRange> Range() const { return std::nullopt; }
    // Where a click picks value (client coordinates); none when it cannot be picked by a click.
    virtual std::optional<QPoint> PointOfValue(int) const { return std::nullopt; }
    // Takes value as the user's pick, with the notifications a click that picks it sends; false where
    // only a click can pick a value. For stops closer together than a pixel's rounding allows.
    virtual bool PickValue(int) { return false; }
    // The rows of a list: their count, text, rectangle (empty while scrolled out of view) and selection.
    virtual int ItemCount() const { return 0; }
    virtual QString ItemText(int) const { return {}; }
    virtual CRect ItemRect(int) const { return {}; }
    virtual int SelectedItem() const { return -1; }
    // Where a click does the control's default action.
    virtual QPoint ClickPoint() const;
    // Shown, enabled, hit-testable and of a role that takes input.
    bool TakesFocus() const { return TakesMouse() && !m_bDisabled && RoleTakesFocus(Role()); }

protected:
    // Sends message m_nID (or another number) to the parent; returns its answer, 0 without a parent.
    intptr_t Notify(uintptr_t wParam, intptr_t event) const;
    intptr_t NotifyAs(unsigned message, uintptr_t wParam, intptr_t event) const;
    void Invalidate(bool erase = true) const;

    unsigned m_nID;
    CRect m_rect;
    bool m_bShown;
    bool m_bVisible;
    bool m_bDisabled;
    bool m_bHitTest = true;
    QString m_strText;
    CDlgBase* m_hParent;
    QFont m_font;

private:
    std::optional<ControlRole> m_role;
    QString m_accessibleName;
    QString m_accessibleArgument;
};
