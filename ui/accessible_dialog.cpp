/*
 * Makes the controls that a skinned dialog paints itself visible to screen readers, which
 * otherwise see only real widgets. Qt asks the factory for an object's interface. A dialog gets
 * one that lists its child widgets first and its drawn controls after them, and each control in
 * turn lists its rows. Control and row interfaces are created on first request, registered with Qt
 * and cached by id, and the parent's destructor deletes them. In the other direction, the notify
 * functions compare the dialog with the last snapshot, or report a focus move, and pass the events
 * through one sender. The factory has to be installed before Qt first builds an interface for a
 * dialog, because Qt keeps the one it has.
 */
#include "ui/accessible_dialog.h"

#include "ui/accessible_names.h"
#include "ui/accessible_popup.h"
#include "ui/dlg_base.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <map>

namespace {

// One plain function pointer; nullptr means nobody observes.
QAccessible::UpdateHandler g_observer = nullptr;

// Guards the work of collecting names and states. An observer counts as a listener, so events also
// flow when no assistive technology is running.
bool UpdatesWanted() {
    return g_observer || QAccessible::isActive();
}

// The events live on the caller's stack, so an observer must copy what it needs and not keep the
// pointer. It sees the event before Qt does.
void Send(QAccessibleEvent& event) {
    if (g_observer)
        g_observer(&event);
    QAccessible::updateAccessibility(&event);
}

// The switch has no default, so the compiler can warn about a role that is not handled; such a
// role ends up as NoRole.
QAccessible::Role QtRole(ControlRole role) {
    switch (role) {
    case ControlRole::PushButton:
        return QAccessible::PushButton;
    // A header acts as a button that opens and closes; the expandable part is added in
    // AccessibleControl::state().
    case ControlRole::Header:
        return QAccessible::PushButton;
    case ControlRole::CheckBox:
        return QAccessible::CheckBox;
    case ControlRole::RadioButton:
        return QAccessible::RadioButton;
    case ControlRole::Slider:
        return QAccessible::Slider;
    case ControlRole::Dial:
        return QAccessible::Dial;
    case ControlRole::ComboBox:
        return QAccessible::ComboBox;
    case ControlRole::List:
        return QAccessible::List;
    case ControlRole::StaticText:
        return QAccessible::StaticText;
    case ControlRole::Link:
        return QAccessible::Link;
    case ControlRole::PageTab:
        return QAccessible::PageTab;
    case ControlRole::ProgressBar:
        return QAccessible::ProgressBar;
    case ControlRole::ScrollBar:
        return QAccessible::ScrollBar;
    case ControlRole::None:
        break;
    }
    return QAccessible::NoRole;
}

// The default action of a role, as a screen reader offers it.
QString DefaultAction(ControlRole role) {
    // An empty string means the role has no default action, and actionNames() then leaves it out.
    switch (role) {
    case ControlRole::CheckBox:
    case ControlRole::RadioButton:
        return QAccessibleActionInterface::toggleAction();
    case ControlRole::ComboBox:
        return QAccessibleActionInterface::showMenuAction();
    case ControlRole::PushButton:
    case ControlRole::Header:
    case ControlRole::Link:
    case ControlRole::PageTab:
    case ControlRole::Slider:
    case ControlRole::Dial:
        return QAccessibleActionInterface::pressAction();
    default:
        return {};
    }
}

// Turns a rectangle in dialog coordinates into the global ones Qt expects. Only the corner is
// mapped; width and height are passed as a size because a QRect made from two corner points would
// include the second point as well.
QRect ScreenRect(const CDlgBase& dialog, const CRect& rect) {
    return QRect(dialog.mapToGlobal(QPoint(rect.left, rect.top)), QSize(rect.Width(), rect.Height()));
}

class AccessibleDialog;

// One row of a list control.
class AccessibleRow : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleRow(CDlgBase* dialog, CControlBase* list, int row)
        : m_dialog(dialog), m_list(list), m_row(row) {}

