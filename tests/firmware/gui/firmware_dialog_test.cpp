/*
 * Drives the firmware dialog with real updates against the simulated mouse and checks what it
 * shows and when it lets itself be closed. Starter() builds the function the dialog uses to run an
 * update, which passes its events to the dialog and to an optional spy. The whole update happens
 * inside CheckFirmware(), so results can be read as soon as that call returns. The tests call
 * OnInitDialog() first and then CheckFirmware() themselves instead of waiting for the timer.
 */
#include "firmware/gui/firmware_dialog.h"
#include "settings/text_table.h"
#include "tests/firmware/firmware_fixture.h"
#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

#include <gtest/gtest.h>

namespace {

// The dialog driven by a real update against the simulated mouse, its events handed over at once.
class FirmwareDialogTest : public ::testing::Test, public FirmwareRig {
protected:
    void SetUp() override {
        SetUiScale(1);
        texts.SetText(kFwTextUpToDate, QStringLiteral("up to date"));
    }
    FirmwareStarter Starter(std::function<void(const FirmwareEvent&)> spy = {}) {
        // Holds spy by value, because the returned function is called after Starter() has ended.
        return [this, spy](std::function<void(const FirmwareEvent&)> handle) {
            FirmwareUpdater updater(port, images, input, [&](const FirmwareEvent& e) {
                // The dialog handles the event before the spy sees it, so a spy reads the state
                // the event led to. An empty spy is skipped, as calling an empty std::function
                // throws.
                handle(e);
                if (spy)
                    spy(e);
            });
            updater.Run();
        };
    }
    TextTable texts;
};

TEST_F(FirmwareDialogTest, CannotBeClosedWhileFlashIsWritten) {
    // The spy is created before the dialog exists, so it reaches the dialog through this pointer,
    // which is set before CheckFirmware() runs.
    CCheckFWDlg* dialog = nullptr;
    int refusedCloses = 0;
    int progressEvents = 0;
    CCheckFWDlg dlg(images, Starter([&](const FirmwareEvent& e) {
                        // The counter advances only on Progress events, so the close is tried
                        // once, at the 100th of them, while the update is still running.
                        if (e.kind != FirmwareEvent::Kind::Progress || ++progressEvents != 100)
                            return;
                        EXPECT_TRUE(dialog->Busy());
                        if (!dialog->RequestClose())
                            ++refusedCloses;
                    }),
                    texts, nullptr);
    dialog = &dlg;
    dlg.OnInitDialog();
    EXPECT_TRUE(dlg.IsTimerActive(CCheckFWDlg::kCheckTimer));
    EXPECT_FALSE(dlg.Busy());
    dlg.CheckFirmware();

    EXPECT_EQ(refusedCloses, 1);
    // The refused request is not kept for later: the dialog stays open after the update and ends
    // only when asked again.
    EXPECT_FALSE(dlg.Ended());
    EXPECT_FALSE(dlg.Busy());
    EXPECT_EQ(dlg.StatusText(), QStringLiteral("up to date"));
    EXPECT_EQ(dlg.PercentText(), QStringLiteral("100.0%"));
    EXPECT_TRUE(dlg.RequestClose());
    EXPECT_TRUE(dlg.Ended());
}

// The cable goes while the application is written: the dialog says so and what restores the mouse,
// and tells its owner when flash stops being changed, so that the program outlives the lost mouse.
TEST_F(FirmwareDialogTest, AMouseGoneDuringTheWriteIsToldInTheDialog) {
    texts.SetText(kFwTextMouseWentAway, QStringLiteral("went away; plug it in and update again"));
    SimFlashFaults faults;
    faults.unplugAfterWrites = 100;
    sim.SetFlashFaults(faults);
    std::vector<bool> busy;
    // Starts with a value other than the expected one, so the test fails if onFinished is never
    // called.
    FirmwareOutcome outcome = FirmwareOutcome::Updated;
    CCheckFWDlg dlg(images, Starter(), texts, nullptr);
    dlg.onBusy = [&](bool on) { busy.push_back(on); };
    dlg.onFinished = [&](FirmwareOutcome o) { outcome = o; };
    dlg.OnInitDialog();
    dlg.CheckFirmware();
    EXPECT_EQ(outcome, FirmwareOutcome::Failed);
    // Busy is switched on once and off once, in that order, even though the update fails.
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    const auto* told = dynamic_cast<const CStaticText*>(dlg.FindControl(CCheckFWDlg::kWentAway));
    ASSERT_NE(told, nullptr);
    EXPECT_TRUE(told->IsVisible());
    EXPECT_EQ(told->DisplayText(), QStringLiteral("went away; plug it in and update again"));
    // The notice takes the place of the normal status line.
    EXPECT_FALSE(dlg.FindControl(CCheckFWDlg::kStatus)->IsVisible());
    EXPECT_FALSE(dlg.Ended()) << "the dialog stays until the user closes it";
    EXPECT_TRUE(dlg.RequestClose());
}

TEST_F(FirmwareDialogTest, CanBeClosedWhenUpToDate) {
    sim.ProgramFlash(SimFlash::kAppAddress, images.application);
    FirmwareOutcome outcome = FirmwareOutcome::Failed;
    CCheckFWDlg dlg(images, Starter(), texts, nullptr);
    dlg.onFinished = [&](FirmwareOutcome o) { outcome = o; };
    dlg.OnInitDialog();
    dlg.CheckFirmware();
    EXPECT_EQ(outcome, FirmwareOutcome::UpToDate);
    EXPECT_EQ(dlg.StatusText(), QStringLiteral("up to date"));
    EXPECT_TRUE(dlg.RequestClose());
}

TEST_F(FirmwareDialogTest, ATitleCancelWhileItRunsAndAFullBarWithOkOnceUpdated) {
    texts.SetText(4, QStringLiteral("OK"));
    texts.SetText(5, QStringLiteral("Cancel"));
    texts.SetText(274, QStringLiteral("Firmware Update"));
    FirmwareOutcome outcome = FirmwareOutcome::Failed;
    QString captionWhileRunning;
    CCheckFWDlg* dialog = nullptr;
    CCheckFWDlg dlg(images, Starter([&](const FirmwareEvent& e) {
                        // Keeps the caption of the first Progress event alone, since later ones no
                        // longer find the string empty.
                        if (e.kind == FirmwareEvent::Kind::Progress && captionWhileRunning.isEmpty())
                            captionWhileRunning = dialog->FindControl(CCheckFWDlg::kCloseButton)->GetText();
                    }),
                    texts, nullptr);
    dialog = &dlg;
    dlg.onFinished = [&](FirmwareOutcome o) { outcome = o; };
    dlg.OnInitDialog();
    const auto* title = dlg.FindControlAs<CStaticText>(CCheckFWDlg::kTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->DisplayText(), QStringLiteral("Firmware Update"));
    dlg.CheckFirmware();
    ASSERT_EQ(outcome, FirmwareOutcome::Updated);
    EXPECT_EQ(captionWhileRunning, QStringLiteral("Cancel"));
    EXPECT_EQ(dlg.FindControl(CCheckFWDlg::kCloseButton)->GetText(), QStringLiteral("OK"));
    const auto* bar = dlg.FindControlAs<CStaticProgressBar>(CCheckFWDlg::kProgress);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Value(), bar->Maximum());
    EXPECT_EQ(bar->FillRect(), bar->GetRect());
}

} // namespace
