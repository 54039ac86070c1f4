/*
 * Checks the main window from outside: the tests send it clicks and messages or change the
 * settings, then read what its controls, sections and callbacks show. The shared fixture holds the
 * application state in a temporary folder and a window built on that state; controls come into
 * being in EnsureControlsCreated, so sections are added before that call. Layout and message
 * routing are tested with recording sections, while the button, power and status areas take part
 * as real objects. A changed setting reaches the controls through RefreshAll. A derived fixture
 * adds a folder of pictures and looks at rendered pixels.
 */
#include "app/app_state.h"
#include "pages/button_list_area.h"
#include "pages/empty_section.h"
#include "pages/main_window.h"
#include "pages/power_area.h"
#include "pages/status_area.h"
#include "pages/window_hosts.h"
#include "pages/write_progress_dlg.h"
#include "settings/gui/language_font.h"
#include "settings/language.h"
#include "settings/text_file.h"
#include "tests/doubles/manual_timer.h"
#include "tests/doubles/recording_scheduler.h"
#include "tests/doubles/recording_section_host.h"
#include "ui/battery.h"
#include "ui/check_button.h"
#include "ui/combo_button.h"
#include "ui/section.h"
#include "ui/sector_controls.h"
#include "ui/static_controls.h"
#include "ui/ui_globals.h"
#include "ui/ui_metrics.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A section with one control in its layer that records what the window asks of it.
class RecordingSection final : public Section {
public:
    RecordingSection(int layer, unsigned controlId) : m_layer(layer), m_controlId(controlId) {}

    int Layer() const override { return m_layer; }
    // The control sits in this section's layer, so its IsShown() tells a test whether the window
    // has opened or closed that layer.
    void CreateControls(CDlgBase& dialog) override {
        control = dialog.Create<CStaticText>(m_layer, m_controlId, ScaledRect(0, 0, 10, 10), QString(),
                                             kTextGrey, DT_LEFT);
    }
    // The handler captures this, so the section has to live as long as the window can still
    // deliver messages; the fixture gives the window ownership of it.
    void MapMessages(CDlgBase& dialog) override {
        dialog.MapMessage(m_controlId, [this](uintptr_t, intptr_t) -> intptr_t {
            ++notified;
            return 0;
        });
    }
    void Refresh() override { ++refreshed; }
    void Place(int x, int y) override { placedAt = QPoint(x, y); }

    CStaticText* control = nullptr;
    int refreshed = 0;
    int notified = 0;
    // (-1, -1) means Place was never called, which is how a test recognises a section whose header
    // is hidden.
    QPoint placedAt{-1, -1};

private:
    int m_layer;
    unsigned m_controlId;
};

// Member order matters here. The state is built from the path of dir and the window from the
// state, and destruction runs the other way round, so the window goes before the state it shows
// and the folder goes last.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetUiScale(1);
        state.settings.config = AppConfig::Defaults(state.folder);
        // The five profiles get defaults for sensor 0x3311, which has no lift-off setting. Tests
        // that need that header switch the capability on themselves.
        for (int i = 0; i < 5; ++i)
            SetDefaults(state.settings.profiles[size_t(i)], i, state.texts, 0x3311);
        for (const SectionInfo& info : kSections)
            state.texts.SetText(info.textNumber, QString::fromLatin1(info.name));
    }

    // Adds a recording section for every right-column section, then creates the controls.
    void Build(bool showAll = false) {
        // The configuration is set before the controls exist, so the first layout already knows
        // whether the normally hidden headers are wanted.
        WindowConfig config;
        config.showAllSections = showAll;
        window.SetConfig(config);
        for (const SectionInfo& info : kSections) {
            // The control id is 9000 plus the layer, so the section in layer 4 answers to 9004. A
            // test can therefore address a section by its layer number alone.
            auto section = std::make_unique<RecordingSection>(info.layer, 9000 + unsigned(info.layer));
            // The raw pointer is taken before the move, because the unique_ptr is empty
            // afterwards. The window owns the section and the array just observes it, indexed by
            // layer.
            sections[info.layer] = section.get();
            window.AddSection(std::move(section), info.id);
        }
        window.EnsureControlsCreated();
    }

    QTemporaryDir dir;
    AppState state{DataFolder::At(dir.path())};
    CKorvexDlg window{state, {}, {}};
    RecordingScheduler scheduler;
    RecordingSectionHost host;
    std::array<RecordingSection*, 10> sections{};
};

