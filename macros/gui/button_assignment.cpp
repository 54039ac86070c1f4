#include "macros/gui/button_assignment.h"

#include "device/roles/write_scheduler.h"
#include "macros/gui/function_menus.h"
#include "macros/gui/key_dialogs.h"
#include "macros/gui/macro_select_dlg.h"
#include "macros/gui/show_lists.h"
#include "macros/macro_library.h"
#include "macros/macro_slots.h"
#include "settings/settings_store.h"
#include "settings/text_numbers.h"
#include "settings/text_table.h"
#include "ui/combo_button.h"
#include "ui/combo_popup_opening.h"
#include "ui/dlg_base.h"
#include "ui/notice.h"

#include <utility>

namespace {

struct DialogMessages {
    unsigned asked;  // from the function menu
    unsigned run;    // posted, so the menu is gone when the dialog opens
    unsigned result; // from the dialog
};
// MapMessages takes the asked and run messages from these rows. A further dialog needs a row here,
// a case in RunDialog and a handler for its result.
constexpr DialogMessages kDialogs[] = {
    {ButtonMessages::kKeyboardAsked, ButtonMessages::kRunKeyboard, ButtonMessages::kKeyboardResult},
    {ButtonMessages::kFireAsked, ButtonMessages::kRunFire, ButtonMessages::kFireResult},
    {ButtonMessages::kLaunchAsked, ButtonMessages::kRunLaunch, ButtonMessages::kLaunchResult},
    {ButtonMessages::kMacroAsked, ButtonMessages::kRunMacro, ButtonMessages::kMacroResult},
};

// The pointer travels as the message's integer parameter; the handlers test it for null before
// use.
const FunctionResult* ResultOf(intptr_t lParam) {
    return reinterpret_cast<const FunctionResult*>(lParam);
}

} // namespace

ButtonAssignmentHandler::ButtonAssignmentHandler(ButtonAssignmentModel model, WriteScheduler& scheduler,
                                                 ButtonAssignmentHooks hooks)
    : m_model(model), m_scheduler(scheduler), m_hooks(std::move(hooks)) {
    // Ensures that runDialog can be called, so RunDialog needs no check of its own. A caller's
    // hook replaces the modal run.
    if (!m_hooks.runDialog)
        m_hooks.runDialog = [](CDlgBase& dialog) { dialog.DoModal(); };
}

// Asked for at each use instead of being kept, so an assignment goes to the profile that is
// current at that moment.
ProfileRecord& ButtonAssignmentHandler::Profile() {
    return m_model.settings.Current();
}

void ButtonAssignmentHandler::MapMessages(CDlgBase& dialog) {
    // The lambdas mapped below hold this, so the handler must live as long as the dialog can still
    // deliver messages to them.
    m_dialog = &dialog;
    using namespace ButtonMessages;
    dialog.MapMessage(kCombo, [this](uintptr_t comboId, intptr_t event) -> intptr_t {
        if (event == CtrlEvent_Clicked)
            OpenMenu(unsigned(comboId));
        return 0;
    });
    for (const SubmenuInfo& submenu : Submenus()) {
        dialog.MapMessage(
            submenu.openMessage,
            [this, message = submenu.openMessage](uintptr_t comboId, intptr_t entry) -> intptr_t {
                OpenSubmenu(message, unsigned(comboId), int(entry));
                return 0;
            });
        // A submenu that lost activation is closed and forgotten.
        dialog.MapMessage(PopupDeactivationMessage(submenu.kind), [this](uintptr_t, intptr_t) -> intptr_t {
            m_dialog->ClosePopup(kSubmenuSlot);
            return 0;
        });
    }
    dialog.MapMessage(kCloseSubmenu, [this](uintptr_t, intptr_t) -> intptr_t {
        m_dialog->ClosePopup(kSubmenuSlot);
        return 0;
    });
    dialog.MapMessage(kMenuLost, [this](uintptr_t comboId, intptr_t) -> intptr_t {
        CloseMenus(unsigned(comboId));
        return 0;
    });

    // Direct functions of the menu and of the submenus.
    const auto direct = [this](uintptr_t comboId, intptr_t lParam) -> intptr_t {
        const FunctionResult* result = ResultOf(lParam);
        if (!result)
            return 0;
        const FunctionResult chosen = *result; // the popup goes before the assignment
        CloseMenus(unsigned(comboId));
        Assign(unsigned(comboId), chosen.label, chosen.code, nullptr, QString());
        return 0;
    };
    dialog.MapMessage(kDirectFunction, direct);
    for (const SubmenuInfo& submenu : Submenus())
        dialog.MapMessage(submenu.resultMessage, direct);

    for (const DialogMessages& d : kDialogs) {
        dialog.MapMessage(d.asked, [this, run = d.run](uintptr_t comboId, intptr_t) -> intptr_t {
            AskDialog(unsigned(comboId), run);
            return 0;
        });
        dialog.MapMessage(d.run, [this, run = d.run](uintptr_t, intptr_t) -> intptr_t {
            RunDialog(run);
            return 0;
        });
    }
    // Dialog results go to the combo that AskDialog remembered; the first message parameter is not
    // read as an id.
    const auto dialogResult = [this](uintptr_t, intptr_t lParam) -> intptr_t {
        if (const FunctionResult* result = ResultOf(lParam))
            Assign(m_dialogCombo, result->label, result->code, nullptr, QString());
        return 0;
    };
    dialog.MapMessage(kKeyboardResult, dialogResult);
    dialog.MapMessage(kFireResult, dialogResult);
    // Here the first parameter carries a pointer to the chosen path. Without one, the function is
    // stored with an empty url.
    dialog.MapMessage(kLaunchResult, [this](uintptr_t wParam, intptr_t lParam) -> intptr_t {
        const auto* path = reinterpret_cast<const QString*>(wParam);
        if (const FunctionResult* result = ResultOf(lParam))
            Assign(m_dialogCombo, result->label, result->code, nullptr, path ? *path : QString());
        return 0;
    });
    // Neither parameter is used, because AssignMacro reads the choice from the macro tree's
    // selection.
    dialog.MapMessage(kMacroResult, [this](uintptr_t, intptr_t) -> intptr_t {
        AssignMacro();
        return 0;
    });

    dialog.MapTimer(kNoticeTimer, [this] { ShowPendingNotice(); });
}

