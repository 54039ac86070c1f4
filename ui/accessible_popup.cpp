/*
 * Presents a list popup to a screen reader as a menu. The popup's interface makes an item's
 * interface when it is first asked for, registers it with QAccessible and keeps the id under the
 * item's index, so later queries get the same object. An item stores just a guarded popup pointer
 * and its index, and reads text, state and position from the popup at each call; it therefore has
 * to check that both still hold before it looks anything up.
 */
#include "ui/accessible_popup.h"

#include "ui/item_list_popup.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <map>

namespace {

// One item of a list popup.
class AccessiblePopupItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessiblePopupItem(CItemListPopup* popup, int index) : m_popup(popup), m_index(index) {}
    // The pointer turns null when the popup is destroyed, and the list may have become shorter:
    // index 5 is no longer valid once 4 items are left.
    bool isValid() const override { return m_popup && m_index < int(m_popup->Items().size()); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_popup ? m_popup->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return m_popup ? QAccessible::queryAccessibleInterface(m_popup.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return isValid() && t == QAccessible::Name ? Item().text : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return isValid() ? m_popup->ItemScreenRect(m_index) : QRect(); }
    QAccessible::Role role() const override {
        return isValid() && Item().separator ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.focusable = !Item().separator;
        // The hovered row is what the popup reports as focused; focusChild() of the popup follows
        // the same index.
        s.focused = m_popup->HoveredIndex() == m_index;
        s.hasPopup = Item().submenu;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override {
        return isValid() && !Item().separator ? QStringList{QAccessibleActionInterface::pressAction()}
                                              : QStringList{};
    }
    void doAction(const QString& name) override {
        if (isValid() && name == QAccessibleActionInterface::pressAction())
            m_popup->ChooseByKeyboard(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Needs isValid() to be true: neither the pointer nor the index is checked here, so callers
    // test first.
    const PopupItem& Item() const { return m_popup->Items()[size_t(m_index)]; }
    QPointer<CItemListPopup> m_popup;
    int m_index;
};

class AccessiblePopup : public QAccessibleWidget {
public:
    explicit AccessiblePopup(CItemListPopup* popup) : QAccessibleWidget(popup, QAccessible::PopupMenu) {}
    // The registered items live in QAccessible's cache, not in the map, so they have to be deleted
    // through their ids.
    ~AccessiblePopup() override {
        for (const auto& [index, id] : m_ids)
            QAccessible::deleteAccessibleInterface(id);
    }
    // The cast relies on the constructor, which accepts nothing but a CItemListPopup.
    CItemListPopup* Popup() const { return static_cast<CItemListPopup*>(widget()); }
    int childCount() const override { return int(Popup()->Items().size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Interfaces are kept by position, not by content: when the list changes, the one for
        // index 2 describes whatever item now stands there.
        auto it = m_ids.find(index);
        if (it == m_ids.end())
            it = m_ids
                     .emplace(index, QAccessible::registerAccessibleInterface(
                                         new AccessiblePopupItem(Popup(), index)))
                     .first;
        return QAccessible::accessibleInterface(it->second);
    }
    // Knows just the items that child() has already handed out; for any other interface the answer
    // is -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [index, id] : m_ids) {
            if (QAccessible::accessibleInterface(id) == child)
                return index;
        }
        return -1;
    }
    // Takes screen coordinates, as ItemScreenRect() gives them; a hit goes through child(), which
    // creates the interface if needed.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            if (Popup()->ItemScreenRect(i).contains(x, y))
                return child(i);
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return Popup()->HoveredIndex() >= 0 ? child(Popup()->HoveredIndex()) : nullptr;
    }

private:
    // Item index to registered id; mutable because the const child() fills it on demand.
    mutable std::map<int, QAccessible::Id> m_ids;
};

} // namespace

QAccessibleInterface* AccessiblePopupFactory(QObject* object) {
    if (auto* popup = dynamic_cast<CItemListPopup*>(object))
        return new AccessiblePopup(popup);
    return nullptr;
}