// DPI is open from the start, so the first click makes two open sections and the second asks for a
// third. The window makes room by closing Pointer, the section clicked before, and not DPI. Both
// the section state and the visibility of the layers are checked, since the two have to agree.
TEST_F(MainWindowTest, HeaderClickOpensItsLayerAndTheRoomRuleClosesThePointerSection) {
    Build();
    window.ClickHeader(SectionId::Pointer); // DPI and pointer open
    ASSERT_TRUE(window.Sections().IsOpen(SectionId::Pointer));
    EXPECT_TRUE(sections[3]->control->IsShown());

    window.ClickHeader(SectionId::PollingRate);
    EXPECT_TRUE(window.Sections().IsOpen(SectionId::Dpi));
    EXPECT_TRUE(window.Sections().IsOpen(SectionId::PollingRate));
    EXPECT_FALSE(window.Sections().IsOpen(SectionId::Pointer));
    EXPECT_TRUE(sections[1]->control->IsShown());  // DPI
    EXPECT_TRUE(sections[4]->control->IsShown());  // polling rate
    EXPECT_FALSE(sections[3]->control->IsShown()); // pointer
    // Each click refreshed every section once.
    EXPECT_EQ(sections[8]->refreshed, 2);
}

// The y value is a sum: the first header's top at 37, plus 30 for that header, plus 196 for the
// open DPI content, which gives 263. Closing DPI takes the 196 away and leaves 67, so both the
// polling section and its header have to move there.
TEST_F(MainWindowTest, SectionsArePlacedUnderTheirHeadersAndTheHiddenOnesAreNot) {
    Build();
    EXPECT_EQ(sections[4]->placedAt, QPoint(kHeaderX, 37 + 30 + 196)); // polling under open DPI
    EXPECT_EQ(sections[2]->placedAt, QPoint(-1, -1));                  // lighting: header hidden
    EXPECT_FALSE(window.HeaderRect(SectionId::Lighting).has_value());
    window.ClickHeader(SectionId::Dpi); // closes DPI: everything moves up
    EXPECT_EQ(sections[4]->placedAt, QPoint(kHeaderX, 67));
    EXPECT_EQ(window.HeaderRect(SectionId::PollingRate)->top, 67);
}

// The header takes 30 pixels in the column, so Pointer moves down by that much when the sensor
// gains the setting. Taking the capability away while the section is open also has to close it, or
// its controls would stay on screen without a header.
TEST_F(MainWindowTest, LiftOffHeaderFollowsTheSensorAndPointerMovesUp) {
    Build();
    EXPECT_FALSE(window.HeaderRect(SectionId::LiftOff).has_value()); // no capability known yet
    const int pointerWithout = window.HeaderRect(SectionId::Pointer)->top;
    window.SetLiftOffCapable(true);
    ASSERT_TRUE(window.HeaderRect(SectionId::LiftOff).has_value());
    EXPECT_EQ(window.HeaderRect(SectionId::Pointer)->top, pointerWithout + 30);
    window.ClickHeader(SectionId::LiftOff);
    window.SetLiftOffCapable(false);
    EXPECT_FALSE(window.Sections().IsOpen(SectionId::LiftOff));
    EXPECT_FALSE(sections[5]->control->IsShown());
}

// Showing every section shows the hidden headers, never a lift-off header for a sensor without the
// setting (0x3311), and the header still follows the sensor either way.
TEST_F(MainWindowTest, LiftOffHeaderFollowsTheSensorWithEverySectionShown) {
    Build(true);
    EXPECT_FALSE(window.HeaderRect(SectionId::LiftOff).has_value()) << "no capability known yet";
    window.SetLiftOffCapable(false);
    EXPECT_FALSE(window.HeaderRect(SectionId::LiftOff).has_value());
    window.SetLiftOffCapable(true);
    EXPECT_TRUE(window.HeaderRect(SectionId::LiftOff).has_value());
    window.SetShowAllSections(false);
    EXPECT_TRUE(window.HeaderRect(SectionId::LiftOff).has_value());
    // The capability goes away first and the wish to show everything comes second. This order
    // checks that showing every section does not bring back a header the sensor has ruled out,
    // while Lighting does appear.
    window.SetLiftOffCapable(false);
    window.SetShowAllSections(true);
    EXPECT_FALSE(window.HeaderRect(SectionId::LiftOff).has_value());
    EXPECT_TRUE(window.HeaderRect(SectionId::Lighting).has_value());
}

