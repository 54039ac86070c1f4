// The macro manager's action list: the selected macro's actions, their editing and its loop mode.

#include "macros/gui/macro_manager_dlg.h"

#include "macros/gui/macro_lists.h"
#include "macros/gui/macro_manager_ids.h"
#include "macros/gui/macro_manager_prompts.h"
#include "macros/gui/show_lists.h"
#include "ui/edit_box.h"
#include "ui/row_scroller.h"
#include "ui/ui_globals.h"

// --- the action list ----------------------------------------------------------------------------

int CMacroManagerDlg::SelectedAction() const {
    // -1 stands for no row, also while CreateControls has not made the list yet.
    return m_actions ? m_actions->SelectedRow() : -1;
}

void CMacroManagerDlg::SelectAction(int row) {
    if (m_actions)
        m_actions->SelectRow(row);
    InvalidateAll();
}

// Brings the action list, the loop radios and the loop count in line with the selected macro.
// Without a macro the list gets a null one, no radio is marked and the count is empty and
// disabled.
void CMacroManagerDlg::ShowSelection() {
    MacroRecord* macro = SelectedMacro();
    if (m_actions && m_actionScroller) {
        m_actions->SetMacro(macro);
        m_actionScroller->ScrollTo(0);
    }
    // The loop bits are cleared together before the matching one is set, so the previous macro's
    // mode cannot stay marked beside the new one.
    g_radioWord &= ~kLoopBits;
    for (const LoopRadio& radio : kLoopRadios)
        if (macro && macro->loopType == radio.loopType)
            g_radioWord |= radio.bit;
    if (m_loopEdit) {
        // Setting the text fires textChanged, which calls OnLoopCountEdited. The flag makes that
        // call return at once, so a text that is merely shown is not taken for typing.
        m_bShowingLoopCount = true;
        const bool counted = macro && macro->loopType == kLoopCount;
        m_loopEdit->SetTextAtEnd(counted ? QString::number(macro->loopCount) : QString());
        m_loopEdit->setEnabled(counted && !m_bRecording);
        m_bShowingLoopCount = false;
    }
    InvalidateAll();
}

// Common last step of the action edits. The list and its scroller must exist, as neither pointer
// is tested here; a negative selection skips the scrolling.
void CMacroManagerDlg::AfterActionsChanged(int selection) {
    m_actions->SelectRow(selection);
    m_actionScroller->Sync();
    if (selection >= 0)
        m_actionScroller->EnsureVisible(selection);
    InvalidateAll();
}

// --- loop mode -----------------------------------------------------------------------------------

void CMacroManagerDlg::SetLoopType(uint8_t loopType) {
    MacroRecord* macro = SelectedMacro();
    if (!macro) {
        // With no macro to hold the type, this clears the loop bits again so that no radio stays
        // marked.
        ShowSelection();
        return;
    }
    macro->loopType = loopType;
    ShowSelection();
}

void CMacroManagerDlg::OnLoopCountEdited(const QString& text) {
    MacroRecord* macro = SelectedMacro();
    if (m_bShowingLoopCount || !macro || macro->loopType != kLoopCount)
        return;
    const ::LoopCountEdit read = ReadLoopCount(text);
    // A text that yields no count, such as one still being typed, leaves the macro's last count in
    // place.
    if (read.count)
        macro->loopCount = *read.count;
    // The box is rewritten only when ReadLoopCount corrected the text; the flag keeps that rewrite
    // from entering this method again.
    if (read.text != text) {
        m_bShowingLoopCount = true;
        m_loopEdit->SetTextAtEnd(read.text);
        m_bShowingLoopCount = false;
    }
}

// --- action editing ------------------------------------------------------------------------------

void CMacroManagerDlg::RunInsert(int operation) {
    if (!SelectedMacro()) {
        m_prompts->Tell(kTextInsertNeedsMacro);
        return;
    }
    switch (operation) {
    case CComboActionInsertPopup::kLeftClick:
    case CComboActionInsertPopup::kRightClick:
    case CComboActionInsertPopup::kMiddleClick:
        // The click operations 0 to 2 are offsets from the left button's code, so kMiddleClick
        // gives kRecordLeftButton + 2. The button codes must follow each other in the menu's
        // order.
        return InsertClickAction(uint8_t(kRecordLeftButton + operation));
    case CComboActionInsertPopup::kDelay:
        return InsertDelay();
    case CComboActionInsertPopup::kKey:
        return InsertKey();
    case CComboActionInsertPopup::kMoveLeft:
    case CComboActionInsertPopup::kMoveRight:
    case CComboActionInsertPopup::kMoveUp:
    case CComboActionInsertPopup::kMoveDown:
        return InsertMoveAction(operation);
    default:
        return;
    }
}

