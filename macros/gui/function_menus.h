#pragma once

#include "macros/function_codes.h"
#include "ui/combo_popups.h"

#include <QString>

#include <optional>

// What a function menu, submenu or assignment dialog hands the main window (lParam = its address): the
// label the button shows and its three-byte code.
struct FunctionResult {
    QString label;
    FunctionCode code{};
};

// Messages between the function menu, its submenus and dialogs and the main window (wParam = the
// button combo's id).
namespace ButtonMessages {
inline constexpr unsigned kCombo = 1028;          // a button combo was clicked
inline constexpr unsigned kDirectFunction = 1027; // lParam: FunctionResult
inline constexpr unsigned kMenuLost = 1029;       // the function menu lost activation
inline constexpr unsigned kCloseSubmenu = 1033;   // the pointer is on an entry without submenu
inline constexpr unsigned kKeyboardAsked = 1035;
inline constexpr unsigned kRunKeyboard = 1034;
inline constexpr unsigned kKeyboardResult = 1036; // lParam: FunctionResult
inline constexpr unsigned kLaunchAsked = 1037;
inline constexpr unsigned kRunLaunch = 1038;
inline constexpr unsigned kLaunchResult = 1039; // wParam: const QString* path, lParam: FunctionResult
inline constexpr unsigned kFireAsked = 1062;
inline constexpr unsigned kRunFire = 1061;
inline constexpr unsigned kFireResult = 1063; // lParam: FunctionResult
inline constexpr unsigned kMacroAsked = 1065;
inline constexpr unsigned kRunMacro = 1064;
inline constexpr unsigned kMacroResult = 1066;
} // namespace ButtonMessages

// The five submenus of the function menu.
enum class FunctionSubmenu { Dpi, Multimedia, Office, Windows, DpiLock };

// How a submenu is reached and what it sends: the menu entry that opens it (its hover message asks for
// it), the message of a choice, the popup kind whose deactivation message reports its closing.
struct SubmenuInfo {
    FunctionSubmenu id;
    int menuEntry;
    unsigned openMessage;
    unsigned resultMessage;
    int kind;
    FunctionSource source;
};
const SubmenuInfo& InfoOf(FunctionSubmenu id);
// The submenu the hover message asks for, none for any other message.
const SubmenuInfo* SubmenuOfOpenMessage(unsigned message);
const SubmenuInfo* SubmenuOfResultMessage(unsigned message);
std::span<const SubmenuInfo> Submenus();

// What an entry of the function menu does when clicked.
struct MenuEntryAction {
    unsigned message = 0;             // 0: nothing (the entries with a submenu)
    std::optional<FunctionCode> code; // the direct functions' code (message 1027)
};
MenuEntryAction ActionOfMenuEntry(int entry);

// The function menu frame: seventeen entries, five of which open submenus. When the pointer comes
// onto an entry the owner is told with that entry's hover message (wParam = owner param, lParam =
// entry value): an entry with a submenu asks for its submenu (the submenu's open message), any other
// entry asks to close whatever submenu is open (kCloseSubmenu). A choice sends the selection record
// (code byte = entry value) with the owner message.
class CFunctionMenuPopup : public CMenuListPopup {
public:
    static constexpr int kWidth = 161;
    static constexpr int kEntryCount = 17;

    CFunctionMenuPopup(CDlgBase* owner, const TextTable& texts);

    static bool EntryHasSubmenu(int entry);
    // The message sent when the pointer comes onto entry.
    static unsigned HoverMessageOf(int entry);
};

// The function menu of a button combo: the seventeen entries of the function menu frame. Direct
// functions send 1027 with their label and code, the dialog entries send the message that opens
// their dialog, the submenu entries send nothing when clicked (hovering opens them).
class ButtonMenu : public CFunctionMenuPopup {
public:
    ButtonMenu(CDlgBase* owner, const TextTable& texts);

protected:
    void ChooseItem(const PopupItem& item) override;

private:
    FunctionResult m_result;
};

// A submenu: its catalogue functions, each sending its label and code with the submenu's message.
class CFunctionSubmenuPopup : public CItemListPopup {
public:
    CFunctionSubmenuPopup(CDlgBase* owner, FunctionSubmenu id, const TextTable& texts);

    FunctionSubmenu Id() const { return m_info.id; }
    void CreateItems() override;
    void DrawItems(QPainter& dc, const CRect& client) override;

protected:
    void ChooseItem(const PopupItem& item) override;

private:
    const SubmenuInfo& m_info;
    const TextTable& m_texts;
    SkinImage m_normal, m_hover, m_subNormal, m_subHover;
    FunctionResult m_result;
};