    bool isValid() const override {
        // The order matters: the QPointer turns null when the dialog is destroyed, and the raw
        // list pointer is only dereferenced once the dialog confirms it still owns it. The last
        // test catches a list that has become shorter since this row was handed out.
        return m_dialog && m_dialog->OwnsControl(m_list) && m_row < m_list->ItemCount();
    }
    // Painted items have no QObject. The null result is also how AccessibleRow::parent() and
    // AccessibleDialog::indexOfChild() tell them from real child widgets.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_dialog ? m_dialog->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return isValid() && t == QAccessible::Name ? m_list->ItemText(m_row) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        // An empty item rectangle stands for a row that is not on display. It gives a null QRect
        // here, and state() marks the same row invisible and offscreen.
        const CRect r = m_list->ItemRect(m_row);
        return r.IsEmpty() ? QRect() : ScreenRect(*m_dialog, r);
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.selectable = true;
        s.selected = m_list->SelectedItem() == m_row;
        s.invisible = m_list->ItemRect(m_row).IsEmpty();
        s.offscreen = s.invisible;
        return s;
    }
    // The cast is needed because the result is a void pointer: with several base classes, the
    // action part sits at a different address than the object itself.
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAction(const QString& name) override {
        if (!isValid() || name != QAccessibleActionInterface::pressAction())
            return;
        // Goes through the dialog's focus handling and not straight to the list.
        m_dialog->Focus().ActivateItem(m_list, m_row);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<CDlgBase> m_dialog;
    // Not owned, and may outlive its target; isValid() has to pass before it is used.
    CControlBase* m_list;
    int m_row;
};

