/*
 * Checks a dialog that edits three program entries of a profile, each with its own browse and
 * clear button. Clicks are sent as control messages, and a callback takes the place of the file
 * chooser. Each test starts from the same entries: a path, an empty one and a bare file name.
 * Results are read through Entries, and closing shows in the dialog's visibility.
 */
#include "settings/gui/profile_programs_dlg.h"
#include "settings/text_table.h"
#include "ui/control_base.h"
#include "ui/edit_box.h"
#include "ui/ui_metrics.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

class ProfileProgramsDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUiScale(1);
        texts.SetText(446, QStringLiteral("Choose a program"));
        // The reply is read from browseAnswer at the moment of the click, so a test sets it first.
        dialog.SetBrowse([this](const QString& title, const QString& current) {
            browsed.push_back({title, current});
            return browseAnswer;
        });
        dialog.OnInitDialog();
        dialog.show();
    }
    // Button ids are a base plus the entry index from 0 to 2: kFirstBrowse + 1 browses for the
    // middle entry.
    void Click(unsigned id) { dialog.SendMessage(id, 0, CtrlEvent_Clicked); }

    TextTable texts;
    // Declared after texts, which its constructor takes.
    CProfileProgramsDlg dialog{QStringLiteral("Shooter"),
                               {QStringLiteral("/opt/game"), QString(), QStringLiteral("witcher3.exe")},
                               texts,
                               nullptr};
    std::vector<std::pair<QString, QString>> browsed;
    QString browseAnswer;
};

TEST_F(ProfileProgramsDlgTest, EntriesStartWithTheProfilesPrograms) {
    EXPECT_EQ(dialog.Edit(0)->text(), QStringLiteral("/opt/game"));
    EXPECT_EQ(dialog.Edit(1)->text(), QString());
    EXPECT_EQ(dialog.Edit(2)->text(), QStringLiteral("witcher3.exe"));
    EXPECT_EQ(dialog.Entries(), (CProfileProgramsDlg::Programs{"/opt/game", "", "witcher3.exe"}));
}

TEST_F(ProfileProgramsDlgTest, BrowseFillsItsEntryAndACancelledBrowseKeepsIt) {
    browseAnswer = QStringLiteral("/usr/games/quake");
    Click(CProfileProgramsDlg::kFirstBrowse + 1);
    ASSERT_EQ(browsed.size(), 1u);
    EXPECT_EQ(browsed[0], (std::pair<QString, QString>{"Choose a program", ""}));
    EXPECT_EQ(dialog.Edit(1)->text(), QStringLiteral("/usr/games/quake"));
    // An empty path counts as cancelled, so the entry below must keep its program.
    browseAnswer.clear();
    Click(CProfileProgramsDlg::kFirstBrowse + 0);
    // The chooser is told the entry's present text.
    EXPECT_EQ(browsed.at(1).second, QStringLiteral("/opt/game"));
    EXPECT_EQ(dialog.Edit(0)->text(), QStringLiteral("/opt/game"));
}

TEST_F(ProfileProgramsDlgTest, ClearEmptiesOnlyItsEntryAndTypedNamesAreTrimmed) {
    Click(CProfileProgramsDlg::kFirstClear + 2);
    EXPECT_EQ(dialog.Edit(2)->text(), QString());
    EXPECT_EQ(dialog.Edit(0)->text(), QStringLiteral("/opt/game"));
    dialog.Edit(1)->setText(QStringLiteral("  game.exe "));
    // Entries returns "  game.exe " without its outer blanks.
    EXPECT_EQ(dialog.Entries(), (CProfileProgramsDlg::Programs{"/opt/game", "game.exe", ""}));
}

TEST_F(ProfileProgramsDlgTest, EnterInAnEntryActsAsOk) {
    dialog.Edit(1)->setText(QStringLiteral("typed"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Delivered at once, so the closed dialog can be checked on the next line.
    QCoreApplication::sendEvent(dialog.Edit(1), &enter);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Entries(), (CProfileProgramsDlg::Programs{"/opt/game", "typed", "witcher3.exe"}));
}

TEST_F(ProfileProgramsDlgTest, CancelClosesTheDialog) {
    Click(CProfileProgramsDlg::kCancel);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
