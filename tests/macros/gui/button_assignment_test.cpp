/*
 * Drives ButtonAssignmentHandler through a test dialog: a click message from a button's combo
 * opens its menu, and a chosen entry assigns directly, opens a submenu, or posts a message that
 * opens a dialog after the menu has closed. Results are read from the current profile, the combo
 * text and the write groups noted by the scheduler. The fixture's hooks replace running a dialog
 * and showing a message box, so no test waits for a user. MacroAssignmentTest adds a small macro
 * library for the macro selection dialog.
 */
#include "macros/gui/button_assignment.h"

#include "app/app_state.h"
#include "macros/gui/function_menus.h"
#include "macros/gui/key_dialogs.h"
#include "macros/gui/macro_select_dlg.h"
#include "macros/gui/show_lists.h"
#include "pages/button_list_area.h"
#include "tests/doubles/recording_scheduler.h"
#include "tests/support/case_name.h"
#include "tests/ui/section_dialog.h"
#include "ui/check_button.h"
#include "ui/combo_button.h"
#include "ui/combo_popup_opening.h"
#include "ui/edit_box.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Combo ids are consecutive, so an id minus this one is the button's index in the profile.
constexpr unsigned kButton1 = 2013; // left click by default, the only one
constexpr unsigned kButton2 = 2014; // right click by default

// The button list with the assignment handler on a test dialog; every text reads "t<number>".
class ButtonAssignmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetUiScale(1);
        state.settings.config = AppConfig::Defaults(state.folder);
        // The texts are filled before the profiles and controls are set up, because both are given
        // the text table.
        for (int n = 0; n < TextTable::kSize; ++n)
            state.texts.SetText(n, QStringLiteral("t%1").arg(n));
        for (int i = 0; i < 5; ++i)
            SetDefaults(state.settings.profiles[size_t(i)], i, state.texts, 0x3311);
        window.Add(std::make_unique<ButtonListArea>(state.settings, state.texts));
        // Add takes ownership, so handler is a plain pointer that stays valid while window holds
        // the object.
        handler = window.Add(std::make_unique<ButtonAssignmentHandler>(
            ButtonAssignmentModel{state.settings, state.texts, state.macros, macrosChanged, {}}, scheduler,
            ButtonAssignmentHooks{[this](int button) { highlights.push_back(button); },
                                  [this](CDlgBase& dialog) {
                                      // A dialog is counted and handed to driveDialog instead of
                                      // being run. With no driver set, the hook returns with
                                      // nothing pressed.
                                      ++dialogsRun;
                                      if (driveDialog)
                                          driveDialog(dialog);
                                  },
                                  [this](const QString& title, const QString& message) {
                                      notices.push_back(title + QLatin1Char('|') + message);
                                  }}));
        // Starts the record empty, so a test sees just the writes its own actions ask for.
        scheduler.Clear();
    }

    // Opens the menu the way a real click would, by message. The result is null when the slot is
    // empty or holds another kind of popup. Call it again for each opening, since a choice closes
    // the menu.
    ButtonMenu* OpenMenu(unsigned combo) {
        window.SendMessage(ButtonMessages::kCombo, combo, CtrlEvent_Clicked);
        return dynamic_cast<ButtonMenu*>(window.Popup(kComboPopupSlot));
    }
    // Entries are numbered from 1 and Items() from 0, so entry 17 is item 16; at() throws when the
    // entry does not exist.
    static QPoint CentreOf(const CItemListPopup& popup, int entry) {
        const CRect r = popup.Items().at(size_t(entry - 1)).rect;
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static void Hover(CItemListPopup& popup, int entry) { popup.HandleMouseMove(CentreOf(popup, entry)); }
    // The move comes first, as with a real pointer, so the entry is hovered before the press and
    // release. On a menu entry with a submenu this also opens the submenu.
    static void Choose(CItemListPopup& popup, int entry) {
        const QPoint p = CentreOf(popup, entry);
        popup.HandleMouseMove(p);
        popup.HandleLButtonDown(p);
        popup.HandleLButtonUp(p);
    }
    // Looks the popup up afresh on each call, because hovering another entry replaces or closes it
    // and leaves earlier pointers stale.
    CFunctionSubmenuPopup* Submenu() const {
        return dynamic_cast<CFunctionSubmenuPopup*>(window.Popup(ButtonAssignmentHandler::kSubmenuSlot));
    }
    // Chooses a dialog entry of button combo's menu and lets the posted message open the dialog.
    void RunDialogOf(unsigned combo, int entry) {
        ButtonMenu* menu = OpenMenu(combo);
        ASSERT_NE(menu, nullptr);
        Choose(*menu, entry);
        // The dialog is opened by a posted message, and no event loop runs here, so the queue has
        // to be emptied by hand.
        QCoreApplication::sendPostedEvents();
    }
    // The id must belong to an existing button, as the pointer from Button() is dereferenced
    // unchecked; 2014 - 2013 gives index 1.
    const ButtonAssignment& Button(unsigned combo) { return *Profile().Button(int(combo - kButton1)); }
    QString ComboText(unsigned combo) { return window.FindControlAs<CComboButton>(combo)->SelectedText(); }

    ProfileRecord& Profile() { return CurrentProfileOf(state); }

    QTemporaryDir dir;
    AppState state{DataFolder::At(dir.path())};
    RecordingScheduler scheduler;
    // Declared after state and scheduler so that it, and the handler it owns, are destroyed before
    // the objects the handler works on.
    SectionDialog window;
    ButtonAssignmentHandler* handler = nullptr;
    bool macrosChanged = false;
    std::vector<int> highlights;
    std::vector<QString> notices;
    int dialogsRun = 0;
    std::function<void(CDlgBase&)> driveDialog;
};

