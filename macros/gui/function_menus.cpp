/*
 * Turns clicks and hovers in a button's function menu and its submenus into messages to the owner
 * window. Every decision is looked up by entry number: the submenu table and the dialog table
 * here, and the function catalogue for functions assigned at once. A hover only opens or closes
 * submenus, while a click yields a function code or asks for a dialog. Results travel as the
 * address of a member of the popup, so they hold only while that popup lives and until its next
 * choice.
 */
#include "macros/gui/function_menus.h"

#include "settings/text_table.h"

#include <algorithm>
#include <iterator>

namespace {

using S = FunctionSource;

// Columns follow SubmenuInfo. In the first row, hovering entry 6 sends 1040, a choice in the
// submenu sends 1041, and 2 is the popup kind. The finders take the first match, so entries,
// messages and ids must stay unique across rows.
constexpr SubmenuInfo kSubmenus[] = {
    {FunctionSubmenu::Dpi, 6, 1040, 1041, 2, S::DpiSubmenu},
    {FunctionSubmenu::Multimedia, 11, 1043, 1044, 3, S::MultimediaSubmenu},
    {FunctionSubmenu::Office, 12, 1160, 1161, 12, S::OfficeSubmenu},
    {FunctionSubmenu::Windows, 13, 1157, 1158, 11, S::WindowsSubmenu},
    {FunctionSubmenu::DpiLock, 15, 1154, 1155, 10, S::DpiLockSubmenu},
};

// An entry listed with this type is answered by its message alone, without a function code.
struct DialogEntry {
    int entry;
    unsigned message;
};
// Language text numbers of the function menu's captions, entry 1 first.
constexpr int kFunctionMenuTexts[CFunctionMenuPopup::kEntryCount] = {20, 21, 22, 23, 24, 25, 26, 27, 28,
                                                                     29, 30, 31, 32, 33, 36, 39, 34};

// Fire, macro, keyboard and launch dialogs.
constexpr DialogEntry kDialogEntries[] = {
    {7, ButtonMessages::kFireAsked},
    {9, ButtonMessages::kMacroAsked},
    {10, ButtonMessages::kKeyboardAsked},
    {16, ButtonMessages::kLaunchAsked},
};

// The fixed catalogue entry offered by entry of the function menu, or null.
const FunctionEntry* DirectFunctionOf(int entry) {
    // Entry 17 disables the button; the catalogue lists it with the main menu's other entries.
    for (const FunctionEntry& e : FunctionCatalogue())
        if (e.source == S::MainMenu && e.item == entry)
            return &e;
    // Null makes ActionOfMenuEntry return message 0, which ButtonMenu::ChooseItem ignores.
    return nullptr;
}

// The pointer returned leads into the constant table, so callers may keep it. Null means no row
// matched.
template <class Pred> const SubmenuInfo* FindSubmenu(Pred pred) {
    const auto* it = std::find_if(std::begin(kSubmenus), std::end(kSubmenus), pred);
    return it == std::end(kSubmenus) ? nullptr : it;
}

const SubmenuInfo* SubmenuOfMenuEntry(int entry) {
    return FindSubmenu([entry](const SubmenuInfo& s) { return s.menuEntry == entry; });
}

// Entries count from 1 but the text array from 0: entry 1 shows text 20 and entry 17 text 34. The
// number itself becomes the item's value, which ChooseItem later looks up.
std::vector<CMenuListPopup::Entry> FunctionMenuEntries(const TextTable& texts) {
    std::vector<CMenuListPopup::Entry> entries;
    for (int entry = 1; entry <= CFunctionMenuPopup::kEntryCount; ++entry)
        entries.push_back({texts.Text(kFunctionMenuTexts[entry - 1]), entry, static_cast<uint8_t>(entry),
                           CFunctionMenuPopup::EntryHasSubmenu(entry),
                           CFunctionMenuPopup::HoverMessageOf(entry)});
    return entries;
}

} // namespace

// Dereferences without a check, so each FunctionSubmenu value needs a row in kSubmenus.
const SubmenuInfo& InfoOf(FunctionSubmenu id) {
    return *FindSubmenu([id](const SubmenuInfo& s) { return s.id == id; });
}

