/*
 * Fills, paints and reports the choices of two list popups, one with fixed rates and one built
 * from the caller's entries. CreateItems turns the data into rows that carry a value, and that
 * value is the link back from a row to its meaning. On a choice, ChooseItem fills m_selection and
 * sends the owner its address.
 */
#include "ui/combo_popups.h"

#include "ui/control_text.h"
#include "ui/ui_metrics.h"

#include <QPainter>

#include <algorithm>

namespace {

void LoadMenuImages(const MenuImageNames& names, SkinImage& normal, SkinImage& hover, SkinImage& subNormal,
                    SkinImage& subHover) {
    normal.Load(names.normal);
    hover.Load(names.hover);
    subNormal.Load(names.subNormal);
    subHover.Load(names.subHover);
}

} // namespace

// --- report rate ---------------------------------------------------------------------------------

CComboPollingRatePopup::CComboPollingRatePopup(CDlgBase* owner) : CItemListPopup(owner, kWidth) {
    m_nKind = 8;
}

void CComboPollingRatePopup::CreateItems() {
    static const char* const kRates[] = {"125Hz", "250Hz", "500Hz", "1000Hz"};
    // Row values run from 1 to 4, one above the rate index, and ChooseItem takes the one off
    // again.
    for (int i = 0; i < 4; ++i)
        AddItem(QString::fromLatin1(kRates[i]), false, i + 1);
}

void CComboPollingRatePopup::ChooseItem(const PopupItem& item) {
    m_selection.text = item.text;
    // Choosing "500Hz" has value 3 and gives code 2.
    m_selection.code = static_cast<uint8_t>(item.value - 1);
    // The owner receives a pointer to the popup's own record, so it must copy what it needs before
    // the popup is destroyed.
    NotifyOwner(m_nOwnerMsg, reinterpret_cast<intptr_t>(&m_selection));
}

// Paints the rows with fills and text instead of pictures. The hover fill has to come first, since
// the caption and the arrow are drawn over it; a separator is only a bar and skips both.
void CComboPollingRatePopup::DrawItems(QPainter& dc, const CRect&) {
    for (size_t i = 0; i < m_items.size(); ++i) {
        const PopupItem& item = m_items[i];
        if (item.separator) {
            dc.fillRect(item.rect.ToQRect(), FromColorRef(kPopupSeparatorColor));
            continue;
        }
        const bool hovered = static_cast<int>(i) == m_nHovered;
        if (hovered)
            dc.fillRect(item.rect.ToQRect(), FromColorRef(kHoverFill));
        DrawControlText(dc, m_font, item.rect.Inset(2, 0), item.text, hovered ? kTextWhite : kTextGrey,
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS);
        if (!item.submenu)
            continue;
        // A small right-pointing arrow: column i (from the right) holds 2i + 1 pixels.
        dc.setPen(FromColorRef(kArrowColor));
        const int centreY = item.rect.top + 11;
        for (int column = 0; column < 5; ++column) {
            // With right = 188, the tip is a single pixel at x = 182 and the base is nine pixels
            // high at x = 178.
            const int x = item.rect.right - 6 - column;
            for (int dy = -column; dy <= column; ++dy)
                dc.drawPoint(x, centreY + dy);
        }
    }
}

// --- menu list ---------------------------------------------------------------------------------

CMenuListPopup::CMenuListPopup(CDlgBase* owner, int designWidth, int kind, std::vector<Entry> entries,
                               const MenuImageNames& images)
    : CItemListPopup(owner, designWidth), m_entries(std::move(entries)) {
    m_nKind = kind;
    LoadMenuImages(images, m_normal, m_hover, m_subNormal, m_subHover);
}

// When two entries share a value the first one wins, so a choice of the second would report the
// first one's text and code. Values should therefore be unique within a list.
const CMenuListPopup::Entry* CMenuListPopup::EntryOf(int value) const {
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [value](const Entry& e) { return e.value == value; });
    return it == m_entries.end() ? nullptr : &*it;
}

void CMenuListPopup::CreateItems() {
    for (const Entry& entry : m_entries)
        AddItem(entry.text, false, entry.value, entry.submenu);
}

void CMenuListPopup::OnHoverChanged(int index) {
    // Leaving an entry says nothing: the pointer may be on its way into the submenu.
    if (index < 0 || index >= static_cast<int>(m_items.size()) || m_items[index].separator)
        return;
    const int value = m_items[index].value;
    // Here lParam is the plain entry value, while a choice passes a pointer to the selection
    // record, so an owner must not decode the two messages alike.
    if (const Entry* entry = EntryOf(value); entry && entry->hoverMessage != 0)
        NotifyOwner(entry->hoverMessage, value);
}

// The code sent is the entry's own and need not match the row value: an entry with value 7 and
// code 2 reports 2. A row whose value has no entry is ignored.
void CMenuListPopup::ChooseItem(const PopupItem& item) {
    const Entry* entry = EntryOf(item.value);
    if (!entry)
        return;
    m_selection.text = entry->text;
    m_selection.code = entry->code;
    NotifyOwner(m_nOwnerMsg, reinterpret_cast<intptr_t>(&m_selection));
}

void CMenuListPopup::DrawItems(QPainter& dc, const CRect&) {
    DrawWithImages(dc, m_normal, m_hover, m_subNormal, m_subHover);
}