// One drawn control of a dialog.
class AccessibleControl : public QAccessibleInterface,
                          public QAccessibleActionInterface,
                          public QAccessibleValueInterface {
public:
    AccessibleControl(CDlgBase* dialog, CControlBase* control) : m_dialog(dialog), m_control(control) {}
    // Qt's registry holds the row interfaces, so they would stay registered after their control's
    // interface if they were not deleted here.
    ~AccessibleControl() override {
        for (const auto& [row, id] : m_rows)
            QAccessible::deleteAccessibleInterface(id);
    }

    CControlBase* Control() const { return m_control; }

    bool isValid() const override { return m_dialog && m_dialog->OwnsControl(m_control); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_dialog ? m_dialog->windowHandle() : nullptr; }
    // Qt caches one interface per QObject, so this returns the dialog's existing interface and
    // does not build a second one.
    QAccessibleInterface* parent() const override {
        return m_dialog ? QAccessible::queryAccessibleInterface(m_dialog.data()) : nullptr;
    }
    int childCount() const override { return isValid() ? m_control->ItemCount() : 0; }
    // Rows are cached by index, not by content: the interface for row 2 reads whatever row 2 holds
    // now. If a list shrinks from 5 rows to 3, entries 3 and 4 stay in the map, but child(3)
    // returns nullptr and interfaces already given out report themselves invalid.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        auto it = m_rows.find(index);
        if (it == m_rows.end()) {
            auto* row = new AccessibleRow(m_dialog, m_control, index);
            it = m_rows.emplace(index, QAccessible::registerAccessibleInterface(row)).first;
        }
        return QAccessible::accessibleInterface(it->second);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* row = child(i);
            // Rows not on display have a null rectangle, which contains no point, so they can't be
            // hit.
            if (row && row->rect().contains(x, y))
                return row;
        }
        return nullptr;
    }
    // Searching the registered rows is enough, since a caller can only hold a row that child()
    // created.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [row, id] : m_rows) {
            if (QAccessible::accessibleInterface(id) == child)
                return row;
        }
        return -1;
    }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            return AccessibleNameOf(*m_dialog, *m_control);
        // A control's own text wins over the bare number of its range; with neither, the value is
        // empty.
        case QAccessible::Value: {
            if (!m_control->ValueText().isEmpty())
                return m_control->ValueText();
            if (const auto range = m_control->Range())
                return QString::number(range->value);
            return {};
        }
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return isValid() ? ScreenRect(*m_dialog, m_control->GetRect()) : QRect(); }
    QAccessible::Role role() const override {
        return isValid() ? QtRole(m_control->Role()) : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const ControlStates states = m_control->States();
        // Roles that never take the focus, such as plain text, are not announced as disabled.
        s.disabled = m_control->IsDisabled() && RoleTakesFocus(m_control->Role());
        s.focusable = RoleTakesFocus(m_control->Role());
        // The keyboard's focus: a click moves it without the ring and without telling the reader.
        s.focused = m_dialog->FocusRingShown() && m_dialog->FocusControl() == m_control;
        s.checkable = states.checkable;
        s.checked = states.checked;
        s.selectable =
            m_control->Role() == ControlRole::PageTab || m_control->Role() == ControlRole::RadioButton;
        s.selected = states.selected;
        // A header is expandable whatever its states say, so one that is not expanded is reported
        // as collapsed.
        s.expandable = states.expandable || m_control->Role() == ControlRole::Header;
        s.expanded = states.expanded;
        s.collapsed = s.expandable && !s.expanded;
        s.readOnly =
            m_control->Role() == ControlRole::StaticText || m_control->Role() == ControlRole::ProgressBar;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        // The value interface is offered only while the control has a range, so a reader does not
        // present a plain button as something with a value.
        if (t == QAccessible::ValueInterface && isValid() && m_control->Range())
            return static_cast<QAccessibleValueInterface*>(this);
        return nullptr;
    }

    // --- actions ---
    QStringList actionNames() const override {
        if (!isValid())
            return {};
        QStringList names;
        const QString action = DefaultAction(m_control->Role());
        if (!action.isEmpty())
            names << action;
        // A range alone is not enough for stepping: the control must also give a point for a
        // value.
        if (m_control->Range() && m_control->PointOfValue(0))
            names << QAccessibleActionInterface::increaseAction()
                  << QAccessibleActionInterface::decreaseAction();
        if (RoleTakesFocus(m_control->Role()))
            names << QAccessibleActionInterface::setFocusAction();
        return names;
    }
    void doAction(const QString& name) override {
        // Checking against actionNames() does more than reject unknown names: the step actions are
        // listed only when there is a range, which the dereference below relies on.
        if (!isValid() || !actionNames().contains(name))
            return;
        if (name == QAccessibleActionInterface::setFocusAction()) {
            m_dialog->SetFocusControl(m_control, true);
        } else if (name == QAccessibleActionInterface::increaseAction() ||
                   name == QAccessibleActionInterface::decreaseAction()) {
            // One unit per action, the same as minimumStepSize(). With a range of 0 to 10 and a
            // value of 10, an increase asks for 11 and is clamped back to 10.
            const int step = name == QAccessibleActionInterface::increaseAction() ? 1 : -1;
            const ControlRange range = *m_control->Range();
            m_dialog->SetControlValue(m_control,
                                      std::clamp(range.value + step, range.minimum, range.maximum));
        } else {
            // With focus and stepping handled above, only the role's default action can arrive
            // here.
            m_dialog->ActivateControl(m_control);
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == QAccessibleActionInterface::pressAction() ||
            name == QAccessibleActionInterface::toggleAction() ||
            name == QAccessibleActionInterface::showMenuAction())
            return {QStringLiteral("Space")};
        return {};
    }

    // --- value ---
    QVariant currentValue() const override {
        // An invalid control or one without a range gives an invalid QVariant, not 0, which could
        // be a real value.
        const auto range = isValid() ? m_control->Range() : std::nullopt;
        return range ? QVariant(range->value) : QVariant();
    }
    void setCurrentValue(const QVariant& value) override {
        if (isValid())
            m_dialog->SetControlValue(m_control, value.toInt());
    }
    QVariant maximumValue() const override {
        const auto range = isValid() ? m_control->Range() : std::nullopt;
        return range ? QVariant(range->maximum) : QVariant();
    }
    QVariant minimumValue() const override {
        const auto range = isValid() ? m_control->Range() : std::nullopt;
        return range ? QVariant(range->minimum) : QVariant();
    }
    QVariant minimumStepSize() const override { return 1; }

private:
    QPointer<CDlgBase> m_dialog;
    CControlBase* m_control;
    // Row index to registered id. Mutable because Qt's child() is const, yet fills the cache.
    mutable std::map<int, QAccessible::Id> m_rows;
};

