// How a dialog ends: its timers stop, it leaves the open-dialog table, and a modal run survives the
// dialog being deleted inside its own loop.
#include "test_dialog.h"
#include "ui/attention_dlg.h"
#include "ui/ui_globals.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Compares addresses without dereferencing them, so null slots need no special case.
bool IsOpen(const CDlgBase* dialog) {
    return std::find(g_openDialogs.begin(), g_openDialogs.end(), dialog) != g_openDialogs.end();
}

TEST(DialogEnd, EndStopsTheTimersAndLeavesTheOpenDialogs) {
    // The table is global and outlives a test, so entries left by earlier dialogs are wiped first.
    g_openDialogs.fill(nullptr);
    const struct {
        const char* name;
        std::function<void(TestDialog&)> end;
    } cases[] = {
        {"EndDialog", [](TestDialog& d) { d.EndDialog(IDOK); }},
        {"window closed", [](TestDialog& d) { d.close(); }},
        {"all open dialogs closed", [](TestDialog&) { CloseOpenDialogs(); }},
    };
    for (const auto& c : cases) {
        TestDialog dialog;
        dialog.MapTimer(40, [] {});
        dialog.ShowModeless(false);
        dialog.SetTimer(40, 100);
        // No handler is mapped here for timer 80; ending the dialog must stop it just like the
        // mapped timer 40.
        dialog.SetTimer(80, 2000);
        ASSERT_TRUE(IsOpen(&dialog)) << c.name;
        c.end(dialog);
        EXPECT_FALSE(dialog.IsTimerActive(40)) << c.name;
        EXPECT_FALSE(dialog.IsTimerActive(80)) << c.name;
        EXPECT_FALSE(IsOpen(&dialog)) << c.name;
        EXPECT_FALSE(dialog.isVisible()) << c.name;
        // Shown again, it is open again.
        dialog.ShowModeless(false);
        EXPECT_TRUE(IsOpen(&dialog)) << c.name;
        dialog.EndDialog(IDCANCEL);
    }
}

TEST(DialogEnd, AModalDialogDeletedInsideItsOwnLoopStillReturnsItsResult) {
    // Allocated on the heap because the callback below deletes it while DoModal is still running.
    auto* box =
        new CAttentionDlg(QStringLiteral("Title"), QStringLiteral("Message"), nullptr, QStringLiteral("OK"));
    // The zero delay holds the callback back until DoModal's loop runs. SendMessage is
    // synchronous, so the OK click is handled before the delete.
    QTimer::singleShot(0, [box] {
        box->SendMessage(CAttentionDlg::kOk, 0, CtrlEvent_Clicked);
        delete box;
    });
    // The dialog is gone when DoModal returns, so the result cannot be read from its members and
    // box must not be touched afterwards.
    EXPECT_EQ(box->DoModal(), IDOK);
}

TEST(DialogEnd, AModalDialogDeletedWithoutEndingItCancels) {
    auto* dialog = new TestDialog;
    // Nothing ends the dialog before the delete, so there is no chosen result to return.
    QTimer::singleShot(0, [dialog] { delete dialog; });
    EXPECT_EQ(dialog->DoModal(), IDCANCEL);
}

} // namespace
