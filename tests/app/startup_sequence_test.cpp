/*
 * Runs the start-up sequence on a temporary data folder, with a recorder in place of the window.
 * The sequence and the recorder share one AppState: the sequence fills it, and the recorder notes
 * what it holds at the moment a step is called, so the tests can check the order of steps and how
 * complete the model was. Tests of a later start write files first, then run a second AppState on
 * the same folder, so what it holds can only have come from the disk. PrepareDataFolder comes
 * before LoadModel wherever a test goes on to write into that folder.
 */
#include "app/startup_sequence.h"

#include "../settings/file_test_util.h"
#include "app/app_state.h"
#include "macros/macro_library_file.h"
#include "settings/profile_file.h"

#include <QDir>
#include <QFileInfo>

using namespace testfiles;

namespace {

const QString kShippedLanguages = QStringLiteral(KORVEX_TEST_DATA "/../../resources/lang/");

// Records the window's steps in order.
class RecordingSteps : public StartupSteps {
public:
    // Keeps only a reference, so the state must outlive the recorder.
    explicit RecordingSteps(AppState& state) : m_state(state) {}

    double ComputeUiScale() override {
        calls << "scale";
        return scale;
    }
    void CreateControls() override {
        // The model is complete before the first control exists (the library only when read in place).
        calls << (m_state.texts.Text(0).isEmpty() ? "controls without texts" : "controls");
        // Counted at this moment, because a count taken after Run could not tell a library read
        // before the controls from one that came later.
        macrosAtControls = m_state.macros.Count();
    }
    void PlaceAndShowWindow() override { calls << "show"; }
    void ResetRunState() override { calls << "reset"; }
    void AddTrayIcon() override { calls << "tray"; }
    // Writes the state's two flags into the call's text, so the list of calls also shows what they
    // were when the step ran, not just at the end.
    void ApplyStartVisibility(bool minimise) override {
        calls << QStringLiteral("visibility minimise=%1 active=%2 linked=%3")
                     .arg(minimise)
                     .arg(m_state.windowActive)
                     .arg(m_state.linked);
    }
    void RefreshPages() override { calls << "refresh"; }
    void StartDevice() override { calls << "device"; }
    void StartTimer(WindowTimerId id, std::chrono::milliseconds interval) override {
        calls << QStringLiteral("timer %1 %2").arg(int(id)).arg(interval.count());
    }

    OwnerPost LibraryPost() override { return libraryPost; }

    double scale = 1.5;
    QStringList calls;
    OwnerPost libraryPost; // none: the library is read in place
    size_t macrosAtControls = 0;

private:
    AppState& m_state;
};

class StartupSequenceTest : public TempFolder {
protected:
    // The state comes first because the recorder and the sequence below are both given it, and
    // members are built in this order.
    AppState state{DataFolder::Below(m_dir.path())};
    RecordingSteps steps{state};
    StartupSequence startup{state, steps, kShippedLanguages};

