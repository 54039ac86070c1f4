/*
 * Checks the pairing dialog and two sections of the firmware folder by sending them the messages a
 * click or key would cause and reading back texts, button states and callback counts. Time passes
 * only when a test fires the manual timer, and the link to the mouse is a flag the test flips, so
 * each step of the pairing is reached without waiting. The sections get counting callbacks in
 * place of their real actions.
 */
#include "firmware/gui/pairing_section.h"
#include "firmware/gui/paring_dlg.h"
#include "firmware/gui/updates_section.h"
#include "settings/text_table.h"
#include "tests/doubles/manual_timer.h"
#include "tests/ui/section_dialog.h"
#include "ui/static_controls.h"

#include <gtest/gtest.h>

namespace {

// The pairing dialog on a timer fired by hand.
class ParingDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUiScale(1);
        // Each text becomes its own number, so a status such as "#279" shows which text was picked
        // whatever its wording.
        for (int n = 277; n <= 283; ++n)
            texts.SetText(n, QStringLiteral("#%1").arg(n));
        auto owned = std::make_unique<ManualTimer>();
        // The pointer is taken before the timer is moved into the dialog's parts, as the test
        // needs it afterwards to fire ticks.
        timer = owned.get();
        // The link callback reads the member when it is called, so setting linked in the middle of
        // a test is seen at a later tick.
        dialog = std::make_unique<CParingDlg>(
            texts, CParingDlg::Parts{std::move(owned), [this] { return linked; }, [this] { ++requests; }},
            nullptr);
        dialog->EnsureControlsCreated();
    }
    QString Status() const { return dialog->Status()->DisplayText(); }
    bool Key(int key, bool down = true) {
        KeyMessage message;
        message.key = key;
        message.down = down;
        return dialog->PreTranslateKey(message);
    }

    TextTable texts;
    ManualTimer* timer = nullptr;
    bool linked = false;
    int requests = 0;
    // Declared last and so destroyed first, while the flag and counter its callbacks use still
    // exist.
    std::unique_ptr<CParingDlg> dialog;
};

TEST_F(ParingDlgTest, PairButtonSendsTheRequestAndTheStatusAnimates) {
    EXPECT_EQ(Status(), QStringLiteral("#283"));
    dialog->SendMessage(CParingDlg::kPair, 0, CtrlEvent_Clicked);
    EXPECT_EQ(requests, 1);
    // The press leaves text 283 standing; the first tick brings 279 and the second 280.
    ASSERT_TRUE(timer->Fire());
    EXPECT_EQ(Status(), QStringLiteral("#279"));
    ASSERT_TRUE(timer->Fire());
    EXPECT_EQ(Status(), QStringLiteral("#280"));
    // The link is noticed at the next tick, which shows 282 and stops the timer.
    linked = true;
    ASSERT_TRUE(timer->Fire());
    EXPECT_EQ(Status(), QStringLiteral("#282"));
    EXPECT_FALSE(timer->active);
}

TEST_F(ParingDlgTest, SpaceIsThePairKeyAndEnterDoesNothing) {
    // Enter is reported as handled although it sends no request.
    EXPECT_TRUE(Key(Qt::Key_Return));
    EXPECT_EQ(requests, 0);
    EXPECT_TRUE(Key(Qt::Key_Space));
    EXPECT_EQ(requests, 1);
    // The second press is also taken, but the flow is already waiting, so the count stays at one.
    EXPECT_TRUE(Key(Qt::Key_Space));
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(dialog->Flow().CurrentState(), PairingFlow::State::Waiting);
}

TEST_F(ParingDlgTest, FailsAfterTwentySixTicksAndClosingStopsTheTimer) {
    dialog->SendMessage(CParingDlg::kPair, 0, CtrlEvent_Clicked);
    // The link never comes, so the 26th tick ends with the failure text 281.
    for (int i = 0; i < 26; ++i)
        ASSERT_TRUE(timer->Fire());
    EXPECT_EQ(Status(), QStringLiteral("#281"));
    // Pressing again after the failure leaves the timer running without sending a second request.
    dialog->SendMessage(CParingDlg::kPair, 0, CtrlEvent_Clicked);
    EXPECT_TRUE(timer->active);
    EXPECT_EQ(requests, 1);
    dialog->SendMessage(CParingDlg::kCloseButton, 0, CtrlEvent_Clicked);
    EXPECT_FALSE(timer->active);
}

// A section of the firmware folder alone on a test dialog.
class PairingSectionTest : public ::testing::Test {
protected:
    void SetUp() override { SetUiScale(1); }

    TextTable texts;
    SectionDialog window;
};

TEST_F(PairingSectionTest, ButtonOpensThePairingDialog) {
    int opened = 0;
    window.Add(std::make_unique<PairingSection>(texts, [&opened] { ++opened; }));
    window.SendMessage(PairingSection::kPairingButtonId, 0, CtrlEvent_Clicked);
    EXPECT_EQ(opened, 1);
}

TEST_F(PairingSectionTest, UpdatesSectionDisablesTheFirmwareButtonUntilItIsGiven) {
    texts.SetText(UpdatesSection::kTextChecking, QStringLiteral("Checking…"));
    int checks = 0, firmware = 0;
    std::function<void()> finished;
    auto* section = window.Add(
        std::make_unique<UpdatesSection>(texts, UpdatesSection::Actions{{}, [&](std::function<void()> done) {
                                                                            ++checks;
                                                                            // The completion callback is kept rather than
                                                                            // called, so the test decides how long the check
                                                                            // lasts.
                                                                            finished = std::move(done);
                                                                        }}));
    // No firmware action has been passed yet, so there is nothing for the button to start.
    EXPECT_TRUE(window.FindControl(UpdatesSection::kFirmwareButtonId)->IsDisabled());
    CControlBase* check = window.FindControl(UpdatesSection::kSoftwareUpdateButtonId);
    const QString caption = check->GetText();
    window.SendMessage(UpdatesSection::kSoftwareUpdateButtonId, 0, CtrlEvent_Clicked);
    EXPECT_EQ(checks, 1);
    // While the check runs the button says so and takes no second click.
    EXPECT_TRUE(check->IsDisabled());
    EXPECT_EQ(check->GetText(), QStringLiteral("Checking…"));
    window.SendMessage(UpdatesSection::kSoftwareUpdateButtonId, 0, CtrlEvent_Clicked);
    EXPECT_EQ(checks, 1);
    // Ending the check must bring back both the button and its former caption, and a new click
    // must then count again.
    finished();
    EXPECT_FALSE(check->IsDisabled());
    EXPECT_EQ(check->GetText(), caption);
    window.SendMessage(UpdatesSection::kSoftwareUpdateButtonId, 0, CtrlEvent_Clicked);
    EXPECT_EQ(checks, 2);
    section->SetFirmwareAction([&firmware] { ++firmware; });
    EXPECT_FALSE(window.FindControl(UpdatesSection::kFirmwareButtonId)->IsDisabled());
    window.SendMessage(UpdatesSection::kFirmwareButtonId, 0, CtrlEvent_Clicked);
    EXPECT_EQ(firmware, 1);
}

} // namespace