// One menu entry whose choice assigns at once, with the code and label it must leave in the
// button.
struct DirectCase {
    const char* name;
    int entry;
    FunctionCode code;
    const char* label;
};

class ButtonMenuDirect : public ButtonAssignmentTest, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(ButtonMenuDirect, AssignsTheEntrysFunctionAndAsksForTheButtonsToBeSent) {
    const DirectCase& c = GetParam();
    ButtonMenu* menu = OpenMenu(kButton2);
    ASSERT_NE(menu, nullptr);
    // The hook gets the button number counted from 1, so index 1 is reported as 2; 0 clears the
    // highlight when the menu closes.
    EXPECT_EQ(highlights, std::vector<int>{2});
    Choose(*menu, c.entry);
    EXPECT_EQ(Button(kButton2).functionCode, c.code);
    EXPECT_EQ(Button(kButton2).name, QLatin1String(c.label));
    EXPECT_EQ(ComboText(kButton2), QLatin1String(c.label));
    // Comparing the whole list also catches a second, needless request.
    EXPECT_EQ(scheduler.groups, std::vector<WriteGroup>{WriteGroup::Buttons});
    EXPECT_EQ(highlights, (std::vector<int>{2, 0}));
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_FALSE(window.FindControlAs<CComboButton>(kButton2)->IsOpen());
}

// Entries that open a dialog (7, 9, 10, 16) or a submenu (6, 12, 13, 15) assign nothing by
// themselves and have their own tests below.
INSTANTIATE_TEST_SUITE_P(Entries, ButtonMenuDirect,
                         ::testing::Values(DirectCase{"left click", 1, {0x10, 0x01, 0x00}, "t20"},
                                           DirectCase{"middle click", 3, {0x10, 0x04, 0x00}, "t22"},
                                           DirectCase{"back", 5, {0x10, 0x08, 0x00}, "t24"},
                                           DirectCase{"triple click", 8, {0x30, 0x32, 0x03}, "t27"},
                                           DirectCase{"mode switch", 14, {0x60, 0x04, 0x00}, "t33"},
                                           DirectCase{"disable", 17, {0x00, 0x00, 0x00}, "t34"}),
                         CaseName{});

