#pragma once

#include "macros/function_codes.h"
#include "ui/section.h"

#include <QString>

#include <functional>

class CDlgBase;
class MacroLibrary;
class TextTable;
class WriteScheduler;
struct SettingsModel;

// What the button assignment works on.
struct ButtonAssignmentModel {
    SettingsModel& settings; // the current profile's buttons
    const TextTable& texts;
    MacroLibrary& macros;
    // Set when library macros changed since the buttons last took their copies (slot numbering).
    bool& macrosChanged;
    // Returns once the library is loaded (it may still be read at start-up); none: it always is.
    std::function<void()> awaitLibrary;
};

// What the button assignment asks of the window around it.
struct ButtonAssignmentHooks {
    // The number drawn on the mouse picture over the button whose menu is open (0: none).
    std::function<void(int button)> highlight;
    // Runs an assignment dialog modally (by default its DoModal).
    std::function<void(CDlgBase& dialog)> runDialog;
    // Shows a message box (title, message); by default a CAttentionDlg over the window.
    std::function<void(const QString& title, const QString& message)> notice;
};

// The function menus and dialogs behind the button combos of the window's button list: a click on a
// combo opens the function menu under it, whose entries assign a function at once, open a submenu on
// hover or open a dialog once the menu has gone. Every assignment shows the label on the combo, goes
// into the current profile, keeps a left click on some button and asks for the buttons to be sent.
// It has no controls of its own: it maps the combos' and popups' messages on the window.
class ButtonAssignmentHandler final : public Section, private LeftButtonRuleListener {
public:
    // The popup slot of the submenus (the function menu takes the combos' slot 0).
    static constexpr int kSubmenuSlot = 2;
    // The left-click rule's message box waits for this timer, so the menus are gone first.
    static constexpr unsigned kNoticeTimer = 20;
    static constexpr int kNoticeDelayMs = 100;

    ButtonAssignmentHandler(ButtonAssignmentModel model, WriteScheduler& scheduler,
                            ButtonAssignmentHooks hooks);

    int Layer() const override { return 0; }
    void CreateControls(CDlgBase& dialog) override { m_dialog = &dialog; }
    void MapMessages(CDlgBase& dialog) override;
    void Refresh() override {}
    void ClearTransientState() override;

    // The common steps of every assignment to the button of control id.
    void Assign(unsigned controlId, const QString& label, const FunctionCode& code, const MacroRecord* macro,
                const QString& url);
    // What the notice timer runs: the left-click rule's message box, once.
    void ShowPendingNotice();
    // The combo whose dialog is in progress (0: none).
    unsigned DialogCombo() const { return m_dialogCombo; }

private:
    // LeftButtonRuleListener
    void ScheduleButtonWrite() override;
    void LeftButtonRestored(int controlId, const QString& label, const QString& message,
                            const QString& title) override;

    void OpenMenu(unsigned comboId);
    void OpenSubmenu(unsigned message, unsigned comboId, int entry);
    void CloseMenus(unsigned comboId);
    void AskDialog(unsigned comboId, unsigned runMessage);
    void RunDialog(unsigned runMessage);
    void AssignMacro();
    ProfileRecord& Profile();

    ButtonAssignmentModel m_model;
    WriteScheduler& m_scheduler;
    ButtonAssignmentHooks m_hooks;
    CDlgBase* m_dialog = nullptr;
    unsigned m_dialogCombo = 0;
    QString m_noticeTitle;
    QString m_noticeMessage;
};
