/*
 * Fills the macro manager's popup menus from matching lists of text numbers and operation codes,
 * and reports a choice to the owner as a message carrying the code. The concrete menus only supply
 * their lists and width to the shared base class.
 */
#include "macros/gui/macro_lists.h"

#include "settings/text_table.h"

namespace {

constexpr int kLibraryMenuWidth = 188;
constexpr int kActionMenuWidth = 140;
constexpr int kInsertMenuWidth = 161;

} // namespace

CMacroMenuPopup::CMacroMenuPopup(CDlgBase* owner, const TextTable& texts, std::vector<int> captionTexts,
                                 int designWidth, std::vector<int> values)
    : CItemListPopup(owner, designWidth), m_texts(texts), m_captionTexts(std::move(captionTexts)),
      m_values(std::move(values)) {
    const MenuImageNames names;
    m_normal.Load(names.normal);
    m_hover.Load(names.hover);
    m_subNormal.Load(names.subNormal);
    m_subHover.Load(names.subHover);
}

void CMacroMenuPopup::CreateItems() {
    // An entry without a value gets its position as code: the action menu passes none, so its
    // entries are 0 to 3.
    for (size_t i = 0; i < m_captionTexts.size(); ++i)
        AddItem(m_texts.Text(m_captionTexts[i]), false, i < m_values.size() ? m_values[i] : int(i));
}

void CMacroMenuPopup::DrawItems(QPainter& dc, const CRect&) {
    DrawWithImages(dc, m_normal, m_hover, m_subNormal, m_subHover);
}

void CMacroMenuPopup::ChooseItem(const PopupItem& item) {
    // The selection is filled before the owner is notified, so it is current while the message is
    // handled.
    m_selection.text = item.text;
    m_selection.code = uint8_t(item.value);
    NotifyOwner(m_nOwnerMsg, item.value);
}

namespace {

// The caption of a library operation is text 245 + its code.
std::vector<int> LibraryCaptions(const std::vector<int>& operations) {
    // For example, kRename is 4 and gets text 249.
    std::vector<int> texts;
    for (int operation : operations)
        texts.push_back(245 + operation);
    return texts;
}

std::vector<int> LibraryOperations(bool onRow) {
    using P = CMacroListPopup;
    if (onRow)
        return {P::kNewMacro, P::kNewFolder, P::kExportMacro,  P::kImportMacro,
                P::kRename,   P::kDelete,    P::kImportFolder, P::kExportFolder};
    // The codes here are 0, 1, 3 and 6, so positions could not stand in for them.
    return {P::kNewMacro, P::kNewFolder, P::kImportMacro, P::kImportFolder};
}

} // namespace

CMacroListPopup::CMacroListPopup(CDlgBase* owner, const TextTable& texts, bool onRow)
    : CMacroMenuPopup(owner, texts, LibraryCaptions(LibraryOperations(onRow)), kLibraryMenuWidth,
                      LibraryOperations(onRow)) {}

CActionListPopup::CActionListPopup(CDlgBase* owner, const TextTable& texts)
    : CMacroMenuPopup(owner, texts, {213, 214, 215, 216}, kActionMenuWidth) {}

// The order must match Operation, as positions are the codes: text 205 is fourth and means kDelay,
// 3.
CComboActionInsertPopup::CComboActionInsertPopup(CDlgBase* owner, const TextTable& texts)
    : CMacroMenuPopup(owner, texts, {20, 21, 22, 205, 206, 207, 208, 209, 210}, kInsertMenuWidth) {}
