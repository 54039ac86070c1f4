// The tray menu's own items as the window program wires them: every section, the live language
// switch, the start with the desktop, and the start in the tray (--hidden).
#include "app/app_state.h"
#include "app/section_layout.h"
#include "pages/main_window.h"
#include "pages/power_area.h"
#include "pages/tray_icon.h"
#include "pages/window_hosts.h"
#include "settings/autostart_entry.h"
#include "settings/language.h"
#include "settings/program_settings.h"
#include "shell/korvex_app.h"
#include "sim/sim_hid_backend.h"
#include "tests/support/program_fixture.h"
#include "tests/support/run_events.h"
#include "ui/combo_button.h"
#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// Drives a whole KorvexApp on simulated devices through its tray menu and checks the effect on the
// window, the stored settings and the autostart folder. Each test goes through StartIn, which
// writes the language selector into a data folder before it creates and starts the program.
// Starting twice on one folder compares a live change with a fresh start. SetUp points g_moduleDir
// and XDG_CONFIG_HOME at test values, and TearDown puts them back once the program is gone.
constexpr int kTrayTextShowAll = 450;
constexpr int kTrayTextLanguage = 451;
constexpr int kTrayTextAutostart = 452;

// What a control shows: its text, a label's shown text and the font it draws them in.
struct ShownText {
    QString text;
    QString label;
    QString face;
    int pixelSize = 0;
    // Compares all four members, so a change of font alone already counts as a difference.
    bool operator==(const ShownText&) const = default;
};

// Entries carry no control id: two snapshots are matched by position, layer by layer, which works
// only while the window holds the same controls in the same order.
std::vector<ShownText> ShownTexts(const CKorvexDlg& window) {
    std::vector<ShownText> texts;
    for (int layer = 0; layer < CDlgBase::kLayerCount; ++layer) {
        for (const auto& control : window.Layer(layer)) {
            const auto* label = dynamic_cast<const CStaticText*>(control.get());
            // A control that is not a CStaticText gets an empty label, which matches in any two
            // snapshots and leaves its text and font to tell them apart.
            texts.push_back({control->GetText(), label ? label->DisplayText() : QString(),
                             control->Font().family(), control->Font().pixelSize()});
        }
    }
    return texts;
}

// Shown on the screen: offscreen there is no notification area, so a hide minimises the window.
bool OnScreen(const QWidget& window) {
    return window.isVisible() && !window.isMinimized();
}

// Looks at the top level of the menu only, not into submenus, and takes the first exact match.
// Callers check for null before they use the result.
QAction* TrayItem(TrayIcon& tray, const QString& text) {
    for (QAction* action : tray.Menu().actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

class TrayMenuAppTest : public ::testing::Test, protected ProgramFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(xdg.isValid());
        savedXdg = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", xdg.path().toUtf8());
    }
    void TearDown() override {
        if (app)
            app->Window().hide();
        app.reset();
        if (savedXdg.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedXdg);
    }

    // Starts with the data folder at folder (a subfolder of dir) and the window in code's language.
    void StartIn(const QString& folder, const QString& code, std::vector<ConnectionKind> kinds = {}) {
        options.dataDir = dir.filePath(folder);
        ASSERT_TRUE(QDir().mkpath(options.dataDir + QStringLiteral("/config")));
        ASSERT_TRUE(WriteLanguageSelector(DataFolder::At(options.dataDir + QLatin1Char('/')), code));
        ASSERT_TRUE(StartProgram(std::move(kinds)));
        ASSERT_NE(app->Tray(), nullptr);
    }

    // The text comes from the table in use at the time of the call, so a number finds its item in
    // whichever language the menu shows.
    QAction* Item(int textNumber) { return TrayItem(*app->Tray(), app->State().texts.Text(textNumber)); }

    // Program.ini as the save worker left it once every save handed to it is written.
    ProgramSettings StoredSettings() {
        app->FlushSave();
        ProgramSettings settings;
        EXPECT_TRUE(
            settings.Load(app->State().folder.ConfigFile(QString::fromLatin1(ProgramSettings::kFileName))));
        return settings;
    }

    QTemporaryDir xdg;
    QByteArray savedXdg;
};