TEST_F(ButtonAssignmentTest, DisablingTheOnlyLeftClickIsTurnedBackWithAMessage) {
    ButtonMenu* menu = OpenMenu(kButton1);
    ASSERT_NE(menu, nullptr);
    // Entry 17 writes 00 00 00, which would leave no left click at all, so code, name and combo
    // text must all return to their old values.
    Choose(*menu, 17);
    EXPECT_EQ(Button(kButton1).functionCode, kLeftClickCode);
    EXPECT_EQ(Button(kButton1).name, QStringLiteral("t20"));
    EXPECT_EQ(ComboText(kButton1), QStringLiteral("t20"));
    // Nothing changed, so nothing is sent.
    EXPECT_TRUE(scheduler.groups.empty());
    // The message follows once the menu has gone.
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(window.IsTimerActive(ButtonAssignmentHandler::kNoticeTimer));
}

TEST_F(ButtonAssignmentTest, TheLeftClickMessageComesFromItsTimer) {
    ButtonMenu* menu = OpenMenu(kButton1);
    ASSERT_NE(menu, nullptr);
    // Any function other than left click breaks the rule on this button, not just disabling it.
    Choose(*menu, 2);
    ASSERT_TRUE(window.IsTimerActive(ButtonAssignmentHandler::kNoticeTimer));
    // Started with 100 ms; the test runs its handler instead of waiting for it.
    bool started = false;
    // IsTimerActive does not tell the delay, so the window's QTimer children are searched for one
    // that is running with the expected interval.
    for (const QTimer* t : window.findChildren<QTimer*>())
        started |= t->isActive() && t->interval() == ButtonAssignmentHandler::kNoticeDelayMs;
    EXPECT_TRUE(started);
    // Showing the message must also stop the timer, otherwise the same notice would come round
    // again.
    handler->ShowPendingNotice();
    EXPECT_EQ(notices, std::vector<QString>{QStringLiteral("t150|t151")});
    EXPECT_FALSE(window.IsTimerActive(ButtonAssignmentHandler::kNoticeTimer));
}

TEST_F(ButtonAssignmentTest, LeftClickOnAnotherButtonLetsTheFirstOneGo) {
    ButtonMenu* menu = OpenMenu(kButton2);
    Choose(*menu, 1);
    // Drops the write asked for by the first assignment, so the check below sees the second one
    // alone.
    scheduler.Clear();
    menu = OpenMenu(kButton1);
    // Button 2 already holds a left click, so the count goes from two to one and the rule has
    // nothing to undo.
    Choose(*menu, 17);
    EXPECT_EQ(Button(kButton1).functionCode, (FunctionCode{0x00, 0x00, 0x00}));
    EXPECT_EQ(scheduler.groups, std::vector<WriteGroup>{WriteGroup::Buttons});
    EXPECT_FALSE(window.IsTimerActive(ButtonAssignmentHandler::kNoticeTimer));
}

TEST_F(ButtonAssignmentTest, HoverOpensAndClosesSubmenusAndASubmenuChoiceAssigns) {
    ButtonMenu* menu = OpenMenu(kButton2);
    ASSERT_NE(menu, nullptr);
    // The entry numbers here must match the menu's order; moving an entry in the menu means
    // renumbering these tests.
    Hover(*menu, 12); // office
    CFunctionSubmenuPopup* office = Submenu();
    ASSERT_NE(office, nullptr);
    EXPECT_EQ(office->Id(), FunctionSubmenu::Office);
    EXPECT_EQ(office->Items().size(), 9u);
    // Another submenu entry replaces it; an entry without one closes it.
    Hover(*menu, 15);
    // Fetched again rather than reusing office, which pointed to the popup just replaced.
    ASSERT_NE(Submenu(), nullptr);
    EXPECT_EQ(Submenu()->Id(), FunctionSubmenu::DpiLock);
    EXPECT_EQ(Submenu()->Items().size(), 11u);
    // Index 10 is the last of the 11 entries; its text is the label of text 36 with the value
    // appended.
    EXPECT_EQ(Submenu()->Items()[10].text, QStringLiteral("t36-1200"));
    Hover(*menu, 3);
    EXPECT_EQ(Submenu(), nullptr);
    // Clicking a submenu entry of the menu chooses nothing.
    Hover(*menu, 13);
    // Both popups must survive this click, since the choice is still to be made in the submenu.
    Choose(*menu, 13);
    EXPECT_TRUE(menu->IsOpen());
    CFunctionSubmenuPopup* windows = Submenu();
    ASSERT_NE(windows, nullptr);
    Choose(*windows, 2); // Alt+F4
    // Modifier 0x04 is Alt, and 0x3D is F4, three after F1 at 0x3A.
    EXPECT_EQ(Button(kButton2).functionCode, (FunctionCode{0x70, 0x04, 0x3D}));
    EXPECT_EQ(ComboText(kButton2), QStringLiteral("t76"));
    EXPECT_EQ(scheduler.groups, std::vector<WriteGroup>{WriteGroup::Buttons});
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(Submenu(), nullptr);
}