void ButtonAssignmentHandler::ShowPendingNotice() {
    m_dialog->KillTimer(kNoticeTimer);
    if (m_noticeMessage.isEmpty())
        return;
    const QString title = std::exchange(m_noticeTitle, QString());
    const QString message = std::exchange(m_noticeMessage, QString());
    if (m_hooks.notice) {
        m_hooks.notice(title, message);
        return;
    }
    ShowNotice(m_dialog, {title, m_model.texts.Text(kTextOk)}, message);
}

void ButtonAssignmentHandler::OpenMenu(unsigned comboId) {
    // One menu at a time: whatever else is open goes first.
    for (int slot = 0; slot < CDlgBase::kPopupSlots; ++slot)
        m_dialog->ClosePopup(slot);
    const TextTable& texts = m_model.texts;
    if (!OpenComboPopup(*m_dialog, comboId, ButtonMessages::kDirectFunction,
                        [&texts](CDlgBase* owner) { return new ButtonMenu(owner, texts); }))
        return;
    // The highlight number counts from 1, so combo 2013 gives 1. CloseMenus passes 0 when the menu
    // goes.
    if (m_hooks.highlight)
        m_hooks.highlight(int(comboId) - kFirstButtonControl + 1);
}

void ButtonAssignmentHandler::OpenSubmenu(unsigned message, unsigned comboId, int entry) {
    const SubmenuInfo* info = SubmenuOfOpenMessage(message);
    // The request is dropped when the function menu is no longer open, since a submenu needs it as
    // its anchor.
    auto* menu = dynamic_cast<ButtonMenu*>(m_dialog->Popup(kComboPopupSlot));
    if (!info || !menu || !menu->IsOpen())
        return;
    // A repeated request for the submenu already showing leaves it as it is instead of building it
    // again.
    if (auto* open = dynamic_cast<CFunctionSubmenuPopup*>(m_dialog->Popup(kSubmenuSlot));
        open && open->IsOpen() && open->Id() == info->id)
        return;
    // entry counts from 1, the row passed on from 0: entry 3 becomes row 2.
    OpenSubmenuPopup(*m_dialog, kSubmenuSlot, *menu, entry - 1,
                     new CFunctionSubmenuPopup(m_dialog, info->id, m_model.texts), info->resultMessage,
                     comboId);
}

void ButtonAssignmentHandler::CloseMenus(unsigned comboId) {
    // The submenu goes before the menu it was opened from.
    m_dialog->ClosePopup(kSubmenuSlot);
    CancelComboPopup(*m_dialog, comboId);
    if (m_hooks.highlight)
        m_hooks.highlight(0);
}

