/*
 * Fills, draws and reports two popup lists: the profile list and the menu of one profile.
 * CreateItems gives each row a number as its item value, and the choose and right-click handlers
 * hand that number back to the owner. In the list the number comes from the row's slot in m_rows,
 * and ProfileOfCode turns it back into a profile; in the menu it is the action itself.
 */
#include "settings/gui/profile_popups.h"

#include "settings/text_table.h"
#include "ui/control_text.h"
#include "ui/ui_metrics.h"

#include <QPainter>

namespace {

constexpr int kTextProfiles = 10;
constexpr int kTextAddProfile = 200;
// Import, export, rename, remove, programs.
constexpr int kMenuTexts[] = {90, 91, 92, 93, 441};
// The bar marking the current profile's row, design pixels wide.
constexpr int kMarkWidth = 3;
// In COLORREF order, blue first: red 0x35, green 0xA0, blue 0xDE.
constexpr uint32_t kMarkColor = 0x00DEA035;
// The popup kinds, which choose the message sent when the popup is lost.
constexpr int kListKind = 7;
constexpr int kMenuKind = 13;

void LoadImages(const MenuImageNames& names, SkinImage& normal, SkinImage& hover, SkinImage& subNormal,
                SkinImage& subHover) {
    normal.Load(names.normal);
    hover.Load(names.hover);
    subNormal.Load(names.subNormal);
    subHover.Load(names.subHover);
}

} // namespace

// --- profile list --------------------------------------------------------------------------------

CComboProfilePopup::CComboProfilePopup(CDlgBase* owner, const TextTable& texts,
                                       std::array<ProfileRow, 5> rows, int currentProfile,
                                       const MenuImageNames& images)
    : CItemListPopup(owner, kWidth), m_texts(texts), m_rows(std::move(rows)),
      m_currentProfile(currentProfile) {
    m_nKind = kListKind;
    LoadImages(images, m_normal, m_hover, m_subNormal, m_subHover);
}

// A row's code follows its slot in m_rows, not its place on screen, so left-out rows leave gaps:
// with only slots 0 and 2 filled, the codes are 1, 2, 4, 7.
void CComboProfilePopup::CreateItems() {
    AddItem(m_texts.Text(kTextProfiles), false, kTitleCode);
    for (int k = 0; k < int(m_rows.size()); ++k)
        if (m_rows[size_t(k)].profile >= 0)
            AddItem(m_rows[size_t(k)].name, false, kFirstProfileCode + k);
    AddItem(m_texts.Text(kTextAddProfile), false, kAddCode);
}

// The title code 1 gives k = -1 and the add code 7 gives k = 5; both fall outside the five slots
// and return -1.
int CComboProfilePopup::ProfileOfCode(int code) const {
    const int k = code - kFirstProfileCode;
    return k >= 0 && k < int(m_rows.size()) ? m_rows[size_t(k)].profile : -1;
}

int CComboProfilePopup::IndexOfCode(int code) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (!m_items[i].separator && m_items[i].value == code)
            return int(i);
    return -1;
}

void CComboProfilePopup::ChooseItem(const PopupItem& item) {
    // The title row stands for nothing.
    if (item.value == kTitleCode)
        return;
    m_selection.text = item.text;
    m_selection.code = uint8_t(item.value);
    NotifyOwner(m_nOwnerMsg, uintptr_t(kChosen), item.value);
}

// Title and add rows stand for no profile, so a right click there goes unreported and returns
// false, as does one outside the rows.
bool CComboProfilePopup::OnItemRButtonUp(int x, int y) {
    for (const PopupItem& item : m_items) {
        if (item.separator || !item.rect.Contains(x, y) || ProfileOfCode(item.value) < 0)
            continue;
        NotifyOwner(m_nOwnerMsg, uintptr_t(kRightClicked), item.value);
        return true;
    }
    return false;
}

void CComboProfilePopup::DrawItems(QPainter& dc, const CRect&) {
    DrawWithImages(dc, m_normal, m_hover, m_subNormal, m_subHover);
    // When no row holds the current profile, -100 makes the code -98, which no row has. A plain -1
    // would give code 1 and mark the title row.
    const int mark = IndexOfCode(kFirstProfileCode + [this] {
        for (int k = 0; k < int(m_rows.size()); ++k)
            if (m_rows[size_t(k)].profile == m_currentProfile)
                return k;
        return -100;
    }());
    if (mark < 0)
        return;
    const CRect& row = m_items[size_t(mark)].rect;
    // Painted after the images, so the bar lies on top of the row.
    dc.fillRect(QRect(row.left, row.top, Scaled(kMarkWidth), row.Height()), FromColorRef(kMarkColor));
}

// --- profile menu --------------------------------------------------------------------------------

CProfileRKeyPopup::CProfileRKeyPopup(CDlgBase* owner, const TextTable& texts, const MenuImageNames& images)
    : CItemListPopup(owner, kWidth), m_texts(texts) {
    m_nKind = kMenuKind;
    LoadImages(images, m_normal, m_hover, m_subNormal, m_subHover);
}

void CProfileRKeyPopup::CreateItems() {
    // The action is also the index into kMenuTexts, so the order of that array must follow the
    // Action enum.
    for (int action = kImport; action <= kPrograms; ++action)
        AddItem(m_texts.Text(kMenuTexts[action]), false, action);
}

void CProfileRKeyPopup::ChooseItem(const PopupItem& item) {
    m_selection.text = item.text;
    m_selection.code = uint8_t(item.value);
    // Only the action is passed here; the slot id that goes with it is the owner param the menu
    // was opened with.
    NotifyOwner(m_nOwnerMsg, item.value);
}

void CProfileRKeyPopup::DrawItems(QPainter& dc, const CRect&) {
    DrawWithImages(dc, m_normal, m_hover, m_subNormal, m_subHover);
}
