#pragma once

#include "ui/dialog_input.h"
#include "ui/ui_rect.h"

#include <optional>
#include <vector>

class CControlBase;
class CDlgBase;

// The keyboard focus of a skinned dialog: the reading order of its controls, the keys that move and
// use the focus, and where the ring that shows it lies.
class DialogFocus {
public:
    explicit DialogFocus(CDlgBase& dialog) : m_dialog(dialog) {}
    DialogFocus(const DialogFocus&) = delete;
    DialogFocus& operator=(const DialogFocus&) = delete;

    // The controls that take the focus, in reading order: column by column (SetColumns), within a
    // column top to bottom, then left to right.
    std::vector<CControlBase*> FocusOrder() const;
    // The drawn controls a screen reader reads (a role other than None), in the same reading order.
    std::vector<CControlBase*> AccessibleOrder() const;
    // Where each column after the first begins (client pixels).
    void SetColumns(std::vector<int> columnStarts) { m_columns = std::move(columnStarts); }
    // The focused control; null when none or when it no longer takes the focus.
    CControlBase* Control() const;
    // The ring is drawn while the focus was last moved by the keyboard or a screen reader.
    bool RingShown() const { return m_ring && Control(); }
    // Where the ring is to be drawn now; none while it is not shown or its control is not drawn.
    std::optional<CRect> RingToDraw() const;
    void Set(CControlBase* control, bool showRing);
    // Forgets the focused control (its dialog's controls go).
    void Forget() { m_control = nullptr; }
    // Moves the focus to the next or previous control or edit box, wrapping round; false when none
    // takes it.
    bool Move(bool forward);
    // Tab and Shift+Tab, and Enter, Space, the arrows, Home and End on the focused control; true when
    // used.
    bool HandleKey(const KeyMessage& key);
    // The control's default action: a click at its click point, as the mouse makes it.
    bool Activate(CControlBase* control);
    // A click on a row of a list (only while the row is in view).
    bool ActivateItem(CControlBase* control, int item);
    // Picks a value of a slider or dial by a click where the value lies; false when it cannot.
    bool SetValue(CControlBase* control, int value);

private:
    // The controls passing keep, in reading order.
    std::vector<CControlBase*> ReadingOrder(bool (*keep)(const CControlBase&)) const;
    int ColumnOf(const CRect& rect) const;
    // An arrow on the focused control: a step of its value, or the next radio of its group.
    bool Step(CControlBase* control, int delta);

    CDlgBase& m_dialog;
    CControlBase* m_control = nullptr;
    bool m_ring = false;
    std::vector<int> m_columns;
};