TEST_F(TrayMenuAppTest, TheItemsStandBetweenOpenAndExitInTheirOrder) {
    StartIn(QStringLiteral("en"), QStringLiteral("EN"));
    const QList<QAction*> actions = app->Tray()->Menu().actions();
    QStringList texts;
    for (QAction* action : actions)
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, (QStringList{"Open", "Show all sections", "Language", "Start with the desktop",
                                  "Switch profiles with programs", "-", "Exit"}));
    // Each language is named in its own script; the current one is checked.
    ASSERT_NE(actions[2]->menu(), nullptr);
    QStringList languages;
    QStringList checked;
    for (QAction* language : actions[2]->menu()->actions()) {
        languages << language->text();
        if (language->isChecked())
            checked << language->text();
    }
    // This order matters to the language tests below: they pick Russian as entry 1 and English as
    // entry 0.
    EXPECT_EQ(languages, (QStringList{"English", QStringLiteral("Русский"), QStringLiteral("中文")}));
    EXPECT_EQ(checked, QStringList{"English"});
    // Off by default: nothing in the autostart folder, no hidden section in Program.ini.
    EXPECT_FALSE(actions[1]->isChecked());
    EXPECT_FALSE(actions[3]->isChecked());
}

TEST_F(TrayMenuAppTest, ShowAllSectionsShowsTheHiddenHeadersAndPowerOptionsAtOnceAndIsStored) {
    StartIn(QStringLiteral("en"), QStringLiteral("EN"));
    CKorvexDlg& window = app->Window();
    const SectionId hiddenOnes[] = {SectionId::Lighting, SectionId::Debounce, SectionId::Pairing,
                                    SectionId::Updates};
    const unsigned powerOptions[] = {PowerArea::kMoveLightingId, PowerArea::kMotionWakeupId};
    // A hidden section has no header rectangle at all, while the power options exist in both
    // states and differ only in IsDrawn(). An ASSERT that fails in here leaves the lambda, not the
    // test.
    const auto expectShown = [&](bool shown) {
        for (SectionId id : hiddenOnes) {
            EXPECT_EQ(window.Sections().IsVisible(id), shown) << int(id);
            EXPECT_EQ(window.HeaderRect(id).has_value(), shown) << int(id);
        }
        for (unsigned id : powerOptions) {
            ASSERT_NE(window.FindControl(id), nullptr);
            EXPECT_EQ(window.FindControl(id)->IsDrawn(), shown) << id;
        }
    };
    expectShown(false);
    QAction* item = Item(kTrayTextShowAll);
    ASSERT_NE(item, nullptr);
    // No events are run between trigger() and the check, so the change has to be complete when
    // trigger() returns.
    item->trigger();
    expectShown(true);
    EXPECT_EQ(StoredSettings().IntValue(ProgramSettings::kShowHiddenSections), 1);
    item->trigger();
    expectShown(false);
    EXPECT_EQ(StoredSettings().IntValue(ProgramSettings::kShowHiddenSections), 0);
}

TEST_F(TrayMenuAppTest, TheStoredSettingShowsThePowerOptionsFromTheStart) {
    // The same path StartIn builds from "all"; the settings file has to be there before the
    // program starts and reads it.
    options.dataDir = dir.filePath(QStringLiteral("all"));
    ASSERT_TRUE(QDir().mkpath(options.dataDir + QStringLiteral("/config")));
    ProgramSettings settings;
    settings.SetValue(ProgramSettings::kShowHiddenSections, QStringLiteral("1"));
    ASSERT_TRUE(settings.Save(options.dataDir + QStringLiteral("/config/") +
                              QString::fromLatin1(ProgramSettings::kFileName)));
    StartIn(QStringLiteral("all"), QStringLiteral("EN"));
    EXPECT_TRUE(app->Window().FindControl(PowerArea::kMotionWakeupId)->IsDrawn());
    EXPECT_TRUE(app->Window().Sections().IsVisible(SectionId::Pairing));
    EXPECT_TRUE(Item(kTrayTextShowAll)->isChecked());
}