TEST_F(MainWindowTest, EverySectionShownPlacesTheSeedsHiddenHeaders) {
    Build(true);
    for (SectionId id : {SectionId::Lighting, SectionId::Debounce, SectionId::Pairing, SectionId::Updates})
        EXPECT_TRUE(window.HeaderRect(id).has_value()) << unsigned(id);
    window.ClickHeader(SectionId::Updates);
    EXPECT_TRUE(window.Sections().IsOpen(SectionId::Updates));
    EXPECT_TRUE(sections[9]->control->IsShown());
}

// The message carries 9004, the id of the control in layer 4. The other eight counters have to
// stay at zero, which shows that messages are routed by control id and not passed to every
// section.
TEST_F(MainWindowTest, ANotificationReachesTheSectionThatOwnsTheControlOnly) {
    Build();
    window.SendMessage(9000 + 4, 0, CtrlEvent_Clicked);
    EXPECT_EQ(sections[4]->notified, 1);
    for (int layer : {1, 2, 3, 5, 6, 7, 8, 9})
        EXPECT_EQ(sections[size_t(layer)]->notified, 0) << layer;
}

TEST_F(MainWindowTest, RefreshSetsTheProfileTabFromTheSettingsAndRefreshesEverySection) {
    Build();
    // The tab index is read from the stored configuration. The expected count of one refresh per
    // section also shows that creating the controls does not refresh them.
    state.settings.config.SetCurrentProfile(3);
    window.RefreshAll();
    EXPECT_EQ(g_profileTabIndex, 3);
    for (int layer = 1; layer <= 9; ++layer)
        EXPECT_EQ(sections[size_t(layer)]->refreshed, 1) << layer;
}

TEST_F(MainWindowTest, CloseMinimiseRestoreAndLinksRunTheirActions) {
    std::vector<QString> calls;
    // The actions are filled in by position: quit, hide, restore, factory reset, open link, apply.
    // Each one logs a word or its URL, so the final list checks the order of the calls as well as
    // their number.
    window.SetActions({[&] { calls.push_back("quit"); }, [&] { calls.push_back("hide"); },
                       [&] { calls.push_back("restore"); }, [&] { calls.push_back("reset"); },
                       [&](const QString& url) { calls.push_back(url); }, [&] { calls.push_back("apply"); }});
    WindowConfig config;
    config.productPageUrl = QStringLiteral("https://example.org/p");
    window.SetConfig(config);
    window.EnsureControlsCreated();
    window.SendMessage(CKorvexDlg::kCloseId, 0, CtrlEvent_Clicked);
    window.SendMessage(CKorvexDlg::kMinimiseId, 0, CtrlEvent_Clicked);
    window.SendMessage(CKorvexDlg::kMinimiseAltId, 0, CtrlEvent_Clicked);
    window.SendMessage(CKorvexDlg::kRestoreMessage);
    window.SendMessage(CKorvexDlg::kFactoryResetId, 0, CtrlEvent_Pressed); // only clicks act
    window.SendMessage(CKorvexDlg::kFactoryResetId, 0, CtrlEvent_Clicked);
    window.SendMessage(CKorvexDlg::kProductLinkId, 0, CtrlEvent_Clicked);
    window.SendMessage(CKorvexDlg::kApplyId, 0, CtrlEvent_Clicked);
    // One message runs two actions, and the order counts: apply comes before hide. Together with
    // the pressed event that logs nothing, the nine messages give nine entries.
    window.SendMessage(CKorvexDlg::kApplyAndHideMessage, 0, CtrlEvent_Clicked);
    EXPECT_EQ(calls, (std::vector<QString>{"quit", "hide", "hide", "restore", "reset",
                                           "https://example.org/p", "apply", "apply", "hide"}));
    const CControlBase* apply = window.FindControl(CKorvexDlg::kApplyId);
    ASSERT_NE(apply, nullptr);
    EXPECT_FALSE(apply->IsVisible()) << "every change writes itself; the apply button stays hidden";
}

