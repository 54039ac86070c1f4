#include "ui/combo_popups.h"

#include "settings/text_table.h"
#include "ui/control_text.h"
#include "ui/ui_metrics.h"

#include <QPainter>

#include <algorithm>

namespace {

// Effect value -> device code of the lighting list.
constexpr uint8_t kLightingCodes[] = {3, 1, 2, 3, 4, 5, 6, 8, 9, 7, 0};
// Effect value 1..10 -> language text naming it.
constexpr int kLightingTexts[] = {100, 101, 102, 103, 110, 105, 106, 111, 108, 109};
// The values offered by the lighting list.
constexpr int kLightingValues[] = {2, 3, 10};

constexpr std::array<int, CComboPopup::kEntryCount> kFunctionMenuTexts = {20, 21, 22, 23, 24, 25, 26, 27, 28,
                                                                          29, 30, 31, 32, 33, 36, 39, 34};
struct SubmenuEntry {
    int value;
    unsigned hoverMessage; // asks the owner to open this entry's submenu
};
// DPI, multimedia, office, Windows functions, DPI lock.
constexpr SubmenuEntry kSubmenuEntries[] = {{6, 1040}, {11, 1043}, {12, 1160}, {13, 1157}, {15, 1154}};

const SubmenuEntry* FindSubmenuEntry(int value) {
    auto it = std::find_if(std::begin(kSubmenuEntries), std::end(kSubmenuEntries),
                           [value](const SubmenuEntry& e) { return e.value == value; });
    return it == std::end(kSubmenuEntries) ? nullptr : it;
}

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
    for (int i = 0; i < 4; ++i)
        AddItem(QString::fromLatin1(kRates[i]), false, i + 1);
}

void CComboPollingRatePopup::ChooseItem(const PopupItem& item) {
    m_selection.text = item.text;
    m_selection.code = static_cast<uint8_t>(item.value - 1);
    NotifyOwner(m_nOwnerMsg, reinterpret_cast<intptr_t>(&m_selection));
}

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
            const int x = item.rect.right - 6 - column;
            for (int dy = -column; dy <= column; ++dy)
                dc.drawPoint(x, centreY + dy);
        }
    }
}

// --- lighting ------------------------------------------------------------------------------------

CComboLightingPopup::CComboLightingPopup(CDlgBase* owner, const TextTable& texts,
                                         const MenuImageNames& images)
    : CItemListPopup(owner, kWidth), m_texts(texts) {
    m_nKind = 9;
    LoadMenuImages(images, m_normal, m_hover, m_subNormal, m_subHover);
}

uint8_t CComboLightingPopup::CodeOfValue(int value) {
    return value >= 0 && value <= 10 ? kLightingCodes[value] : 0;
}

int CComboLightingPopup::TextNumberOfValue(int value) {
    return value >= 1 && value <= 10 ? kLightingTexts[value - 1] : -1;
}

void CComboLightingPopup::CreateItems() {
    for (int value : kLightingValues)
        AddItem(m_texts.Text(TextNumberOfValue(value)), false, value);
}

void CComboLightingPopup::ChooseItem(const PopupItem& item) {
    m_selection.text = m_texts.Text(TextNumberOfValue(item.value));
    m_selection.code = CodeOfValue(item.value);
    NotifyOwner(m_nOwnerMsg, reinterpret_cast<intptr_t>(&m_selection));
}

void CComboLightingPopup::DrawItems(QPainter& dc, const CRect&) {
    DrawWithImages(dc, m_normal, m_hover, m_subNormal, m_subHover);
}

// --- function menu -------------------------------------------------------------------------------

CComboPopup::CComboPopup(CDlgBase* owner, const TextTable& texts, const MenuImageNames& images)
    : CItemListPopup(owner, kWidth), m_texts(texts) {
    LoadMenuImages(images, m_normal, m_hover, m_subNormal, m_subHover);
}

const std::array<int, CComboPopup::kEntryCount>& CComboPopup::CaptionTexts() {
    return kFunctionMenuTexts;
}

bool CComboPopup::EntryHasSubmenu(int value) {
    return FindSubmenuEntry(value) != nullptr;
}

unsigned CComboPopup::HoverMessageOf(int value) {
    const SubmenuEntry* entry = FindSubmenuEntry(value);
    return entry ? entry->hoverMessage : kCloseSubmenuMessage;
}

void CComboPopup::OnHoverChanged(int index) {
    // Leaving an entry says nothing: the pointer may be on its way into the submenu.
    if (index < 0 || index >= static_cast<int>(m_items.size()) || m_items[index].separator)
        return;
    const int value = m_items[index].value;
    NotifyOwner(HoverMessageOf(value), value);
}

void CComboPopup::CreateItems() {
    for (int i = 0; i < kEntryCount; ++i)
        AddItem(m_texts.Text(kFunctionMenuTexts[i]), false, i + 1, EntryHasSubmenu(i + 1));
}

void CComboPopup::ChooseItem(const PopupItem& item) {
    m_selection.text = item.text;
    m_selection.code = static_cast<uint8_t>(item.value);
    NotifyOwner(m_nOwnerMsg, reinterpret_cast<intptr_t>(&m_selection));
}

void CComboPopup::DrawItems(QPainter& dc, const CRect&) {
    DrawWithImages(dc, m_normal, m_hover, m_subNormal, m_subHover);
}