// The live switch leaves the window, control for control, as the next start shows it: every text in
// the new language and its font (the default profile names and the buttons' function captions too).
TEST_F(TrayMenuAppTest, ALanguageSwitchChangesEveryTextAsTheNextStartShowsIt) {
    StartIn(QStringLiteral("en"), QStringLiteral("EN"));
    const std::vector<ShownText> english = ShownTexts(app->Window());
    QAction* language = Item(kTrayTextLanguage);
    ASSERT_NE(language, nullptr);
    ASSERT_NE(language->menu(), nullptr);
    language->menu()->actions()[1]->trigger(); // Русский
    const std::vector<ShownText> switched = ShownTexts(app->Window());
    const TextTable russianTexts = app->State().texts;

    // The tray's own texts, the check in the submenu and the selector read at the next start.
    const QList<QAction*> actions = app->Tray()->Menu().actions();
    // Texts 1 and 2 label the first and the last item, which read Open and Exit in English.
    EXPECT_EQ(actions.front()->text(), russianTexts.Text(1));
    EXPECT_EQ(actions.back()->text(), russianTexts.Text(2));
    // Spelled out here, as a comparison with russianTexts would also hold if the table had stayed
    // English.
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Показать все разделы"));
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Язык"));
    EXPECT_EQ(actions[4]->text(), russianTexts.Text(440));
    EXPECT_TRUE(language->menu()->actions()[1]->isChecked());
    EXPECT_FALSE(language->menu()->actions()[0]->isChecked());
    EXPECT_EQ(WindowLanguageCode(app->State().folder), QStringLiteral("RU"));

    app->Window().hide();
    // The first program must be gone before StartIn runs again on its folder.
    app.reset();
    // StartIn writes RU itself, so the restart does not prove that the switch stored the language;
    // the WindowLanguageCode check above does.
    StartIn(QStringLiteral("en"), QStringLiteral("RU"));
    const std::vector<ShownText> restarted = ShownTexts(app->Window());
    // The loop indexes all three snapshots with one counter, so their sizes have to agree first.
    ASSERT_EQ(switched.size(), restarted.size());
    ASSERT_EQ(english.size(), restarted.size());
    int changed = 0;
    for (size_t i = 0; i < switched.size(); ++i) {
        EXPECT_EQ(switched[i].text.toStdString(), restarted[i].text.toStdString()) << i;
        EXPECT_EQ(switched[i].label.toStdString(), restarted[i].label.toStdString()) << i;
        EXPECT_EQ(switched[i].face, restarted[i].face) << i;
        EXPECT_EQ(switched[i].pixelSize, restarted[i].pixelSize) << i;
        if (!(english[i] == switched[i]))
            ++changed;
    }
    // Headers, buttons, labels and links all changed language.
    EXPECT_GT(changed, 20);
}

// The captions the program gave follow the switch, what the user typed stays, and no file is written.
TEST_F(TrayMenuAppTest, ALanguageSwitchTranslatesTheProgramsOwnLabelsAndWritesNoFile) {
    StartIn(QStringLiteral("own"), QStringLiteral("EN"));
    ProfileRecord& profile = app->State().settings.Current();
    profile.Button(1)->name = QStringLiteral("My right");
    const QString english = app->State().texts.Text(20);
    ASSERT_EQ(profile.Button(0)->name, english);
    const QDir config(app->State().folder.ConfigFolder());
    std::map<QString, QDateTime> written;
    for (const QFileInfo& file : config.entryInfoList(QDir::Files))
        if (file.fileName() != QLatin1String("LanSetting.ini"))
            written[file.fileName()] = file.lastModified();
    ASSERT_FALSE(written.empty());

    QAction* language = Item(kTrayTextLanguage);
    ASSERT_NE(language, nullptr);
    language->menu()->actions()[2]->trigger(); // 中文
    const TextTable& chinese = app->State().texts;
    ASSERT_NE(chinese.Text(20), english);
    EXPECT_EQ(profile.Button(0)->name, chinese.Text(20));
    EXPECT_EQ(profile.Button(1)->name, QStringLiteral("My right"));
    EXPECT_EQ(profile.ProfileName(), chinese.Text(85));
    const auto* combo = app->Window().FindControlAs<CComboButton>(2013);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->SelectedText(), chinese.Text(20));
    QCoreApplication::processEvents();
    for (const auto& [name, time] : written)
        EXPECT_EQ(QFileInfo(config.filePath(name)).lastModified(), time) << name.toStdString();
}

TEST_F(TrayMenuAppTest, ALanguageThatCannotBeReadLeavesTheLanguageAsItWasAndIsTold) {
    StartIn(QStringLiteral("en"), QStringLiteral("EN"));
    const std::vector<ShownText> english = ShownTexts(app->Window());
    // Removed only after the start, so the program already runs in English and meets the missing
    // file at the switch.
    ASSERT_TRUE(QFile::remove(app->State().folder.ConfigFile(QStringLiteral("Lan_Ru.txt"))));
    QAction* language = Item(kTrayTextLanguage);
    ASSERT_NE(language, nullptr);
    language->menu()->actions()[1]->trigger(); // Русский
    EXPECT_TRUE(ShownTexts(app->Window()) == english);
    EXPECT_EQ(app->State().texts.Text(1), QStringLiteral("Open"));
    EXPECT_TRUE(language->menu()->actions()[0]->isChecked());
    EXPECT_EQ(WindowLanguageCode(app->State().folder), QStringLiteral("EN"));
    EXPECT_TRUE(app->Notices().LastMessage().contains(app->State().folder.ConfigFolder()))
        << app->Notices().LastMessage().toStdString();
}