// Like the other insert methods, this dereferences SelectedMacro() without a test; RunInsert has
// made sure there is one. The row of the release ends up selected.
void CMacroManagerDlg::InsertClickAction(uint8_t code) {
    const std::optional<int> release = InsertClick(*SelectedMacro(), SelectedAction(), code);
    if (!release) {
        m_prompts->Tell(kTextNoRoom);
        return;
    }
    AfterActionsChanged(*release);
}

void CMacroManagerDlg::InsertDelay() {
    MacroRecord& macro = *SelectedMacro();
    const int before = SelectedAction();
    // The row exists before the prompt opens, so the user sees where the delay goes. PrepareDelay
    // may also return a row that was already there, which target->inserted tells apart.
    const std::optional<DelayTarget> target = PrepareDelay(macro, before);
    if (!target) {
        m_prompts->Tell(kTextNoRoom);
        return;
    }
    AfterActionsChanged(target->row);
    MacroAction edited = macro.actions[size_t(target->row)];
    if (m_prompts->EditDelay(edited)) {
        macro.actions[size_t(target->row)] = edited;
        AfterActionsChanged(target->row);
    } else if (target->inserted) {
        // Only a row inserted for this prompt is taken back. A delay that was there before keeps
        // its value, because the prompt worked on a copy.
        macro.Remove(uint32_t(target->row));
        AfterActionsChanged(before);
    }
}

void CMacroManagerDlg::InsertKey() {
    MacroRecord& macro = *SelectedMacro();
    const int before = SelectedAction();
    const std::optional<int> press = InsertKeyGroup(macro, before);
    if (!press) {
        m_prompts->Tell(kTextNoRoom);
        return;
    }
    AfterActionsChanged(*press);
    if (const std::optional<uint8_t> key = m_prompts->AskKey(macro.actions[size_t(*press)].b[0])) {
        ConfirmKeyGroup(macro, *press, *key);
        // The group has three rows. With the press at row 5, row 7 is selected after confirming,
        // while a cancelled prompt removes rows 5 to 7 and restores the earlier selection.
        AfterActionsChanged(*press + 2);
    } else {
        RemoveGroup(macro, *press, 3);
        AfterActionsChanged(before);
    }
}

void CMacroManagerDlg::InsertMoveAction(int kind) {
    MacroRecord& macro = *SelectedMacro();
    const int before = SelectedAction();
    const std::optional<int> row = InsertMove(macro, before, kind);
    if (!row) {
        m_prompts->Tell(kTextNoRoom);
        return;
    }
    AfterActionsChanged(*row);
    MacroAction edited = macro.actions[size_t(*row)];
    if (m_prompts->EditAmount(kind, edited)) {
        macro.actions[size_t(*row)] = edited;
        // The move is counted here only once its amount is confirmed; the cancel branch removes
        // the row without reaching this step.
        ++macro.deviceActionCount;
        AfterActionsChanged(*row);
    } else {
        macro.Remove(uint32_t(*row));
        AfterActionsChanged(before);
    }
}

void CMacroManagerDlg::EditSelectedAction() {
    MacroRecord* macro = SelectedMacro();
    const int row = SelectedAction();
    // The row is checked against the valid actions before it is used as an index below.
    if (!macro || row < 0 || uint32_t(row) >= macro->ValidCount())
        return;
    MacroAction& action = macro->actions[size_t(row)];
    switch (EditorOf(action)) {
    case ActionEditor::Delay: {
        MacroAction edited = action;
        if (m_prompts->EditDelay(edited))
            action = edited;
        break;
    }
    case ActionEditor::Key:
        // Only the key byte is replaced, the other bytes of the action stay; a cancelled prompt
        // returns no key and changes nothing.
        if (const std::optional<uint8_t> key = m_prompts->AskKey(action.b[0]))
            action.b[0] = *key;
        break;
    case ActionEditor::None:
        break;
    }
    AfterActionsChanged(row);
}

void CMacroManagerDlg::DeleteSelectedAction() {
    MacroRecord* macro = SelectedMacro();
    const int row = SelectedAction();
    if (!macro || row < 0)
        return;
    // DeleteAction returns the row to select next, which goes straight on to the refresh.
    AfterActionsChanged(DeleteAction(*macro, row));
}

void CMacroManagerDlg::RunActionMenu(int operation) {
    MacroRecord* macro = SelectedMacro();
    const int row = SelectedAction();
    // The range is tested before the cast to MoveTo, so a value outside the menu's four rows never
    // becomes a direction.
    if (!macro || row < 0 || operation < 0 || operation > 3)
        return;
    AfterActionsChanged(MoveAction(*macro, row, MoveTo(operation)));
}
