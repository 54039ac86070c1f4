#include "settings/gui/profile_area.h"
#include "settings/gui/profile_name_dlg.h"
#include "settings/gui/profile_panel.h"
#include "settings/gui/profile_popups.h"
#include "settings/profile_show_list.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"
#include "tests/doubles/manual_timer.h"
#include "tests/doubles/recording_scheduler.h"
#include "tests/support/run_events.h"
#include "tests/ui/section_dialog.h"
#include "ui/edit_box.h"
#include "ui/image_button.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <deque>

#include <gtest/gtest.h>

namespace {

// Answers the dialogs from queues and records what was asked.
class ScriptedPrompts final : public ProfilePrompts {
public:
    // Records the question first, then takes the next queued answer. An empty queue means the user
    // cancelled, so a test that queues nothing tests the cancel path.
    std::optional<QString> AskName(bool adding, const QString& name) override {
        asked.push_back({adding, name});
        if (names.empty())
            return std::nullopt;
        auto answer = names.front();
        names.pop_front();
        return answer;
    }
    // Title and message are joined with a bar so that one string comparison covers both.
    void Tell(const QString& title, const QString& message) override {
        told.push_back(title + "|" + message);
    }
    // Returns the same path at each call; the title goes into the list shared with the save
    // question.
    QString AskOpenPath(const QString& title) override {
        titles.push_back(title);
        return openPath;
    }
    QString AskSavePath(const QString& title) override {
        titles.push_back(title);
        return savePath;
    }
    // Unlike the names, this answer is not used up: it stays until a test changes it, and no value
    // means cancelled.
    std::optional<std::array<QString, 3>> AskPrograms(const QString& profileName,
                                                      const std::array<QString, 3>& programs) override {
        programsAsked.push_back({profileName, programs});
        return programsAnswer;
    }

    std::deque<std::optional<QString>> names;
    // First is true when a profile is being added and false when one is renamed; second is the
    // name offered for editing.
    std::vector<std::pair<bool, QString>> asked;
    std::vector<QString> told;
    std::vector<QString> titles;
    QString openPath;
    QString savePath;
    std::vector<std::pair<QString, std::array<QString, 3>>> programsAsked;
    std::optional<std::array<QString, 3>> programsAnswer;
};

// The profile area with its panel alone on a test dialog, over a model of factory profiles, with a scheduler
// that records what was asked to be sent.
class ProfilePanelTest : public ::testing::Test {
protected:
    // Builds a state with three of five profiles shown in the order 0, 1, 2 and named P0 to P4. No
    // settings file is written here, so a file found later comes from the action under test.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Must precede building the area, because the popup position is checked in pixels at scale
        // 1.
        SetUiScale(1);
        settings.config = AppConfig::Defaults(folder);
        for (int i = 0; i < 5; ++i)
            SetDefaults(settings.profiles[size_t(i)], i, texts, 0x3311);
        // The folder must exist before an action saves into it.
        ASSERT_TRUE(folder.Create());
        texts.SetText(145, QStringLiteral("no free slot"));
        texts.SetText(150, QStringLiteral("Notice"));
        texts.SetText(152, QStringLiteral("cannot remove the current profile"));
        // %1 takes the file path and %2 the profile name.
        texts.SetText(345, QStringLiteral("%1 unreadable; %2 reset"));
        for (int i = 0; i < 5; ++i)
            settings.profiles[size_t(i)].SetProfileName(QStringLiteral("P%1").arg(i));
        // The refresh callback uses area, which is still null at this point. It reads the member
        // only when called, so the panel must not refresh while it is being constructed.
        auto panelObject = std::make_unique<ProfilePanel>(
            ProfilePanelParts{settings, texts, folder, store, scheduler, timer, prompts,
                              [this] { area->Refresh(), ++refreshes; }, [this] { ++skips; }});
        // The raw pointer is taken before the next statement moves ownership into the area.
        panel = panelObject.get();
        area = window.Add(std::make_unique<ProfileArea>(settings, texts, std::move(panelObject)));
        // Drops whatever building the controls may have recorded, so that a test sees only its own
        // requests.
        scheduler.Clear();
        window.move(100, 100);
        window.show();
    }
    // Members are destroyed after TearDown(), so the popups are closed and the deferred work is
    // run while the model, texts and window still exist.
    void TearDown() override {
        for (int slot = 0; slot < CDlgBase::kPopupSlots; ++slot)
            window.ClosePopup(slot);
        ProcessDeferred();
    }