TEST_F(ButtonAssignmentTest, LosingTheMenuClosesItAndClearsTheHighlight) {
    ButtonMenu* menu = OpenMenu(kButton2);
    ASSERT_NE(menu, nullptr);
    // Entry 6 has a submenu, so the dismissal below has two popups to close, not one.
    Hover(*menu, 6);
    ASSERT_NE(Submenu(), nullptr);
    menu->Dismiss();
    EXPECT_EQ(window.Popup(kComboPopupSlot), nullptr);
    EXPECT_EQ(Submenu(), nullptr);
    EXPECT_FALSE(window.FindControlAs<CComboButton>(kButton2)->IsOpen());
    EXPECT_EQ(highlights.back(), 0);
    // Leaving the menu without a choice must not ask for a write.
    EXPECT_TRUE(scheduler.groups.empty());
}

TEST_F(ButtonAssignmentTest, KeyboardDialogOpensAfterTheMenuAndAssignsToItsButton) {
    driveDialog = [](CDlgBase& dialog) {
        auto* keyboard = dynamic_cast<CShortcutDlg*>(&dialog);
        ASSERT_NE(keyboard, nullptr);
        // The controls must exist before FindControlAs can return one, as the dialog is never
        // shown here.
        keyboard->EnsureControlsCreated();
        keyboard->FindControlAs<CCheckButton>(CShortcutDlg::kCtrlBox)->SetChecked(true);
        keyboard->KeyCaptured(0x41);
        keyboard->ClickOk();
    };
    // The steps of RunDialogOf are written out so that the state between the choice and the posted
    // message can be checked.
    ButtonMenu* menu = OpenMenu(kButton2);
    Choose(*menu, 10);
    // The menu is gone before the dialog opens.
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(dialogsRun, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(dialogsRun, 1);
    // The box gives modifier bit 0x01 for Ctrl and the captured A gives usage 0x04.
    EXPECT_EQ(Button(kButton2).functionCode, (FunctionCode{0x70, 0x01, 0x04}));
    EXPECT_EQ(Button(kButton2).name, QStringLiteral("Ctrl+A"));
    EXPECT_EQ(ComboText(kButton2), QStringLiteral("Ctrl+A"));
    EXPECT_EQ(scheduler.groups, std::vector<WriteGroup>{WriteGroup::Buttons});
}

TEST_F(ButtonAssignmentTest, ClosedDialogsAssignNothing) {
    driveDialog = [](CDlgBase& dialog) {
        dialog.EnsureControlsCreated();
        dialog.SendMessage(CAssignDlgBase::kCancel, 0, CtrlEvent_Clicked);
    };
    // One dialog each for fire, keyboard and launch. Cancelling must leave the default right
    // click, 10 02 00, in place.
    for (int entry : {7, 10, 16})
        RunDialogOf(kButton2, entry);
    EXPECT_EQ(dialogsRun, 3);
    EXPECT_EQ(Button(kButton2).functionCode, (FunctionCode{0x10, 0x02, 0x00}));
    EXPECT_TRUE(scheduler.groups.empty());
}

TEST_F(ButtonAssignmentTest, FireAndLaunchDialogsAssignToTheirButton) {
    driveDialog = [](CDlgBase& dialog) {
        dialog.EnsureControlsCreated();
        // One driver serves both dialogs; the casts tell which one was opened.
        if (auto* fire = dynamic_cast<CFireKeyDlg*>(&dialog)) {
            fire->First()->setText(QStringLiteral("20"));
            fire->Second()->setText(QStringLiteral("7"));
            fire->ClickOk();
        } else if (auto* launch = dynamic_cast<CQuickLaunchDlg*>(&dialog)) {
            // The replacement chooser returns a fixed path, so Browse opens no file window.
            launch->SetFileChooser([](QWidget*) { return QStringLiteral("/bin/true"); });
            launch->Browse();
            launch->ClickOk();
        }
    };
    RunDialogOf(kButton2, 7);
    // The two numbers go into the code as they are, 20 and 7. The label is text 26, whereas the
    // preset fire entry uses text 27.
    EXPECT_EQ(Button(kButton2).functionCode, (FunctionCode{0x30, 20, 7}));
    EXPECT_EQ(Button(kButton2).name, QStringLiteral("t26"));
    RunDialogOf(2015, 16);
    EXPECT_EQ(Profile().Button(2)->functionCode, (FunctionCode{0x60, 0x05, 0x00}));
    // The name is the last part of the path, while url keeps the whole of it for launching.
    EXPECT_EQ(Profile().Button(2)->name, QStringLiteral("true"));
    EXPECT_EQ(Profile().Button(2)->url, QStringLiteral("/bin/true"));
}

TEST_F(ButtonAssignmentTest, LaunchWithoutBrowsingAssignsAnEmptyProgram) {
    driveDialog = [](CDlgBase& dialog) {
        dialog.EnsureControlsCreated();
        // The cast to a reference throws if another dialog was opened, so a wrong menu entry
        // cannot pass unnoticed.
        dynamic_cast<CQuickLaunchDlg&>(dialog).ClickOk();
    };
    RunDialogOf(kButton2, 16);
    EXPECT_EQ(Button(kButton2).functionCode, (FunctionCode{0x60, 0x05, 0x00}));
    EXPECT_TRUE(Button(kButton2).name.isEmpty());
    EXPECT_TRUE(Button(kButton2).url.isEmpty());
    // An empty program still counts as an assignment, so a write is asked for, unlike after a
    // cancel.
    EXPECT_EQ(scheduler.groups, std::vector<WriteGroup>{WriteGroup::Buttons});
}

// A library with a folder holding one macro, and a macro at the top level.
class MacroAssignmentTest : public ButtonAssignmentTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it builds the window, handler and texts that these
        // tests share.
        ButtonAssignmentTest::SetUp();
        MacroLocation folder;
        ASSERT_EQ(state.macros.AddFolder(MacroLocation::None(), QStringLiteral("Games"), &folder),
                  LibraryResult::Added);
        ASSERT_EQ(state.macros.AddMacro(folder, QStringLiteral("Combo")), LibraryResult::Added);
        // AddMacro fills in copy, which the tests later use to find this macro in the library
        // again.
        ASSERT_EQ(state.macros.AddMacro(MacroLocation::None(), QStringLiteral("Copy"), &copy),
                  LibraryResult::Added);
        MacroRecord& macro = *state.macros.Locate(copy)->macro;
        macro.Insert(0, MacroAction::Key(0x41, true));
        macro.Insert(1, MacroAction::Key(0x41, false));
        // The loop type decides which radio button the dialog selects and, once slots are
        // numbered, the high half of the code's second byte.
        macro.loopType = kLoopType4;
    }
    // The tree row showing name.
    static int RowOf(const CMacroSelectDlg& dialog, const QString& name) {
        // Returns the first match, so row names have to differ within the fixture; -1 means the
        // name is not shown.
        const auto& rows = dialog.Tree()->Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].text == name)
                return int(i);
        return -1;
    }

    MacroLocation copy;
};