const SubmenuInfo* SubmenuOfOpenMessage(unsigned message) {
    return FindSubmenu([message](const SubmenuInfo& s) { return s.openMessage == message; });
}

const SubmenuInfo* SubmenuOfResultMessage(unsigned message) {
    return FindSubmenu([message](const SubmenuInfo& s) { return s.resultMessage == message; });
}

std::span<const SubmenuInfo> Submenus() {
    return kSubmenus;
}

// Entry 7 gives message 1062 and no code; an entry found in the catalogue gives 1027 with its
// code.
MenuEntryAction ActionOfMenuEntry(int entry) {
    for (const DialogEntry& d : kDialogEntries)
        if (d.entry == entry)
            return {d.message, std::nullopt};
    if (const FunctionEntry* direct = DirectFunctionOf(entry))
        return {ButtonMessages::kDirectFunction, direct->code};
    return {};
}

CFunctionMenuPopup::CFunctionMenuPopup(CDlgBase* owner, const TextTable& texts)
    : CMenuListPopup(owner, kWidth, 0, FunctionMenuEntries(texts)) {}

bool CFunctionMenuPopup::EntryHasSubmenu(int entry) {
    return SubmenuOfMenuEntry(entry) != nullptr;
}

// Entry 6 yields 1040, while entry 7, having no submenu, yields 1033.
unsigned CFunctionMenuPopup::HoverMessageOf(int entry) {
    const SubmenuInfo* submenu = SubmenuOfMenuEntry(entry);
    return submenu ? submenu->openMessage : ButtonMessages::kCloseSubmenu;
}

ButtonMenu::ButtonMenu(CDlgBase* owner, const TextTable& texts) : CFunctionMenuPopup(owner, texts) {}

// The presence of a code decides the lParam: the address of m_result for a direct function, 0 for
// a dialog request. A member is used because a local would be gone once this returns.
void ButtonMenu::ChooseItem(const PopupItem& item) {
    const MenuEntryAction action = ActionOfMenuEntry(item.value);
    if (action.message == 0)
        return;
    m_selection.text = item.text;
    m_selection.code = static_cast<uint8_t>(item.value);
    m_result.label = item.text;
    m_result.code = action.code.value_or(FunctionCode{});
    NotifyOwner(action.message, action.code ? reinterpret_cast<intptr_t>(&m_result) : intptr_t{0});
}

// Both the table row and the text table are held by reference; the row is static, but the text
// table must outlive the popup.
CFunctionSubmenuPopup::CFunctionSubmenuPopup(CDlgBase* owner, FunctionSubmenu id, const TextTable& texts)
    : CItemListPopup(owner, CFunctionMenuPopup::kWidth), m_info(InfoOf(id)), m_texts(texts) {
    m_nKind = m_info.kind;
    const MenuImageNames names;
    m_normal.Load(names.normal);
    m_hover.Load(names.hover);
    m_subNormal.Load(names.subNormal);
    m_subHover.Load(names.subHover);
}

// The catalogue's item number is stored as the value, so ChooseItem can find the same function
// again by source and item.
void CFunctionSubmenuPopup::CreateItems() {
    for (const FunctionEntry& e : FunctionCatalogue())
        if (e.source == m_info.source)
            AddItem(FunctionLabel(e, m_texts), false, e.item);
}

// A value without a catalogue match sends nothing.
void CFunctionSubmenuPopup::ChooseItem(const PopupItem& item) {
    for (const FunctionEntry& e : FunctionCatalogue()) {
        if (e.source != m_info.source || e.item != item.value)
            continue;
        m_selection.text = item.text;
        m_selection.code = static_cast<uint8_t>(item.value);
        m_result = {item.text, e.code};
        NotifyOwner(m_info.resultMessage, reinterpret_cast<intptr_t>(&m_result));
        return;
    }
}

void CFunctionSubmenuPopup::DrawItems(QPainter& dc, const CRect&) {
    DrawWithImages(dc, m_normal, m_hover, m_subNormal, m_subHover);
}