    void ClickCentreOf(unsigned id) { window.ClickCentreOf(id); }
    // The list as button 3502 opens it.
    CComboProfilePopup* List() {
        ClickCentreOf(ProfilePanel::kListButtonId);
        // Null when no popup is open in the slot or it has another type, so callers check the
        // result first.
        return dynamic_cast<CComboProfilePopup*>(window.Popup(ProfilePanel::kListSlot));
    }
    static QPoint CentreOf(const CRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    static std::vector<QString> Texts(const CItemListPopup& popup) {
        std::vector<QString> texts;
        for (const PopupItem& item : popup.Items())
            texts.push_back(item.text);
        return texts;
    }
    // A left click on the row with code, through the popup's own mouse handling.
    void ChooseRow(CComboProfilePopup& list, int code) {
        // Rows are addressed by code, not by index. Profile rows start at code 2, so code 3 is the
        // second shown profile. An index outside the items makes at() throw.
        const QPoint p = CentreOf(list.Items().at(size_t(list.IndexOfCode(code))).rect);
        // Move, press and release follow the order of a real click.
        list.HandleMouseMove(p);
        list.HandleLButtonDown(p);
        list.HandleLButtonUp(p);
    }
    // The profile menu of the row with code, opened with the right button; then row action is chosen.
    void ChooseMenu(CComboProfilePopup& list, int code, int action) {
        const QPoint p = CentreOf(list.Items().at(size_t(list.IndexOfCode(code))).rect);
        list.HandleMouseMove(p);
        // The release of the right button opens the menu, while the list is still there to tell
        // which row was meant.
        list.HandleRButtonUp(p);
        auto* menu = dynamic_cast<CProfileRKeyPopup*>(window.Popup(ProfilePanel::kMenuSlot));
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(menu, nullptr);
        // The menu carries the profile index, not the row: with the starting list, code 4 is
        // profile 2.
        EXPECT_EQ(menu->OwnerParam(), ProfilePanel::kFirstSlotId + unsigned(list.ProfileOfCode(code)));
        // The action constant doubles as the index of the menu row. Choosing it only leaves a
        // pending action, so the caller still has to fire the timer.
        const QPoint q = CentreOf(menu->Items().at(size_t(action)).rect);
        menu->HandleMouseMove(q);
        menu->HandleLButtonDown(q);
        menu->HandleLButtonUp(q);
    }
    // All five positions, including the hidden ones behind the first ProfileShowCount().
    std::vector<int> ShowList() const {
        std::vector<int> list;
        for (int p = 0; p < 5; ++p)
            list.push_back(settings.config.ProfileShowList(p));
        return list;
    }
    // The settings as a fresh start would read them from the data folder.
    SettingsModel Reloaded() {
        // Reads through a separate store and model, so values that were changed in memory but not
        // saved show up as differences. It needs a config.ini, so use it only after an action that
        // saves.
        SettingsModel model;
        EXPECT_TRUE(SettingsStore(folder, model, texts).LoadAppConfig()) << "config.ini reads back";
        return model;
    }

    QTemporaryDir dir;
    // Initialized from dir, and used by store below, so the declaration order of these members
    // matters.
    DataFolder folder = DataFolder::At(dir.path());
    TextTable texts;
    SettingsModel settings;
    SettingsStore store{folder, settings, texts};
    RecordingScheduler scheduler;
    ManualTimer timer;
    ScriptedPrompts prompts;
    // Owned by the area, which the window owns in turn; valid as long as the window lives.
    ProfilePanel* panel = nullptr;
    // Declared after the model, store, timer and prompts the panel refers to, so it is destroyed
    // before them.
    SectionDialog window;
    ProfileArea* area = nullptr;
    // Counts calls of the panel's refresh callback; a test calling area->Refresh() itself adds
    // nothing.
    int refreshes = 0;
    int skips = 0;
};

TEST_F(ProfilePanelTest, ListShowsTheShownProfilesInShowListOrderAndTheAddRow) {
    // Swapping positions 0 and 2 of the list 0, 1, 2 gives 2, 1, 0.
    settings.config.SetProfileShowList(0, 2);
    settings.config.SetProfileShowList(2, 0);
    CComboProfilePopup* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Texts(*list), (std::vector<QString>{texts.Text(10), "P2", "P1", "P0", texts.Text(200)}));
    // Code 2 is position 0 and code 4 is position 2. Code 5 would be a fourth position, which is
    // not shown, and gives -1.
    EXPECT_EQ(list->ProfileOfCode(2), 2);
    EXPECT_EQ(list->ProfileOfCode(4), 0);
    EXPECT_EQ(list->ProfileOfCode(5), -1);
}