TEST_F(MacroAssignmentTest, TheSelectedMacroGoesIntoTheButton) {
    unsigned loopRadio = 0;
    driveDialog = [&](CDlgBase& dialog) {
        auto& select = dynamic_cast<CMacroSelectDlg&>(dialog);
        select.EnsureControlsCreated();
        select.SelectRow(RowOf(select, QStringLiteral("Copy")));
        // Read inside the driver, since the dialog may be gone by the time the checks below run.
        loopRadio = select.LoopRadio();
        select.ClickOk();
    };
    RunDialogOf(kButton2, 9);
    EXPECT_EQ(loopRadio, unsigned(CMacroSelectDlg::kHeldRadio));
    const ButtonAssignment& button = Button(kButton2);
    // A fresh assignment carries no loop type or slot yet; those bytes are filled in by the
    // numbering tested further down.
    EXPECT_EQ(button.functionCode, (FunctionCode{0x90, 0x00, 0x00}));
    EXPECT_EQ(button.name, QStringLiteral("t190Copy"));
    EXPECT_EQ(button.macro.actionCount, 2u);
    // The button keeps the library macro's index along with its copy of the actions.
    EXPECT_EQ(button.macroKeyIndex, state.macros.Locate(copy)->macro->macroKeyIndex);
    EXPECT_EQ(scheduler.groups, std::vector<WriteGroup>{WriteGroup::Buttons});
}

