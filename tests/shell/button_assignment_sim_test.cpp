/*
 * Takes one button assignment from a function menu entry, through the modal keyboard dialog and
 * the current profile, to the button state decoded by the simulated mouse. The dialog is worked
 * from a timer callback, because its modal loop holds up the code that opened it.
 */
#include "app/app_state.h"
#include "macros/gui/function_menus.h"
#include "macros/gui/key_dialogs.h"
#include "macros/key_usage.h"
#include "pages/main_window.h"
#include "shell/korvex_app.h"
#include "sim/sim_hid_backend.h"
#include "tests/support/program_fixture.h"
#include "tests/support/run_events.h"
#include "ui/check_button.h"
#include "ui/combo_popup_opening.h"
#include "ui/ui_metrics.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Searches the top-level widgets because the test is handed no pointer to the dialog; null means
// it is not showing yet, and the caller tries again.
CShortcutDlg* OpenKeyboardDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = dynamic_cast<CShortcutDlg*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

class ButtonAssignmentThroughTheSimulatedMouse : public ::testing::Test, protected ProgramFixture {};

TEST_F(ButtonAssignmentThroughTheSimulatedMouse, AKeyChosenInTheKeyboardDialogReachesTheMouse) {
    ASSERT_TRUE(StartLinked({ConnectionKind::Wired}));
    KorvexApp& app = *this->app;
    SimHidBackend& sim = *app.Simulator();
    CKorvexDlg& window = app.Window();

    // Button 2's function menu, entry 10: the keyboard dialog opens once the menu has gone.
    constexpr unsigned kButton2 = 2014;
    window.SendMessage(ButtonMessages::kCombo, kButton2, CtrlEvent_Clicked);
    auto* menu = dynamic_cast<ButtonMenu*>(window.Popup(kComboPopupSlot));
    ASSERT_NE(menu, nullptr);
    // Items count from 0, so entry 10 is index 9.
    const CRect entry = menu->Items().at(9).rect;
    const QPoint centre((entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2);
    menu->HandleMouseMove(centre);
    menu->HandleLButtonDown(centre);
    menu->HandleLButtonUp(centre);

    // The user, inside the modal dialog once it is open: Ctrl box, the B key, OK.
    bool driven = false;
    // Held in a std::function so that the lambda can name itself and queue another try 10 ms
    // later.
    std::function<void()> drive = [&] {
        CShortcutDlg* dialog = OpenKeyboardDialog();
        if (!dialog) {
            QTimer::singleShot(10, drive);
            return;
        }
        dialog->FindControlAs<CCheckButton>(CShortcutDlg::kCtrlBox)->SetChecked(true);
        dialog->SendMessage(CShortcutDlg::kCtrlBox, CShortcutDlg::kCtrlBox, CtrlEvent_Clicked);
        // The key event carries no modifier, so the Ctrl in the result comes from the box alone.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
        QApplication::sendEvent(dialog, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier);
        QApplication::sendEvent(dialog, &release);
        dialog->ClickOk();
        driven = true;
    };
    // Queued before events are run, so that it can fire inside the dialog's own loop.
    QTimer::singleShot(0, drive);
    ASSERT_TRUE(RunEventsUntil([&] { return driven; }));
    EXPECT_EQ(CurrentProfileOf(app.State()).Button(1)->name, QStringLiteral("Ctrl+B"));

    // The write pass sends the buttons; the mouse decodes the second button as Ctrl + the B key.
    const std::array<uint8_t, 3> expected = {0x70, 0x01, VkToHidUsage()['B']};
    // Index 1 is button 2 here as in the profile; the profile changes first, so the packet has to
    // be waited for.
    ASSERT_TRUE(RunEventsUntil([&] { return sim.State().buttons[1] == expected; }));
    EXPECT_EQ(expected[2], 0x05); // keyboard usage of B
    EXPECT_EQ(sim.RejectedPackets(), 0);
    app.Shutdown();
}

} // namespace