// Uses the real left-column areas. They are added without a section id because no header opens or
// closes them.
TEST_F(MainWindowTest, LeftColumnAreasShowTheCurrentProfile) {
    auto buttons = std::make_unique<ButtonListArea>(state.settings, state.texts);
    ButtonListArea* list = buttons.get();
    auto power = std::make_unique<PowerArea>(state.settings, state.texts, scheduler, host);
    window.AddSection(std::move(buttons));
    window.AddSection(std::move(power));
    window.EnsureControlsCreated();

    // Profile 1 is changed before it becomes the current one, and nothing is expected to show
    // until RefreshAll. Button 0 keeps its own name, so the test also sees that the new name went
    // to a single combo.
    ProfileRecord& profile = state.settings.profiles[1];
    profile.Button(2)->name = QStringLiteral("Burst");
    profile.SetOptionInt(kOptPowerDownTime, 4);
    profile.SetOptionInt(kOptMotionWakeup, 1);
    state.settings.currentProfile = 1;
    window.RefreshAll();

    EXPECT_EQ(list->Combo(2)->SelectedText(), QStringLiteral("Burst"));
    EXPECT_EQ(list->Combo(0)->SelectedText(), profile.Button(0)->name);
    EXPECT_FALSE(list->Combo(6)->IsVisible()); // buttons 7 to 9 are not offered
    auto* gauge = window.FindControlAs<CPowerManageButton>(PowerArea::kGaugeId);
    ASSERT_NE(gauge, nullptr);
    // The gauge holds the stored sector number 4, while the caption below has to contain a 6. The
    // stored number is therefore a position on the gauge and not the time shown to the user.
    EXPECT_EQ(gauge->Value(), 4);
    auto* caption = window.FindControlAs<CStaticText>(PowerArea::kCaptionId);
    EXPECT_TRUE(caption->DisplayText().contains(QStringLiteral("6"))) << caption->DisplayText().toStdString();
    auto* wakeup = window.FindControlAs<CCheckButton>(PowerArea::kMotionWakeupId);
    EXPECT_TRUE(wakeup->IsChecked());
    EXPECT_FALSE(window.FindControlAs<CCheckButton>(PowerArea::kMoveLightingId)->IsChecked());
}

// The connection icons exclude one another: with a receiver just 3410 is visible, and without a
// link it goes too. The body pictures work the same way, with colour 1 showing 3391 and hiding
// 3390.
TEST_F(MainWindowTest, StatusAreaShowsOneConnectionIconAndTheBodyOfTheStoredColour) {
    window.AddSection(std::make_unique<StatusArea>(state.settings, state.status, state.texts));
    window.EnsureControlsCreated();

    state.status.link = ConnectionKind::Receiver;
    window.RefreshAll();
    EXPECT_FALSE(window.FindControl(3409)->IsVisible());
    EXPECT_TRUE(window.FindControl(3410)->IsVisible());
    EXPECT_FALSE(window.FindControl(3408)->IsVisible());
    state.status.link = std::nullopt;
    window.RefreshAll();
    EXPECT_FALSE(window.FindControl(3410)->IsVisible());

    state.settings.mouseColor = 1;
    window.RefreshAll();
    EXPECT_TRUE(window.FindControl(3391)->IsVisible());
    EXPECT_FALSE(window.FindControl(3390)->IsVisible());

    state.status.m_batteryLevel = 40;
    state.status.m_batteryPhase = 25;
    window.RefreshAll();
    EXPECT_EQ(window.FindControlAs<CStaticText>(3405)->DisplayText(), QStringLiteral("40%"));
    EXPECT_TRUE(window.FindControl(3405)->IsVisible());
}

// The battery picture, its percentage and the legend stay inside the battery panel (36..266), and the
// legend's lines fit their width in the shipped languages.
TEST_F(MainWindowTest, TheBatteryLegendFitsItsPanel) {
    const QStringList legends[] = {{"Battery full", "Battery medium", "Battery low"},
                                   {"Заряд высокий", "Заряд средний", "Заряд низкий"}};
    for (const QStringList& legend : legends) {
        SCOPED_TRACE(legend[1].toStdString());
        for (int line = 0; line < 3; ++line)
            state.texts.SetText(120 + line, legend[line]);
        // A new dialog is built for each language, after its texts are in place, so that the
        // controls are created with the words that will be measured.
        CKorvexDlg dialog{state, {}, {}};
        dialog.AddSection(std::make_unique<StatusArea>(state.settings, state.status, state.texts));
        dialog.EnsureControlsCreated();
        int lines = 0;
        for (const auto& control : dialog.Layer(0)) {
            const unsigned id = control->ID();
            // Keeps the parts of the battery panel and passes over the rest of layer 0. The
            // picture is recognised by its type, the others by their ids.
            if (id != 3401 && id != 3402 && id != 3405 && !dynamic_cast<const CBattery*>(control.get()))
                continue;
            const CRect rect = control->GetRect();
            EXPECT_GE(rect.left, Scaled(36)) << id;
            EXPECT_LE(rect.right, Scaled(266)) << id;
            // The three legend lines share the id 3402, so a search by id could not tell them
            // apart. That is why the loop walks the layer and counts them.
            if (const auto* text = dynamic_cast<const CStaticText*>(control.get()); text && id == 3402) {
                ++lines;
                EXPECT_LE(QFontMetrics(text->Font()).horizontalAdvance(text->DisplayText()), rect.Width())
                    << text->DisplayText().toStdString();
            }
        }
        // Guards against a pass without any measurement: if the ids changed, the loop would skip
        // every line and the width checks would never run.
        EXPECT_EQ(lines, 3);
    }
}