TEST_F(TrayMenuAppTest, StartWithTheDesktopWritesAndRemovesItsOwnEntry) {
    StartIn(QStringLiteral("en"), QStringLiteral("EN"));
    const QString path = xdg.filePath(QStringLiteral("autostart/korvex.desktop"));
    // Checked before the item is triggered, so that the test does not go on to write an entry
    // anywhere but in the temporary folder.
    ASSERT_EQ(autostart::EntryPath(), path);
    QAction* item = Item(kTrayTextAutostart);
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(autostart::Read(path), autostart::State::On);
    QFile entry(path);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The program runs inside the test process, so the command to expect names the test's own
    // executable.
    EXPECT_TRUE(text.contains(QCoreApplication::applicationFilePath() + QStringLiteral(" --hidden")))
        << text.toStdString();
    entry.close();
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(TrayMenuAppTest, AnEntryWrittenBySomeoneElseIsLeftAndTheUserIsTold) {
    const QString path = xdg.filePath(QStringLiteral("autostart/korvex.desktop"));
    ASSERT_TRUE(QDir().mkpath(xdg.filePath(QStringLiteral("autostart"))));
    const QByteArray foreign = "[Desktop Entry]\nType=Application\nExec=/opt/other/korvex\n";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(foreign);
    file.close();
    StartIn(QStringLiteral("en"), QStringLiteral("EN"));
    QAction* item = Item(kTrayTextAutostart);
    ASSERT_NE(item, nullptr);
    // The file exists, yet the item is unchecked: an entry that starts another program does not
    // count as this one's.
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    // Qt flips a checkable action when it is triggered, so the refusal has to take the check off
    // again.
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(app->Notices().LastMessage().contains(path)) << app->Notices().LastMessage().toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), foreign);
}

// --hidden: no window when the mouse answers, the window from the tray, and the loss of the last
// mouse leaves the program waiting in the tray. Without it the mouse's answer shows the window and
// its loss ends the program.
struct HiddenStartCase {
    bool hidden;
    bool shownOnLink;
    int quitsOnLoss;
};

// Each case runs with a fixture of its own, so folders, program and the quit count start anew.
class TrayMenuHiddenStart : public TrayMenuAppTest, public ::testing::WithParamInterface<HiddenStartCase> {};

TEST_P(TrayMenuHiddenStart, TheWindowWaitsForTheUser) {
    const HiddenStartCase& c = GetParam();
    // Has to come before StartIn, which hands the options to the KorvexApp constructor.
    options.hidden = c.hidden;
    StartIn(QStringLiteral("en"), QStringLiteral("EN"), {ConnectionKind::Wired});
    ASSERT_TRUE(app->WaitForLink(3000));
    // The condition is never true, so events run for the whole limit. That gives a window time to
    // appear before the next line checks whether it did.
    RunEventsUntil([] { return false; }, 100);
    EXPECT_EQ(OnScreen(app->Window()), c.shownOnLink);
    // After a plain start the window is already on the screen, and the click must leave it there;
    // after a hidden start it has to bring it up.
    app->Tray()->Activate(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(RunEventsUntil([&] { return OnScreen(app->Window()); }));
    app->Simulator()->Disconnect(ConnectionKind::Wired);
    // Ends at the first quit request. With a hidden start none is expected, so the whole limit
    // passes before the count is compared with 0.
    RunEventsUntil([&] { return quits > 0; }, 1000);
    EXPECT_EQ(quits, c.quitsOnLoss);
    // Only the hidden start goes on after the loss. The window opened from the tray must be off
    // the screen again by now.
    if (c.hidden) {
        // The next mouse is taken up again, still without showing the window by itself.
        EXPECT_FALSE(OnScreen(app->Window()));
        app->Simulator()->Connect(ConnectionKind::Wired);
        EXPECT_TRUE(app->WaitForLink(3000));
        RunEventsUntil([] { return false; }, 100);
        EXPECT_FALSE(OnScreen(app->Window()));
        // Another start asks for the window.
        app->RestoreRequest();
        EXPECT_TRUE(RunEventsUntil([&] { return OnScreen(app->Window()); }));
    }
}

// The plain start expects the window at the link and one quit request at the loss; the hidden
// start expects neither.
INSTANTIATE_TEST_SUITE_P(Starts, TrayMenuHiddenStart,
                         ::testing::Values(HiddenStartCase{false, true, 1}, HiddenStartCase{true, false, 0}));

} // namespace

namespace {

// Program.ini is written by the save worker: a file that cannot be written is said so once the worker
// is done, and never stored as if it had been.
TEST_F(TrayMenuAppTest, AProgramIniThatCannotBeWrittenIsSaidAndLeftAsItWas) {
    StartIn(QStringLiteral("en"), QStringLiteral("EN"));
    const QString path = app->State().folder.ConfigFile(QString::fromLatin1(ProgramSettings::kFileName));
    ProgramSettings before;
    ASSERT_TRUE(before.Save(path));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    QAction* item = Item(kTrayTextShowAll);
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(StoredSettings().IntValue(ProgramSettings::kShowHiddenSections), 0);
    EXPECT_TRUE(app->Notices().LastMessage().contains(QDir::toNativeSeparators(path)))
        << app->Notices().LastMessage().toStdString();
}

} // namespace