// Defined down here because it needs the complete AccessibleControl. It searches the dialog's
// children for the control that wraps this list; the object() test skips real widgets and is what
// makes the static_cast valid. A list that is not among the dialog's children yields nullptr.
QAccessibleInterface* AccessibleRow::parent() const {
    if (!m_dialog)
        return nullptr;
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(m_dialog.data());
    for (int i = 0; dialog && i < dialog->childCount(); ++i) {
        QAccessibleInterface* c = dialog->child(i);
        if (c && !c->object() && static_cast<AccessibleControl*>(c)->Control() == m_list)
            return c;
    }
    return nullptr;
}

// What a screen reader last learned of a control.
struct Seen {
    QString name;
    ControlStates states;
    std::optional<ControlRange> range;
    QString valueText;
    bool disabled = false;
};

// A skinned dialog: its child widgets (edit boxes), then its drawn controls in reading order.
class AccessibleDialog : public QAccessibleWidget {
public:
    explicit AccessibleDialog(CDlgBase* dialog) : QAccessibleWidget(dialog, QAccessible::Dialog) {}
    // Deleting a control's interface runs its destructor, which in turn deletes its rows.
    ~AccessibleDialog() override {
        for (const auto& [control, id] : m_ids)
            QAccessible::deleteAccessibleInterface(id);
    }

    // The constructor accepts only a CDlgBase, so the cast from QWidget holds.
    CDlgBase* Dialog() const { return static_cast<CDlgBase*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return Dialog()->windowTitle();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override {
        return QAccessibleWidget::childCount() + int(Dialog()->AccessibleOrder().size());
    }
    // Widgets take the first indices, drawn controls the rest: with 2 widgets, index 3 is
    // controls[1]. The order is read from the dialog on every call, so an index is good only as
    // long as the dialog's controls stay the same.
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const std::vector<CControlBase*> controls = Dialog()->AccessibleOrder();
        const int at = index - widgets;
        if (at < 0 || at >= int(controls.size()))
            return nullptr;
        return InterfaceOf(controls[size_t(at)]);
    }
    // The inverse of child(), and it must use the same numbering: controls[1] behind 2 widgets is
    // 3. A control whose interface was never created cannot match and is skipped without creating
    // one.
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child && child->object())
            return QAccessibleWidget::indexOfChild(child);
        const std::vector<CControlBase*> controls = Dialog()->AccessibleOrder();
        for (size_t i = 0; i < controls.size(); ++i) {
            const auto it = m_ids.find(controls[i]);
            if (it != m_ids.end() && QAccessible::accessibleInterface(it->second) == child)
                return QAccessibleWidget::childCount() + int(i);
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Control rectangles are in dialog coordinates, while Qt passes a global point. Child
        // widgets are asked only when no drawn control contains it.
        const QPoint local = Dialog()->mapFromGlobal(QPoint(x, y));
        const std::vector<CControlBase*> controls = Dialog()->AccessibleOrder();
        // The last drawn control under the point is the one on top.
        for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
            if ((*it)->GetRect().Contains(local))
                return InterfaceOf(*it);
        }
        return QAccessibleWidget::childAt(x, y);
    }
    // Uses the same condition as AccessibleControl::state(), so the focused child and its focused
    // flag agree.
    QAccessibleInterface* focusChild() const override {
        if (CControlBase* focus = Dialog()->FocusControl(); focus && Dialog()->FocusRingShown())
            return InterfaceOf(focus);
        return QAccessibleWidget::focusChild();
    }

    // Keyed by the control's address, and kept until this object is destroyed, so a reader meets
    // the same interface each time. The control itself is not touched here.
    QAccessibleInterface* InterfaceOf(CControlBase* control) const {
        auto it = m_ids.find(control);
        if (it == m_ids.end()) {
            auto* iface = new AccessibleControl(Dialog(), control);
            it = m_ids.emplace(control, QAccessible::registerAccessibleInterface(iface)).first;
        }
        return QAccessible::accessibleInterface(it->second);
    }

    // Sends an event for everything that changed since the last call.
    void NotifyChanges() {
        CDlgBase* dialog = Dialog();
        const std::vector<CControlBase*> controls = dialog->AccessibleOrder();
        std::map<CControlBase*, Seen> now;
        // The complete new snapshot is taken before the first event goes out, so all comparisons
        // use one moment.
        for (CControlBase* c : controls)
            now[c] = {AccessibleNameOf(*dialog, *c), c->States(), c->Range(), c->ValueText(),
                      c->IsDisabled()};
        // Different sizes reveal a control that left or arrived; the lookup below finds a swap at
        // equal size, such as A and B becoming A and C.
        bool shownChanged = now.size() != m_seen.size();
        for (auto& [control, seen] : now) {
            const auto before = m_seen.find(control);
            if (before == m_seen.end()) {
                // A new control has nothing to compare with and is covered by the reorder event.
                // On the first call that applies to every control, so no state events are sent.
                shownChanged = true;
                continue;
            }
            QAccessibleInterface* iface = InterfaceOf(control);
            const Seen& old = before->second;
            // Qt expects the flags that flipped here, not their new values; the reader asks
            // state() for those. Several flips of one control share a single event.
            QAccessible::State changed;
            changed.checked = old.states.checked != seen.states.checked;
            changed.selected = old.states.selected != seen.states.selected;
            changed.expanded = old.states.expanded != seen.states.expanded;
            changed.collapsed = changed.expanded;
            changed.disabled = old.disabled != seen.disabled;
            if (changed.checked || changed.selected || changed.expanded || changed.disabled) {
                QAccessibleStateChangeEvent event(iface, changed);
                Send(event);
            }
            // The event needs a number, so a range that has disappeared sends none.
            if (old.range != seen.range && seen.range) {
                QAccessibleValueChangeEvent event(iface, seen.range->value);
                Send(event);
            }
            if (old.name != seen.name) {
                QAccessibleEvent event(iface, QAccessible::NameChanged);
                Send(event);
            }
            // Text counts only for controls without a range; the others report their number above,
            // which avoids two events for one change.
            if (old.valueText != seen.valueText && !seen.range) {
                QAccessibleValueChangeEvent event(iface, seen.valueText);
                Send(event);
            }
        }
        // Replaced only after the loop, because the old entries are referenced inside it. Controls
        // that left are forgotten and count as new if they return.
        m_seen = std::move(now);
        if (shownChanged) {
            QAccessibleEvent event(dialog, QAccessible::ObjectReorder);
            Send(event);
        }
    }