// The receiver's link text fits its place in every shipped language, in the language's own font, at
// both scales.
TEST_F(MainWindowTest, TheReceiverLinkTextFitsInEveryShippedLanguage) {
    for (const char* file : {"Lan_En.txt", "Lan_Ru.txt", "Lan.txt"}) {
        // The language files are read from the application's Qt resources, so this measures the
        // texts that ship and not words made up for the test.
        std::optional<TextFileReader> reader =
            TextFileReader::Open(QStringLiteral(":/lang/") + QLatin1String(file));
        ASSERT_TRUE(reader) << file;
        ASSERT_TRUE(ReadLanguageFile(*reader, state.texts)) << file;
        for (float scale : {1.0f, 2.0f}) {
            SCOPED_TRACE(std::string(file) + " at scale " + std::to_string(scale));
            // Scale and font are set before the dialog is created, because both the control's
            // rectangle and its font have to belong to the same scale for the comparison to mean
            // anything.
            SetUiScale(scale);
            ApplyLanguageFont(FontForLanguage(state.texts, scale));
            CKorvexDlg dialog{state, {}, {}};
            dialog.AddSection(std::make_unique<StatusArea>(state.settings, state.status, state.texts));
            dialog.EnsureControlsCreated();
            const auto* text = dynamic_cast<const CStaticText*>(dialog.FindControl(3024));
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(text->DisplayText().isEmpty());
            EXPECT_LE(QFontMetrics(text->Font()).horizontalAdvance(text->DisplayText()),
                      text->GetRect().Width())
                << text->DisplayText().toStdString();
        }
    }
    // The scale outlives the test, so it is put back to 1. SetUp sets it as well, which covers a
    // test that left early on a failed assertion.
    SetUiScale(1);
}

// Escape and Return would normally close a dialog, so the window has to be still visible after
// them. Only then is the sequence K, O, R, V, X typed twice.
TEST_F(MainWindowTest, EnterAndEscapeAreSwallowedAndTheAccessSequenceOpensTheSupportNotice) {
    WindowConfig config;
    config.supportText = QStringLiteral("call us");
    window.SetConfig(config);
    window.EnsureControlsCreated();
    window.show();
    // The native window used below exists once the window is shown, and waiting for the exposure
    // makes sure it is ready to receive keys.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    bool noticeSeen = false;
    // The notice is modal: a timer of its event loop looks at it and closes it.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (g_openDialogs[0]) {
            noticeSeen = true;
            CloseOpenDialogs();
        }
    });
    // The timer has to run before the keys are sent. The modal notice blocks inside the last key
    // press, and without the timer nothing would close it and the test would hang.
    watcher.start(5);
    // Keys reach the window's pre-translation through its native window, as real key presses do.
    QWindow* native = window.windowHandle();
    QTest::keyClick(native, Qt::Key_Escape);
    QTest::keyClick(native, Qt::Key_Return);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(noticeSeen);
    for (Qt::Key key : {Qt::Key_K, Qt::Key_O, Qt::Key_R, Qt::Key_V, Qt::Key_X, Qt::Key_K, Qt::Key_O,
                        Qt::Key_R, Qt::Key_V, Qt::Key_X})
        QTest::keyClick(native, key);
    EXPECT_TRUE(noticeSeen);
    window.hide();
}

} // namespace

namespace {

TEST_F(MainWindowTest, HidingWithoutANotificationAreaMinimisesInsteadSoTheWindowStaysReachable) {
    window.EnsureControlsCreated();
    bool tray = false;
    // The host asks the lambda again on each hide, so changing tray below takes effect without
    // building a new host.
    WindowPresenceHost presence(window, [&] { return tray; }, {});
    presence.ShowWindowNormal();
    presence.HideWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());
    // The user restores it by hand: the next tick of the hiding timer leaves it alone.
    window.showNormal();
    // The first hide has already minimised the window once. Were this call to minimise it again, a
    // user without a notification area could never keep the window open.
    presence.HideWindow();
    EXPECT_FALSE(window.isMinimized());

