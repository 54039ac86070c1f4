#include "ui/item_list_popup.h"

#include "ui/control_text.h"
#include "ui/ui_metrics.h"

#include <QPainter>

CItemListPopup::CItemListPopup(CDlgBase* owner, int designWidth)
    : CWndPopup(owner), m_designWidth(designWidth) {}

int CItemListPopup::AddItem(const QString& text, bool separator, int value, bool submenu) {
    PopupItem item;
    item.separator = separator;
    item.value = value;
    item.text = text;
    item.submenu = submenu;
    m_items.push_back(item);
    Layout();
    return static_cast<int>(m_items.size());
}

void CItemListPopup::SetItemIcon(int index, const SkinImage* icon) {
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    PopupItem& item = m_items[index];
    // A null picture is stored as no icon, so DrawIcons needs to test only the pointer. The scaled
    // size is computed here once, not at each drawing.
    item.icon = icon && !icon->IsNull() ? icon : nullptr;
    item.iconWidth = item.icon ? Scaled(icon->Width()) : 0;
    item.iconHeight = item.icon ? Scaled(icon->Height()) : 0;
}

QRect CItemListPopup::ItemScreenRect(int index) const {
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return {};
    const QRect local = m_items[index].rect.ToQRect();
    return QRect(mapToGlobal(local.topLeft()), local.size());
}

// Adds up y as a double and truncates only when storing, so rounding errors do not pile up and
// neighbouring items share an edge. At scale 1.5 the first item runs from int(1.5) = 1 to
// int(34.5) = 34, and the next one starts at 34.
void CItemListPopup::Layout() {
    const double s = g_uiScale;
    const double right = m_designWidth * s;
    double y = s;
    for (PopupItem& item : m_items) {
        if (item.separator) {
            // A separator takes 4 design pixels of height, but its rectangle is only the line in
            // the third of them.
            item.rect = {int(s), int(y + 2 * s), int(right), int(y + 3 * s)};
            y += kSeparatorHeight * s;
        } else {
            item.rect = {int(s), int(y), int(right), int(y + kItemHeight * s)};
            y += kItemHeight * s;
        }
    }
    resize(int((m_designWidth + 1) * s), int(y + s));
}

bool CItemListPopup::OnItemMouseMove(int x, int y) {
    // Moves within the highlighted item end here, so OnHoverChanged is not called again for it.
    if (m_nHovered >= 0 && m_items[m_nHovered].rect.Contains(x, y))
        return false;
    bool changed = false;
    if (m_nHovered != -1) {
        m_nHovered = -1;
        changed = true;
    }
    // Separators are skipped, so over one of them or over the margin the highlight stays at -1.
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (!m_items[i].separator && m_items[i].rect.Contains(x, y)) {
            m_nHovered = static_cast<int>(i);
            changed = true;
            break;
        }
    }
    if (changed)
        OnHoverChanged(m_nHovered);
    return changed;
}

bool CItemListPopup::OnItemLButtonDown(int x, int y) {
    if (m_nHovered >= 0 && !m_items[m_nHovered].rect.Contains(x, y)) {
        m_nHovered = -1;
        return true;
    }
    return false;
}

bool CItemListPopup::OnItemLButtonUp(int x, int y) {
    if (m_nHovered < 0)
        return false;
    if (!m_items[m_nHovered].rect.Contains(x, y)) {
        m_nHovered = -1;
        return true;
    }
    // ChooseItem receives a reference into m_items; adding items during the call can invalidate
    // it.
    ChooseItem(m_items[m_nHovered]);
    return false;
}

void CItemListPopup::DrawIcons(QPainter& dc, const CRect&) {
    for (const PopupItem& item : m_items) {
        if (!item.icon || item.separator)
            continue;
        // Centres the icon in its column: at scale 1 a 16 pixel icon starts (25 - 16) / 2 = 4
        // pixels from the item's left.
        const int x = item.rect.left + (Scaled(kIconColumn) - item.iconWidth) / 2;
        const int y = item.rect.top + (item.rect.Height() - item.iconHeight) / 2;
        item.icon->Draw(dc, {x, y, x + item.iconWidth, y + item.iconHeight});
    }
}

void CItemListPopup::DrawWithImages(QPainter& dc, const SkinImage& normal, const SkinImage& hover,
                                    const SkinImage& subNormal, const SkinImage& subHover) const {
    for (size_t i = 0; i < m_items.size(); ++i) {
        const PopupItem& item = m_items[i];
        if (item.separator) {
            dc.fillRect(item.rect.ToQRect(), FromColorRef(kPopupSeparatorColor));
            continue;
        }
        const bool hovered = static_cast<int>(i) == m_nHovered;
        const SkinImage& image = item.submenu ? (hovered ? subHover : subNormal) : (hovered ? hover : normal);
        image.Draw(dc, item.rect);
        DrawControlText(dc, m_font, item.rect.Inset(2, 0), item.text, hovered ? kTextWhite : kTextGrey,
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS);
    }
}

bool CItemListPopup::OnItemKey(int key) {
    const int count = static_cast<int>(m_items.size());
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const int step = key == Qt::Key_Down ? 1 : -1;
        int index = m_nHovered;
        for (int tries = 0; tries < count; ++tries) {
            index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
            if (!m_items[size_t(index)].separator) {
                HighlightByKeyboard(index);
                return true;
            }
        }
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        if (m_nHovered >= 0)
            ChooseByKeyboard(m_nHovered);
        return true;
    }
    if (key == Qt::Key_Right) {
        // Into the submenu of the highlighted entry; an entry without one takes no action.
        if (m_nHovered < 0 || !m_items[size_t(m_nHovered)].submenu)
            return true;
        OnHoverChanged(m_nHovered); // asks the owner for the submenu, should it not be open yet
        for (CWndPopup* child : ChildPopups()) {
            if (auto* submenu = dynamic_cast<CItemListPopup*>(child); submenu && submenu->IsOpen())
                submenu->EnterByKeyboard();
        }
        return true;
    }
    if (key == Qt::Key_Left) {
        // Out of a submenu, back to its entry in the menu.
        if (ParentPopup())
            Dismiss();
        return true;
    }
    return false;
}

bool CItemListPopup::TakesKeys() const {
    return m_bKeyEntered || m_nHovered >= 0;
}

void CItemListPopup::EnterByKeyboard() {
    m_bKeyEntered = true;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (!m_items[i].separator) {
            HighlightByKeyboard(static_cast<int>(i));
            return;
        }
    }
}

void CItemListPopup::HighlightByKeyboard(int index) {
    // Set directly rather than through a pointer move: the pointer stays where it is, and the hover
    // check that follows a pointer move would take the highlight back to the pointer.
    if (index == m_nHovered)
        return;
    m_nHovered = index;
    OnHoverChanged(m_nHovered);
    Render();
}

void CItemListPopup::ChooseByKeyboard(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size()) || m_items[size_t(index)].separator)
        return;
    const CRect& r = m_items[size_t(index)].rect;
    const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // The move must come first: the release chooses only an item that is already highlighted and
    // lies under the point.
    HandleMouseMove(centre);
    HandleLButtonDown(centre);
    HandleLButtonUp(centre);
}