    QString Config() const { return state.folder.ConfigFile("config.ini"); }
};

TEST_F(StartupSequenceTest, FirstRunCreatesEverythingAndRunsTheStepsInOrder) {
    startup.Run();
    // The whole list is compared, so a step added, dropped or moved fails here. "timer 40 100" is
    // the timer with id 40 at 100 ms.
    EXPECT_EQ(steps.calls, QStringList({"scale", "controls", "show", "reset", "tray",
                                        "visibility minimise=1 active=0 linked=0", "refresh", "device",
                                        "timer 40 100", "timer 80 2000"}));
    for (const char* name : {"config.ini", "LanSetting.ini", "Lan.txt", "Lan_En.txt", "Lan_Ru.txt",
                             "default0.psf", "default4.psf"})
        EXPECT_TRUE(QFile::exists(state.folder.ConfigFile(name))) << name;
    EXPECT_TRUE(QDir(state.folder.UpdateFolder()).exists());
    EXPECT_EQ(ReadLines(Config()).size(), 19);
    EXPECT_FALSE(state.texts.Text(20).isEmpty());
    // This holds only if the texts are loaded before the default profiles are made from them.
    EXPECT_EQ(state.settings.profiles[0].Button(0)->name, state.texts.Text(20))
        << "defaults use the language";
    EXPECT_EQ(state.dpiTable.stepCount > 0, true) << "table of the default sensor";
    EXPECT_EQ(state.macros.nextMacroIndex, 1);
}

// A program that only reads (the command-line tool's reading commands) loads the same model and
// creates, repairs or converts nothing.
TEST_F(StartupSequenceTest, LoadingWithoutWritingChangesNoFile) {
    // The argument forbids writing, and PrepareDataFolder is deliberately not called: the root
    // folder must still be absent afterwards. The result is false because there is no settings
    // file to read.
    EXPECT_FALSE(startup.LoadModel(false));
    EXPECT_FALSE(QFileInfo::exists(state.folder.Root()));
    EXPECT_EQ(state.settings.config.ProfileSlotPath(0), state.folder.DefaultProfilePath(0));
    EXPECT_TRUE(state.settings.configFile.write) << "left for the next save";
    // The texts come from the shipped language files, as a first start would install them.
    EXPECT_FALSE(state.texts.Text(20).isEmpty());
    EXPECT_EQ(state.settings.profiles[0].Button(0)->name, state.texts.Text(20));
}

// A language file that is a link to nowhere outside the folder is neither read nor created through:
// the window gets the shipped texts, and nothing appears where the link points.
TEST_F(StartupSequenceTest, ALanguageFileLinkedOutOfTheFolderGivesTheShippedTexts) {
    // Run would create the folder itself, but the language choice and the link have to be in it
    // before the start.
    ASSERT_TRUE(state.folder.Create());
    WriteBytes(state.folder.ConfigFile("LanSetting.ini"), Utf16({"[ChangeLanguage]", "Language=RU"}));
    const QString outside = Path("elsewhere/Lan_Ru.txt");
    // The folder the link points into does exist and only the file is absent, so a write through
    // the link would succeed and be seen by the check below.
    ASSERT_TRUE(QDir().mkpath(Path("elsewhere")));
    ASSERT_TRUE(QFile::link(outside, state.folder.ConfigFile("Lan_Ru.txt")));
    startup.Run();
    EXPECT_FALSE(QFileInfo::exists(outside)) << "created through the link";
    // isSymLink looks at the link itself, so it is true even though the target is absent.
    EXPECT_TRUE(QFileInfo(state.folder.ConfigFile("Lan_Ru.txt")).isSymLink()) << "the link stays";
    EXPECT_EQ(state.texts.Text(0), QString::fromUtf8("Русский"))
        << "the shipped texts of the chosen language";
    EXPECT_FALSE(state.texts.Text(20).isEmpty());
}

TEST_F(StartupSequenceTest, ShownStartAndRepairedEntries) {
    startup.PrepareDataFolder();
    EXPECT_FALSE(startup.LoadModel()) << "a new data folder has no settings file";
    // A copy of the defaults the first load made, so only the entries changed here differ from a
    // normal settings file.
    AppConfig config = state.settings.config;
    config.SetValue(AppConfig::kNeedPassword, "0");
    // Profile 9 and a show count of 0 are the entries to be repaired: the start must turn them
    // into 0 and 3.
    config.SetCurrentProfile(9);
    config.SetProfileShowCount(0);
    ASSERT_TRUE(config.Write(Config()));

    AppState second(state.folder);
    RecordingSteps secondSteps(second);
    StartupSequence(second, secondSteps, kShippedLanguages).Run();
    // With kNeedPassword at "0" the window starts shown, active and linked. The first run's
    // defaults give minimise=1, and "2" in the next test gives 0 for all three.
    EXPECT_TRUE(secondSteps.calls.contains("visibility minimise=0 active=1 linked=1"));
    EXPECT_EQ(second.settings.currentProfile, 0);
    // Read back from the file, since the repair must reach the disk and not just the model in
    // memory.
    AppConfig saved;
    ASSERT_TRUE(saved.Read(Config()));
    EXPECT_EQ(saved.CurrentProfile(), 0);
    EXPECT_EQ(saved.ProfileShowCount(), 3);
}

TEST_F(StartupSequenceTest, LoadsTheUsersFilesAndScale) {
    startup.PrepareDataFolder();
    EXPECT_FALSE(startup.LoadModel()) << "a new data folder has no settings file";
    // The user's own state: English, a macro, profile 2 current, a renamed profile.
    WriteBytes(state.folder.ConfigFile("LanSetting.ini"), Utf16({"[ChangeLanguage]", "Language=EN"}));
    MacroLibrary library;
    ASSERT_EQ(library.AddMacro(MacroLocation::None(), "Mine"), LibraryResult::Added);
    ASSERT_TRUE(SaveMacroLibrary(MacroLibraryPath(state.folder), library, MacroLocation::None()));
    // Unlike the 9 in the test above, profile 2 is a valid choice and must survive the start.
    state.settings.config.SetCurrentProfile(2);
    state.settings.config.SetValue(AppConfig::kNeedPassword, "2");
    ASSERT_TRUE(state.settings.config.Write(Config()));
    ProfileRecord renamed = state.settings.profiles[2];
    renamed.SetProfileName("Shooter");
    // Written to slot 2's default path, which the settings file still names, so the second start
    // finds the new name there.
    ASSERT_TRUE(WriteProfileFile(renamed, state.folder.DefaultProfilePath(2)));

    AppState second(state.folder);
    RecordingSteps secondSteps(second);
    // Set before Run, because working out the scale is its first step and the font depends on it.
    secondSteps.scale = 2.0;
    StartupSequence(second, secondSteps, kShippedLanguages).Run();
    EXPECT_TRUE(secondSteps.calls.contains("visibility minimise=0 active=0 linked=0"));
    EXPECT_EQ(second.texts.Text(0), "English");
    EXPECT_EQ(second.font, (UiFont{"Tahoma", 32, 1}));
    EXPECT_EQ(second.macros.Count(), 1u);
    // This recorder has no library post, so the library was read in place and the macro was there
    // before the controls.
    EXPECT_EQ(secondSteps.macrosAtControls, 1u);
    EXPECT_EQ(second.settings.currentProfile, 2);
    EXPECT_EQ(second.settings.profiles[2].ProfileName(), "Shooter");
}

// The window reads the library aside: its controls come first, the library arrives by the post.
TEST_F(StartupSequenceTest, ALibraryReadAsideArrivesAfterTheControls) {
    startup.PrepareDataFolder();
    MacroLibrary library;
    ASSERT_EQ(library.AddMacro(MacroLocation::None(), "Mine"), LibraryResult::Added);
    ASSERT_TRUE(SaveMacroLibrary(MacroLibraryPath(state.folder), library, MacroLocation::None()));
    OwnerCallQueue owner;
    // Giving a post is what makes the sequence read the library aside, so it must be set before
    // Run.
    steps.libraryPost = owner.Poster();
    startup.Run();
    EXPECT_TRUE(steps.calls.contains("controls"));
    EXPECT_EQ(steps.macrosAtControls, 0u);
    // This does not depend on how fast the reading is: a finished library waits in the owner's
    // queue and reaches the state only at Drain.
    EXPECT_FALSE(state.macroLoader.Loaded());

    // The limit turns a post that never comes into a failed test instead of a hang.
    ASSERT_TRUE(owner.WaitForPost(std::chrono::seconds(10)));
    owner.Drain();
    EXPECT_TRUE(state.macroLoader.Loaded());
    EXPECT_EQ(state.macros.Count(), 1u);
}

} // namespace