void ButtonAssignmentHandler::AskDialog(unsigned comboId, unsigned runMessage) {
    // Kept because the dialog runs later, from the posted message, and its result handlers and
    // RunDialog's macro case need to know which button was meant.
    m_dialogCombo = comboId;
    CloseMenus(comboId);
    m_dialog->PostMessage(runMessage, comboId);
}

void ButtonAssignmentHandler::RunDialog(unsigned runMessage) {
    using namespace ButtonMessages;
    const TextTable& texts = m_model.texts;
    switch (runMessage) {
    case kRunKeyboard: {
        CShortcutDlg dialog(m_dialog, texts);
        m_hooks.runDialog(dialog);
        break;
    }
    case kRunFire: {
        CFireKeyDlg dialog(m_dialog, texts);
        m_hooks.runDialog(dialog);
        break;
    }
    case kRunLaunch: {
        CQuickLaunchDlg dialog(m_dialog, texts);
        m_hooks.runDialog(dialog);
        break;
    }
    case kRunMacro: {
        // This optional hook runs before the library is read for numbering or for the dialog.
        if (m_model.awaitLibrary)
            m_model.awaitLibrary();
        // The tree shows which macros the buttons use only once their slots are numbered.
        const ButtonAssignment* button = Profile().Button(ButtonIndexOfControl(int(m_dialogCombo)));
        // Numbering is skipped when the button already has a macro function, and when the
        // remembered id belongs to no button.
        if (button && button->functionCode[0] != FN_MACRO)
            NumberMacroSlots(Profile(), m_model.macros, texts, m_model.macrosChanged);
        CMacroSelectDlg dialog(m_dialog, m_model.macros, texts);
        m_hooks.runDialog(dialog);
        break;
    }
    default:
        break;
    }
}

void ButtonAssignmentHandler::AssignMacro() {
    // The selection is global state, so it is looked up again here. Anything but a macro, such as
    // a folder, a location that is not found or an item without a record, stores the disabled
    // function instead of keeping the old one.
    const MacroLibraryItem* item = m_model.macros.Locate(g_macroTreeSelection.location);
    if (item && !item->isFolder && item->macro) {
        Assign(m_dialogCombo, m_model.texts.Text(kTextMacroPrefix) + item->name, {FN_MACRO, 0x00, 0x00},
               item->macro.get(), QString());
        return;
    }
    Assign(m_dialogCombo, m_model.texts.Text(kTextDisabled), {FN_DISABLED, 0x00, 0x00}, nullptr, QString());
}

void ButtonAssignmentHandler::Assign(unsigned controlId, const QString& label, const FunctionCode& code,
                                     const MacroRecord* macro, const QString& url) {
    auto* combo = m_dialog->FindControlAs<CComboButton>(controlId);
    // The control may be absent and the profile still changes. This text must be set before
    // EnsureLeftButton runs, because LeftButtonRestored may replace it.
    if (combo)
        combo->SetSelectedText(label);
    if (AssignButtonFunction(Profile(), int(controlId), label, code, macro, url) < 0)
        return;
    if (combo)
        combo->SetOpen(false);
    // Calls back into this object before it returns, so the repaint below shows the final label.
    // If the only left button is given "right", it gets left click back here, a notice is queued
    // and no write is scheduled.
    EnsureLeftButton(Profile(), int(controlId), m_model.texts, *this);
    m_dialog->InvalidateAll(false);
}

void ButtonAssignmentHandler::ScheduleButtonWrite() {
    m_scheduler.ScheduleWrite(WriteGroup::Buttons);
}

void ButtonAssignmentHandler::LeftButtonRestored(int controlId, const QString& label, const QString& message,
                                                 const QString& title) {
    if (auto* combo = m_dialog->FindControlAs<CComboButton>(unsigned(controlId)))
        combo->SetSelectedText(label);
    // The texts wait for the timer, so the notice opens outside Assign instead of in the middle of
    // it. A second restore before the tick replaces them, and only the later notice is shown.
    m_noticeTitle = title;
    m_noticeMessage = message;
    m_dialog->SetTimer(kNoticeTimer, kNoticeDelayMs);
}

void ButtonAssignmentHandler::ClearTransientState() {
    // Until MapMessages has run there is no dialog, and so no timer or menu to clear.
    if (!m_dialog)
        return;
    m_dialog->KillTimer(kNoticeTimer);
    // The slot is shared with other combo popups, so only a ButtonMenu is closed here. Its owner
    // parameter supplies the combo id that CloseMenus needs.
    if (auto* menu = m_dialog->Popup(kComboPopupSlot); menu && dynamic_cast<ButtonMenu*>(menu))
        CloseMenus(unsigned(menu->OwnerParam()));
}