    tray = true;
    presence.HideWindow();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, ALongWriteShowsItsProgressWithoutTakingTheFocus) {
    window.EnsureControlsCreated();
    window.show();
    state.texts.SetText(146, QStringLiteral("Writing the settings to the mouse..."));
    ManualTimer timer;
    NoticesHost notices(window, state, timer);
    // The first argument is the number of the text to show and 9 is the batch to follow. The
    // dialog does not exist until the timer has fired once, so short writes do not make it flash
    // up.
    notices.ShowProgress(146, 9);
    EXPECT_EQ(notices.ProgressDialog(), nullptr) << "nothing before the show delay";
    ASSERT_TRUE(timer.Fire());
    CProgressBarDlg* dialog = notices.ProgressDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_ShowWithoutActivating));
    const auto* title = dialog->FindControlAs<CStaticText>(CProgressBarDlg::kTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->DisplayText(), QStringLiteral("Writing the settings to the mouse..."));

    // The batch number matches the 9 given to ShowProgress, and position 1 of 2 gives 50 percent.
    // The finished batch then gives 100.
    TransactionOutcome outcome;
    outcome.batch = 9;
    outcome.position = 1;
    outcome.batchSize = 2;
    notices.WriteListener().OnTransaction(outcome);
    EXPECT_EQ(dialog->Percent(), 50);
    notices.WriteListener().OnBatchDone({9, 2, 2});
    EXPECT_EQ(dialog->Percent(), 100);
    // The finished dialog stays until the timer fires again, so the user can see the full bar.
    // After this call the dialog pointer may no longer be used.
    ASSERT_TRUE(timer.Fire());
    EXPECT_EQ(notices.ProgressDialog(), nullptr);
    window.hide();
}

} // namespace

namespace {

// The number pictures come from a skins folder of the test's own.
class HighlightTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(skins.isValid());
        // The module folder is a global that other tests share, so its value is kept here and put
        // back in TearDown.
        savedModuleDir = g_moduleDir;
        g_moduleDir = skins.path() + QLatin1Char('/');
        // Pictures are written for 1 and 7 alone, in plain red, which makes them easy to find in
        // the rendered window. The controls are created after that, when the folder is complete.
        for (int n : {1, 7}) {
            QImage number(20, 20, QImage::Format_ARGB32);
            number.fill(Qt::red);
            const QString path = skins.path() + QStringLiteral("/skins/mouse/number%1.png").arg(n);
            QDir().mkpath(QFileInfo(path).absolutePath());
            ASSERT_TRUE(number.save(path));
        }
        window.EnsureControlsCreated();
    }
    void TearDown() override { g_moduleDir = savedModuleDir; }

    // Samples 5 pixels right of and below the given design point, well inside the 20 by 20
    // picture. At scale 1 the point (525, 231) is read at (530, 236).
    QRgb PixelAt(QPoint design) {
        const QImage picture = window.Render();
        return picture.pixel(Scaled(design.x()) + 5, Scaled(design.y()) + 5);
    }

    QTemporaryDir skins;
    QString savedModuleDir;
};

TEST_F(HighlightTest, TheOpenMenusButtonNumberIsDrawnAtItsPointAndSixHasNone) {
    const QPoint one(525, 231);
    const QPoint seven(616, 346);
    // The spot must not be red beforehand, or the later comparison would prove nothing.
    EXPECT_NE(PixelAt(one), qRgb(255, 0, 0));
    window.SetHighlightedButton(1);
    EXPECT_EQ(PixelAt(one), qRgb(255, 0, 0));
    EXPECT_NE(PixelAt(seven), qRgb(255, 0, 0));
    window.SetHighlightedButton(7);
    EXPECT_EQ(PixelAt(seven), qRgb(255, 0, 0));
    EXPECT_NE(PixelAt(one), qRgb(255, 0, 0));
    // There is no picture of six: nothing is drawn.
    window.SetHighlightedButton(6);
    // Checking both points shows that choosing six also removes the picture of seven that was
    // there before.
    EXPECT_NE(PixelAt(one), qRgb(255, 0, 0));
    EXPECT_NE(PixelAt(seven), qRgb(255, 0, 0));
}

} // namespace
