/*
 * Runs the firmware dialog through whole updates without a window system timer or a thread. The
 * dialog asks its starter for an update, the starter runs the updater to its end inside that call,
 * and each event reaches the dialog before the test's spy. So when CheckFirmware() returns the
 * outcome is settled, and anything about the running state has to be checked from the spy.
 */
#include "firmware/gui/firmware_dialog.h"
#include "settings/text_table.h"
#include "tests/firmware/firmware_fixture.h"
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
        // The spy is called after the dialog's handler, so it sees the state the dialog has taken
        // on from that same event.
        return [this, spy](std::function<void(const FirmwareEvent&)> handle) {
            FirmwareUpdater updater(port, images, input, [&](const FirmwareEvent& e) {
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
    CCheckFWDlg* dialog = nullptr;
    int refusedCloses = 0;
    int progressEvents = 0;
    CCheckFWDlg dlg(images, Starter([&](const FirmwareEvent& e) {
                        // Acts on the 100th progress event alone, in the middle of the writing,
                        // which is why exactly one refused close is expected below.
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
    EXPECT_FALSE(dlg.Ended());
    EXPECT_FALSE(dlg.Busy());
    EXPECT_EQ(dlg.StatusText(), QStringLiteral("up to date"));
    EXPECT_EQ(dlg.PercentText(), QStringLiteral("100.0%"));
    EXPECT_TRUE(dlg.RequestClose());
    EXPECT_TRUE(dlg.Ended());
}

TEST_F(FirmwareDialogTest, CanBeClosedWhenUpToDate) {
    // With the application already in the simulated flash, the check ends as up to date.
    sim.ProgramFlash(SimFlash::kAppAddress, images.application);
    // Starts as Failed so that UpToDate can come only from the callback.
    FirmwareOutcome outcome = FirmwareOutcome::Failed;
    CCheckFWDlg dlg(images, Starter(), texts, nullptr);
    dlg.onFinished = [&](FirmwareOutcome o) { outcome = o; };
    dlg.OnInitDialog();
    dlg.CheckFirmware();
    EXPECT_EQ(outcome, FirmwareOutcome::UpToDate);
    EXPECT_EQ(dlg.StatusText(), QStringLiteral("up to date"));
    EXPECT_TRUE(dlg.RequestClose());
}

} // namespace
