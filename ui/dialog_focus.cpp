// The keyboard focus of a skinned dialog: the reading order of its controls, the keys that move and
// use the focus, and the ring that shows it.
#include "ui/dialog_focus.h"

#include "ui/accessible_dialog.h"
#include "ui/dlg_base.h"
#include "ui/edit_box.h"
#include "ui/focus_ring.h"
#include "ui/radio_buttons.h"
#include "ui/ui_metrics.h"

#include <QPainter>

#include <algorithm>
#include <typeinfo>

namespace {

// The ring lies around the control, one design pixel off its edge.
CRect RingRect(const CControlBase& control) {
    // The gap is at least one pixel even when Scaled(1) comes to 0, so the ring cannot touch the
    // control.
    const int out = FocusRingWidth() + std::max(1, Scaled(1));
    return control.GetRect().Inset(-out, -out);
}

// Radios of one group: the same bit group of the radio word, or else the same class.
bool SameRadioGroup(const CControlBase& a, const CControlBase& b) {
    const auto bitA = FindRadioBit(a.ID());
    const auto bitB = FindRadioBit(b.ID());
    // As soon as one of the two has a radio bit, both need one with an equal mask. The class is
    // compared only when neither has a bit.
    if (bitA || bitB)
        return bitA && bitB && bitA->groupMask == bitB->groupMask;
    return typeid(a) == typeid(b);
}

} // namespace

std::vector<CControlBase*> DialogFocus::FocusOrder() const {
    return ReadingOrder([](const CControlBase& c) { return c.TakesFocus(); });
}

std::vector<CControlBase*> DialogFocus::AccessibleOrder() const {
    // A control of an input role that ignores the mouse only mirrors another (a slider drawn under
    // the bar that takes its clicks): it is left out.
    return ReadingOrder([](const CControlBase& c) {
        return c.IsDrawn() && c.Role() != ControlRole::None && (c.IsHitTest() || !RoleTakesFocus(c.Role()));
    });
}

int DialogFocus::ColumnOf(const CRect& rect) const {
    return int(
        std::count_if(m_columns.begin(), m_columns.end(), [&rect](int start) { return rect.left >= start; }));
}

std::vector<CControlBase*> DialogFocus::ReadingOrder(bool (*keep)(const CControlBase&)) const {
    struct Entry {
        int column;
        CRect rect;
        CControlBase* control;
    };
    std::vector<Entry> entries;
    for (int index = 0; index < ControlLayers::kCount; ++index) {
        const ControlLayers::Layer& layer = m_dialog.Layer(index);
        for (const auto& control : layer) {
            if (!keep(*control))
                continue;
            const CRect rect = control->GetRect();
            entries.push_back({ColumnOf(rect), rect, control.get()});
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.column != b.column)
            return a.column < b.column;
        if (a.rect.top != b.rect.top)
            return a.rect.top < b.rect.top;
        return a.rect.left < b.rect.left;
    });
    std::vector<CControlBase*> order;
    order.reserve(entries.size());
    for (const Entry& e : entries)
        order.push_back(e.control);
    return order;
}

CControlBase* DialogFocus::Control() const {
    return m_control && m_control->TakesFocus() ? m_control : nullptr;
}

void DialogFocus::Set(CControlBase* control, bool showRing) {
    if (control && !m_dialog.OwnsControl(control))
        return;
    if (control == m_control && showRing == m_ring)
        return;
    if (m_control && m_ring)
        m_dialog.InvalidateRect(RingRect(*m_control));
    const bool moved = control != m_control || !m_ring;
    m_control = control;
    m_ring = showRing && control;
    if (control && m_ring)
        m_dialog.InvalidateRect(RingRect(*control));
    // The reader follows the keyboard's focus, not a click.
    if (moved && m_ring)
        NotifyAccessibleFocus(m_dialog, *control);
}