TEST_F(MacroAssignmentTest, AFolderIsNotAMacro) {
    // The dialog has a notice hook of its own, so its messages are gathered here and not in the
    // fixture's notices.
    std::vector<QString> dialogNotices;
    driveDialog = [&](CDlgBase& dialog) {
        auto& select = dynamic_cast<CMacroSelectDlg&>(dialog);
        select.SetNotice([&](const QString& message) { dialogNotices.push_back(message); });
        select.EnsureControlsCreated();
        select.ClickOk(); // nothing selected
        select.SelectRow(RowOf(select, QStringLiteral("Games")));
        // 0 means that no loop radio is chosen, as a folder has no loop type.
        EXPECT_EQ(select.LoopRadio(), 0u);
        select.ClickOk();
    };
    RunDialogOf(kButton2, 9);
    // Both tries, with no selection and with a folder, give text 234, and neither assigns
    // anything.
    EXPECT_EQ(dialogNotices, (std::vector<QString>{QStringLiteral("t234"), QStringLiteral("t234")}));
    EXPECT_EQ(Button(kButton2).functionCode, (FunctionCode{0x10, 0x02, 0x00}));
    EXPECT_TRUE(scheduler.groups.empty());
}

TEST_F(MacroAssignmentTest, SlotsAreNumberedBeforeTheDialogOpensForAButtonWithoutAMacro) {
    // Button 3 holds the library macro, not yet numbered.
    AssignButtonFunction(Profile(), 2015, QStringLiteral("t190Copy"), {0x90, 0x00, 0x00},
                         state.macros.Locate(copy)->macro.get(), QString());
    FunctionCode seen{};
    // The driver runs at the moment the dialog opens, so it catches the code as numbering left it,
    // before any choice.
    driveDialog = [&](CDlgBase&) { seen = Profile().Button(2)->functionCode; };
    RunDialogOf(kButton2, 9);
    // Loop type 4, slot 1.
    EXPECT_EQ(seen, (FunctionCode{0x90, 0x41, 0x00}));
}

TEST_F(MacroAssignmentTest, ButtonsAlreadyHoldingAMacroKeepTheirSlotsUntilTheNextPass) {
    AssignButtonFunction(Profile(), 2014, QStringLiteral("t190Copy"), {0x90, 0x00, 0x00},
                         state.macros.Locate(copy)->macro.get(), QString());
    FunctionCode seen{};
    // Button 2 is the one being edited and already holds a macro, so opening its dialog does not
    // number slots and the code is still 90 00 00, where the test above saw 90 41 00.
    driveDialog = [&](CDlgBase&) { seen = Profile().Button(1)->functionCode; };
    RunDialogOf(kButton2, 9);
    EXPECT_EQ(seen, (FunctionCode{0x90, 0x00, 0x00}));
}

} // namespace