TEST_F(ProfilePanelTest, ListOpensAboveTheButtonAndASecondClickOpensNoOther) {
    CComboProfilePopup* list = List();
    ASSERT_NE(list, nullptr);
    const CRect button = window.FindControl(ProfilePanel::kListButtonId)->GetRect();
    // The popup's top edge lies 201 pixels above that of the button, compared in screen
    // coordinates.
    EXPECT_EQ(list->Origin(), window.mapToGlobal(QPoint(button.left, button.top - 201)));
    ClickCentreOf(ProfilePanel::kListButtonId);
    // The same pointer means that the second click neither closed nor replaced the popup.
    EXPECT_EQ(window.Popup(ProfilePanel::kListSlot), list);
}

TEST_F(ProfilePanelTest, ChoosingARowSelectsThatProfileAndSendsIt) {
    // Profile 1 hidden: the second row is profile 2.
    ASSERT_TRUE(HideProfile(settings.config, 1));
    CComboProfilePopup* list = List();
    ASSERT_NE(list, nullptr);
    // Hiding profile 1 leaves 0 and 2 shown, so code 3, the second row, stands for profile 2
    // rather than 1.
    ChooseRow(*list, 3);
    // The current profile is kept in two places, the model and the config entry, and a selection
    // must update both.
    EXPECT_EQ(settings.currentProfile, 2);
    EXPECT_EQ(settings.config.CurrentProfile(), 2);
    // Exactly one request for each of the two groups, in this order.
    EXPECT_EQ(scheduler.groups, (std::vector<WriteGroup>{WriteGroup::Buttons, WriteGroup::Performance}));
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(window.Popup(ProfilePanel::kListSlot), nullptr);
    // A selection runs directly, without going through the pending action.
    EXPECT_FALSE(timer.active);
}