bool DialogFocus::Move(bool forward) {
    // The stops of Tab: the controls that take the focus and the edit boxes that take the keyboard,
    // in reading order, so that Tab comes back to an edit box it has left.
    struct Stop {
        int column;
        CRect rect;
        CControlBase* control;
        CEditBox* edit;
    };
    std::vector<Stop> stops;
    for (CControlBase* control : FocusOrder())
        stops.push_back({ColumnOf(control->GetRect()), control->GetRect(), control, nullptr});
    for (QObject* child : m_dialog.children()) {
        auto* edit = dynamic_cast<CEditBox*>(child);
        if (!edit || !edit->isVisible() || !edit->isEnabled() || !(edit->focusPolicy() & Qt::TabFocus))
            continue;
        const QRect g = edit->geometry();
        const CRect rect{g.left(), g.top(), g.right() + 1, g.bottom() + 1};
        stops.push_back({ColumnOf(rect), rect, nullptr, edit});
    }
    if (stops.empty())
        return false;
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
        if (a.column != b.column)
            return a.column < b.column;
        if (a.rect.top != b.rect.top)
            return a.rect.top < b.rect.top;
        return a.rect.left < b.rect.left;
    });
    // The edit box the keys go to (the dialog's focus widget, whether or not its window is active).
    auto* focusedEdit = dynamic_cast<CEditBox*>(m_dialog.focusWidget());
    const auto it = std::find_if(stops.begin(), stops.end(), [&](const Stop& stop) {
        return focusedEdit ? stop.edit == focusedEdit : (stop.control && stop.control == Control());
    });
    const int count = int(stops.size());
    int index = 0;
    if (it == stops.end())
        index = forward ? 0 : count - 1;
    else
        index = (int(it - stops.begin()) + (forward ? 1 : count - 1)) % count;
    const Stop& next = stops[size_t(index)];
    if (next.edit) {
        Set(nullptr, false);
        next.edit->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    Set(next.control, true);
    // Leaving an edit box: the dialog takes the keys.
    if (focusedEdit)
        m_dialog.setFocus(Qt::TabFocusReason);
    return true;
}

bool DialogFocus::HandleKey(const KeyMessage& key) {
    if (!key.down)
        return false;
    if (key.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key.key == Qt::Key_Tab || key.key == Qt::Key_Backtab) {
        const bool forward = key.key == Qt::Key_Tab && !(key.modifiers & Qt::ShiftModifier);
        return Move(forward);
    }
    // The other keys act only on a control the keyboard has focused, and never in an edit box.
    CControlBase* control = Control();
    if (!control || !m_ring || (key.target && key.target != &m_dialog))
        return false;
    switch (key.key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A held key repeats; only its first press acts.
        if (!key.autoRepeat)
            Activate(control);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Down:
        return Step(control, -1);
    case Qt::Key_Right:
    case Qt::Key_Up:
        return Step(control, +1);
    case Qt::Key_Home:
    case Qt::Key_End:
        // A slider's or dial's first and last value.
        if (const std::optional<ControlRange> range = control->Range()) {
            SetValue(control, key.key == Qt::Key_Home ? range->minimum : range->maximum);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool DialogFocus::Step(CControlBase* control, int delta) {
    if (const std::optional<ControlRange> range = control->Range()) {
        if (!control->PointOfValue(range->value))
            return false;
        const int value = std::clamp(range->value + delta, range->minimum, range->maximum);
        if (value != range->value)
            SetValue(control, value);
        return true;
    }
    if (control->Role() == ControlRole::List) {
        // Down is the next row.
        const int row = control->SelectedItem() - delta;
        if (row < 0 || row >= control->ItemCount())
            return true;
        ActivateItem(control, row);
        return true;
    }
    if (control->Role() != ControlRole::RadioButton)
        return false;
    std::vector<CControlBase*> group;
    for (CControlBase* c : FocusOrder()) {
        if (c->Role() == ControlRole::RadioButton && SameRadioGroup(*c, *control))
            group.push_back(c);
    }
    const auto it = std::find(group.begin(), group.end(), control);
    if (it == group.end())
        return false;
    const int count = int(group.size());
    CControlBase* next = group[size_t((int(it - group.begin()) + delta + count) % count)];
    Set(next, true);
    Activate(next);
    return true;
}

bool DialogFocus::Activate(CControlBase* control) {
    if (!m_dialog.OwnsControl(control) || !control->TakesMouse() || control->IsDisabled())
        return false;
    m_dialog.ClickControlAt(control, control->ClickPoint());
    return true;
}

bool DialogFocus::ActivateItem(CControlBase* control, int item) {
    if (!m_dialog.OwnsControl(control) || !control->TakesMouse() || control->IsDisabled())
        return false;
    const CRect rect = control->ItemRect(item);
    if (rect.IsEmpty())
        return false;
    m_dialog.ClickControlAt(control, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    return true;
}

bool DialogFocus::SetValue(CControlBase* control, int value) {
    if (!m_dialog.OwnsControl(control) || !control->TakesMouse() || control->IsDisabled())
        return false;
    // A value the control takes itself: a slider's stops can lie closer than a click can tell apart.
    if (control->PickValue(value)) {
        NotifyAccessibleChanges(m_dialog);
        return true;
    }
    const std::optional<QPoint> point = control->PointOfValue(value);
    if (!point)
        return false;
    m_dialog.ClickControlAt(control, *point);
    return true;
}

std::optional<CRect> DialogFocus::RingToDraw() const {
    if (!RingShown() || !m_control->IsDrawn())
        return std::nullopt;
    return RingRect(*m_control);
}