private:
    mutable std::map<CControlBase*, QAccessible::Id> m_ids;
    std::map<CControlBase*, Seen> m_seen;
};

// Yields nullptr when Qt holds some other kind of interface for the dialog; the callers then send
// nothing.
AccessibleDialog* DialogInterface(CDlgBase& dialog) {
    return dynamic_cast<AccessibleDialog*>(QAccessible::queryAccessibleInterface(&dialog));
}

} // namespace

// The class name is ignored: the dynamic_cast also recognises every class derived from CDlgBase.
// Qt takes ownership of the returned interface.
QAccessibleInterface* AccessibleFactory(const QString&, QObject* object) {
    if (auto* dialog = dynamic_cast<CDlgBase*>(object))
        return new AccessibleDialog(dialog);
    return AccessiblePopupFactory(object);
}

void InstallAccessibleFactory() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Qt asks the most recently installed factory first, so this one comes before those already
    // there.
    QAccessible::installFactory(AccessibleFactory);
}

// There is room for one observer: a new one replaces the old, and nullptr switches it off.
void SetAccessibleEventObserver(QAccessible::UpdateHandler observer) {
    g_observer = observer;
}

void NotifyAccessibleFocus(CDlgBase& dialog, CControlBase& control) {
    if (!UpdatesWanted())
        return;
    if (AccessibleDialog* iface = DialogInterface(dialog)) {
        // Creates the control's interface if nobody has asked for it yet. The event carries no
        // state, so the dialog's focus should already have moved when this is called, or a reader
        // asking back sees the old one.
        QAccessibleEvent event(iface->InterfaceOf(&control), QAccessible::Focus);
        Send(event);
    }
}

void NotifyAccessibleChanges(CDlgBase& dialog) {
    // While nobody listens the snapshot is not refreshed, so the first call afterwards reports
    // everything that differs from the last one taken.
    if (!UpdatesWanted())
        return;
    if (AccessibleDialog* iface = DialogInterface(dialog))
        iface->NotifyChanges();
}