TEST_F(ProfilePanelTest, AddingNamesTheFirstHiddenProfileWithFactorySettings) {
    // A trace in the hidden profile: adding it must replace the 9 with the factory value.
    settings.profiles[3].SetOptionInt(kOptKeyDebounce, 9);
    CComboProfilePopup* list = List();
    ASSERT_NE(list, nullptr);
    ChooseRow(*list, CComboProfilePopup::kAddCode);
    EXPECT_TRUE(prompts.asked.empty()) << "the dialog waits for the action timer";
    ASSERT_TRUE(timer.active);
    EXPECT_EQ(timer.interval, std::chrono::milliseconds(100));
    prompts.names.push_back(QStringLiteral("X"));
    // Runs the pending action, which now finds the queued name.
    timer.Fire();
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_TRUE(prompts.asked[0].first);
    EXPECT_EQ(ShownProfiles(settings.config), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(settings.profiles[3].ProfileName(), "X");
    ProfileRecord factory;
    SetDefaults(factory, 0, texts, settings.sensorId);
    // Guards the next check: if the factory value were 9 too, a missing reset would go unnoticed.
    EXPECT_NE(factory.OptionInt(kOptKeyDebounce), 9);
    EXPECT_EQ(settings.profiles[3].OptionInt(kOptKeyDebounce), factory.OptionInt(kOptKeyDebounce));
    EXPECT_EQ(settings.currentProfile, 0) << "a new profile is not made current";
    // The new count is in config.ini and the name in the profile's own file, so this proves that
    // both were saved.
    const SettingsModel saved = Reloaded();
    EXPECT_EQ(saved.config.ProfileShowCount(), 4);
    EXPECT_EQ(saved.profiles[3].ProfileName(), "X");
    EXPECT_TRUE(scheduler.groups.empty());
}

TEST_F(ProfilePanelTest, CancelledAddChangesNothing) {
    // Adding has no target profile, hence -1. No name is queued, so the prompt reports a cancel.
    panel->Defer(ProfilePanel::Action::Add, -1);
    timer.Fire();
    EXPECT_EQ(settings.config.ProfileShowCount(), 3);
    // No slot file existed before, so its absence shows that nothing was saved.
    EXPECT_FALSE(QFile::exists(settings.config.ProfileSlotPath(3)));
}

TEST_F(ProfilePanelTest, AddingWithFiveShownIsRefused) {
    // With all five shown there is no hidden profile left to give out.
    settings.config.SetProfileShowCount(5);
    CComboProfilePopup* list = List();
    ASSERT_NE(list, nullptr);
    ChooseRow(*list, CComboProfilePopup::kAddCode);
    // The refusal is a pending action as well, so its message also waits for the timer.
    EXPECT_EQ(panel->PendingAction(), ProfilePanel::Action::NoFreeSlot);
    timer.Fire();
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(prompts.told, (std::vector<QString>{"Notice|no free slot"}));
}

struct RemoveCase {
    const char* name;
    int current;
    // A profile index, not a row; the test looks up the row that shows it.
    int target;
    // Expected order of all five positions after the action, with the hidden ones at the end.
    std::vector<int> list;
    int count;
    std::vector<QString> told;
};

// GoogleTest finds this overload through the type and uses it to print the parameter by name.
void PrintTo(const RemoveCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileRemoveTest : public ProfilePanelTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(ProfileRemoveTest, RemovingMovesTheProfileLastUnlessItIsCurrent) {
    const RemoveCase& c = GetParam();
    settings.currentProfile = c.current;
    CComboProfilePopup* list = List();
    ASSERT_NE(list, nullptr);
    int code = -1;
    // Codes 2 to 6 cover the five possible positions. Those not shown answer -1, which matches no
    // target.
    for (int k = 2; k <= 6; ++k)
        if (list->ProfileOfCode(k) == c.target)
            code = k;
    ASSERT_GE(code, 0);
    ChooseMenu(*list, code, CProfileRKeyPopup::kRemove);
    // The list is already closed when the action runs, so the panel has to remember the target
    // itself.
    EXPECT_EQ(window.Popup(ProfilePanel::kListSlot), nullptr);
    EXPECT_EQ(panel->PendingTarget(), c.target);
    timer.Fire();
    EXPECT_EQ(ShowList(), c.list);
    EXPECT_EQ(settings.config.ProfileShowCount(), c.count);
    EXPECT_EQ(prompts.told, c.told);
    EXPECT_TRUE(scheduler.groups.empty());
}

// Each case starts from 0, 1, 2, 3, 4 with three shown. Removing 1 moves it to the end, giving 0,
// 2, 3, 4, 1 with two shown. The current profile is refused: list and count stay and a message
// appears.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRemoveTest,
    ::testing::Values(RemoveCase{"middle", 0, 1, {0, 2, 3, 4, 1}, 2, {}},
                      RemoveCase{"last_shown", 0, 2, {0, 1, 3, 4, 2}, 2, {}},
                      RemoveCase{"first", 2, 0, {1, 2, 3, 4, 0}, 2, {}},
                      RemoveCase{
                          "current", 1, 1, {0, 1, 2, 3, 4}, 3, {"Notice|cannot remove the current profile"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfilePanelTest, RemovedThenAddedBackComesWithFactorySettingsAndTheListIsSaved) {
    panel->Defer(ProfilePanel::Action::Remove, 1);
    timer.Fire();
    EXPECT_EQ(Reloaded().config.ProfileShowCount(), 2);
    EXPECT_EQ(ShowList(), (std::vector<int>{0, 2, 3, 4, 1}));
    // Adding re-uses profile 3, the first hidden one.
    prompts.names.push_back(QStringLiteral("Back"));
    panel->Defer(ProfilePanel::Action::Add, -1);
    timer.Fire();
    // After the removal the list is 0, 2, 3, 4, 1 with two shown, so the first hidden position
    // holds profile 3, and removed profile 1 stays last.
    EXPECT_EQ(ShownProfiles(settings.config), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(settings.profiles[3].ProfileName(), "Back");
    EXPECT_EQ(settings.profiles[1].ProfileName(), "P1") << "a removed profile keeps its settings";
}

TEST_F(ProfilePanelTest, ExportFromARowsMenuWritesThatRowsProfile) {
    const QString path = dir.filePath(QStringLiteral("out.psf"));
    prompts.savePath = path;
    CComboProfilePopup* list = List();
    ASSERT_NE(list, nullptr);
    // Code 4 is the third row and thus profile 2, although profile 0 is current.
    ChooseMenu(*list, 4, CProfileRKeyPopup::kExport);
    timer.Fire();
    ASSERT_TRUE(QFile::exists(path));
    // Reads the exported file into slot 0, replacing P0, to see which profile it holds.
    ASSERT_TRUE(store.LoadProfileFile(0, path));
    EXPECT_EQ(settings.profiles[0].ProfileName(), "P2");
}

TEST_F(ProfilePanelTest, ProgramsFromARowsMenuEditThatProfilesEntries) {
    // Belongs to profile 2, so the first question, about profile 1, must not show it.
    settings.profiles[2].SetOptionText(kOptGameFile1, QStringLiteral("old.exe"));
    CComboProfilePopup* list = List();
    ASSERT_NE(list, nullptr);
    ChooseMenu(*list, 3, CProfileRKeyPopup::kPrograms);
    EXPECT_EQ(panel->PendingAction(), ProfilePanel::Action::Programs);
    // Cancelled: nothing changes.
    timer.Fire();
    ASSERT_EQ(prompts.programsAsked.size(), 1u);
    EXPECT_EQ(prompts.programsAsked[0].first, QStringLiteral("P1"));
    EXPECT_EQ(prompts.programsAsked[0].second, (std::array<QString, 3>{"", "", ""}));
    EXPECT_EQ(refreshes, 0);

    // Covers three rules at once: blanks around a path are trimmed, an empty text clears the
    // stored old.exe, and a Windows path keeps its backslashes.
    prompts.programsAnswer = std::array<QString, 3>{QStringLiteral(" /usr/games/quake "), QString(),
                                                    QStringLiteral("C:\\Games\\game.exe")};
    panel->Defer(ProfilePanel::Action::Programs, 2);
    timer.Fire();
    // The second question is filled from the target's stored entries.
    EXPECT_EQ(prompts.programsAsked.at(1).second, (std::array<QString, 3>{"", "old.exe", ""}));
    const SettingsModel reloaded = Reloaded();
    EXPECT_EQ(reloaded.profiles[2].OptionValue(kOptGameFile0), QStringLiteral("/usr/games/quake"));
    EXPECT_EQ(reloaded.profiles[2].OptionValue(kOptGameFile1), QString());
    EXPECT_EQ(reloaded.profiles[2].OptionValue(kOptGameFile2), QStringLiteral("C:\\Games\\game.exe"));
    EXPECT_TRUE(scheduler.groups.empty()) << "the programs are not sent to the mouse";
}

TEST_F(ProfilePanelTest, ImportReadsIntoTheTargetSavesAndRefreshes) {
    const QString path = dir.filePath(QStringLiteral("in.psf"));
    // Profile 4 only serves to produce a valid file with a recognizable name; the import goes into
    // profile 1.
    settings.profiles[4].SetProfileName(QStringLiteral("Imported"));
    ASSERT_TRUE(store.SaveProfileFile(4, path));
    prompts.openPath = path;
    panel->Defer(ProfilePanel::Action::Import, 1);
    timer.Fire();
    EXPECT_EQ(settings.profiles[1].ProfileName(), "Imported");
    // The import also reaches the target's own file, so it survives a restart.
    EXPECT_EQ(Reloaded().profiles[1].ProfileName(), "Imported");
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(prompts.told.empty());
    EXPECT_TRUE(scheduler.groups.empty()) << "an import sends nothing";
}

TEST_F(ProfilePanelTest, ImportOfAnUnreadableFileTellsTheUser) {
    const QString path = dir.filePath(QStringLiteral("bad.psf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a profile");
    // Closing writes out the buffered bytes before the import opens the file.
    file.close();
    prompts.openPath = path;
    panel->Defer(ProfilePanel::Action::Import, 1);
    timer.Fire();
    ASSERT_EQ(prompts.told.size(), 1u);
    // The message is text 345 with its two places filled. The profile name is read after the
    // import, so the check uses the name the profile has by then.
    EXPECT_EQ(prompts.told[0], QStringLiteral("Notice|") + QDir::toNativeSeparators(path) +
                                   QStringLiteral(" unreadable; ") + settings.profiles[1].ProfileName() +
                                   QStringLiteral(" reset"));
}

TEST_F(ProfilePanelTest, RenameSetsTheNameOrKeepsItWhenCancelled) {
    panel->Defer(ProfilePanel::Action::Rename, 2);
    // Nothing is queued, so this first round is a cancel; the prompt was still offered the present
    // name.
    timer.Fire();
    EXPECT_EQ(prompts.asked.at(0), (std::pair<bool, QString>{false, "P2"}));
    EXPECT_EQ(settings.profiles[2].ProfileName(), "P2");
    prompts.names.push_back(QStringLiteral("Renamed"));
    panel->Defer(ProfilePanel::Action::Rename, 2);
    timer.Fire();
    EXPECT_EQ(settings.profiles[2].ProfileName(), "Renamed");
    EXPECT_EQ(Reloaded().profiles[2].ProfileName(), "Renamed");
}

// --- the name dialogs ----------------------------------------------------------------------------

class ProfileNameDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUiScale(1);
        texts.SetText(340, QStringLiteral("Warning!"));
    }
    TextTable texts;
};

// An empty name is not accepted: Accept() returns false after a warning, and a later call with a
// text succeeds.
TEST_F(ProfileNameDlgTest, RenameStartsWithTheNameAndEmptyOkWarnsAndStaysOpen) {
    CEditProfileDlg dialog(QStringLiteral("Old"), texts, nullptr);
    std::vector<QString> warned;
    // Catches the warning in the test; only its title is recorded.
    dialog.SetWarn([&](const QString& title, const QString&) { warned.push_back(title); });
    // Called by hand because the dialog is not shown here; the edit box is used only after it.
    dialog.OnInitDialog();
    ASSERT_NE(dialog.Edit(), nullptr);
    EXPECT_EQ(dialog.Edit()->text(), "Old");
    // Position 3 is behind the last letter of Old, so typing continues the name.
    EXPECT_EQ(dialog.Edit()->cursorPosition(), 3);
    dialog.Edit()->clear();
    EXPECT_FALSE(dialog.Accept());
    EXPECT_EQ(warned, (std::vector<QString>{QStringLiteral("Warning!")}));
    dialog.Edit()->setText(QStringLiteral("New"));
    EXPECT_TRUE(dialog.Accept());
    EXPECT_EQ(dialog.Name(), "New");
}

TEST_F(ProfileNameDlgTest, EnterActsAsOkAndEscapeIsSwallowed) {
    CAddProfileDlg dialog(texts, nullptr);
    dialog.OnInitDialog();
    dialog.show();
    EXPECT_TRUE(dialog.Edit()->text().isEmpty());
    // True means the key was consumed, so Escape does not reach the dialog and it stays open.
    EXPECT_TRUE(dialog.PreTranslateKey(KeyMessage{true, Qt::Key_Escape, {}, {}, false, 0, 0, dialog.Edit()}));
    EXPECT_TRUE(dialog.isVisible());
    dialog.Edit()->setText(QStringLiteral("Mine"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent() delivers the key before it returns, so the dialog's state can be checked right
    // away.
    QCoreApplication::sendEvent(dialog.Edit(), &enter);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Name(), "Mine");
}

TEST_F(ProfilePanelTest, TheListButtonIsCaptionedWithTheCurrentProfileThroughEverySwitch) {
    // Reads the button anew at each call, so every check sees the present caption.
    const auto caption = [this] { return area->ListButton()->GetText(); };
    const QString arrow = QStringLiteral(" \u25BE");
    EXPECT_EQ(caption(), "P0" + arrow);
    // By hand, from the list.
    CComboProfilePopup* list = List();
    ASSERT_NE(list, nullptr);
    // Code 3 is the second shown row, profile 1.
    ChooseRow(*list, 3);
    EXPECT_EQ(caption(), "P1" + arrow);
    // By a program (the automatic switch selects through the panel as well).
    panel->Select(2, true);
    EXPECT_EQ(caption(), "P2" + arrow);
    // Renaming the current profile renames the caption.
    prompts.names.push_back(QStringLiteral("Sniper"));
    panel->Defer(ProfilePanel::Action::Rename, 2);
    timer.Fire();
    EXPECT_EQ(caption(), "Sniper" + arrow);
    // A start or a reload that finds another current profile shows it at the next refresh.
    settings.currentProfile = 0;
    area->Refresh();
    EXPECT_EQ(caption(), "P0" + arrow);
}

TEST_F(ProfilePanelTest, ALongProfileNameIsElidedToFitTheListButtonAtEveryScale) {
    settings.profiles[0].SetProfileName(QStringLiteral("A profile name far too long for the button"));
    for (const float scale : {1.0f, 1.5f, 2.0f}) {
        // Set before the dialog and area are built; the fixture's own window was laid out at scale
        // 1.
        SetUiScale(scale);
        SectionDialog scaled;
        // Built without a panel, since only the button's caption and size are read.
        const ProfileArea* scaledArea = scaled.Add(std::make_unique<ProfileArea>(settings, texts));
        const CImageButton* button = scaledArea->ListButton();
        const QString text = button->GetText();
        // The shortening cuts the name and leaves the arrow whole: the ellipsis comes before it.
        EXPECT_TRUE(text.endsWith(QStringLiteral("\u2026 \u25BE"))) << scale << " " << text.toStdString();
        EXPECT_TRUE(text.startsWith(QStringLiteral("A profile"))) << scale << " " << text.toStdString();
        // Measured with the button's own font, so the limit holds for text and button at the same
        // scale.
        EXPECT_LE(QFontMetrics(button->Font()).horizontalAdvance(text), button->GetRect().Width()) << scale;
    }
    // The scale outlives this test, so it is set back for those that follow.
    SetUiScale(1);
}

} // namespace
