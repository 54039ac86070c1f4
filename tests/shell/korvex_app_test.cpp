#include "app/app_state.h"
#include "app/device_stack.h"
#include "app/osd_texts.h"
#include "app/section_layout.h"
#include "device/write/device_writer.h"
#include "pages/main_window.h"
#include "pages/on_screen_display.h"
#include "pages/tray_icon.h"
#include "pages/window_hosts.h"
#include "settings/gui/profile_panel.h"
#include "shell/korvex_app.h"

#include "sim/sim_hid_backend.h"
#include "tests/doubles/fake_proc_tree.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/program_fixture.h"
#include "tests/support/run_events.h"
#include "ui/sector_controls.h"
#include "ui/ui_metrics.h"
#include <QDir>
#include <QFile>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>

#include <unistd.h>

namespace {

class KorvexAppTest : public ::testing::Test, protected ProgramFixture {
protected:
    // With no kinds: a simulated mouse that is not connected.
    void Start(std::vector<ConnectionKind> kinds) { ASSERT_TRUE(StartProgram(std::move(kinds))); }
};

TEST_F(KorvexAppTest, TheMousesOwnDpiPressChangesTheModelAndNothingIsSentBack) {
    // A simulated mouse that is not connected yet: the test connects it, so the first scan finds it.
    Start({ConnectionKind::Wired});
    ASSERT_TRUE(app->WaitForLink(3000));
    SimHidBackend& sim = *app->Simulator();
    std::atomic<int> sets{0};
    sim.SetTraceSink([&sets](const std::string&) { ++sets; });
    // The mouse holds the profile's DPI levels once they were sent (a fresh simulated mouse has none
    // enabled, so its button would not move): the user changes a level, which sends them all.
    ProfileRecord& profile = CurrentProfileOf(app->State());
    profile.SetDpiStepX(1, uint16_t(profile.DpiStepX(1) + 1));
    app->Device().Writer().MarkDirty(WriteGroup::Performance);
    app->Device().Writer().WritePass();
    ASSERT_TRUE(RunEventsUntil(
        [&] { return sets.load() > 0 && !app->Device().Writer().Dirty().Unsent(WriteGroup::Performance); }));
    RunEventsUntil([] { return false; }, 100);
    sets = 0;

    const int before = CurrentProfileOf(app->State()).CurrentDpiLevel();
    // The first press reaches the level the program takes as the last one reported: no change yet.
    sim.PressDpiButton();
    sim.PressDpiButton();
    ASSERT_TRUE(RunEventsUntil([&] { return CurrentProfileOf(app->State()).CurrentDpiLevel() != before; }));
    // Let a write pass run if anything (wrongly) scheduled one.
    RunEventsUntil([] { return false; }, 200);
    EXPECT_EQ(sets.load(), 0);
    // The on-screen display shows the level the mouse reported.
    ASSERT_NE(app->Osd(), nullptr);
    EXPECT_TRUE(app->Osd()->Shown());
    const ProfileRecord& now = CurrentProfileOf(app->State());
    EXPECT_EQ(app->Osd()->Texts().level, QStringLiteral("DPI-%1").arg(now.CurrentDpiLevel() + 1));
    sim.SetTraceSink({});
}

// The first start installs the language files while starting: the notice is made from them, not from
// the empty texts before them.
TEST_F(KorvexAppTest, TheSupportNoticeOfAFirstStartNamesTheSettingsFolder) {
    Start({ConnectionKind::Wired});
    EXPECT_TRUE(app->Window().SupportText().contains(QDir::toNativeSeparators(dir.path())))
        << app->Window().SupportText().toStdString();
    EXPECT_TRUE(app->Window().SupportText().contains(QStringLiteral("korvexctl doctor")));
}

TEST_F(KorvexAppTest, TheTrayOpensTheWindowAndItsExitEndsTheProgram) {
    Start({});
    ASSERT_NE(app->Tray(), nullptr);
    EXPECT_FALSE(app->Window().isVisible());
    app->Tray()->Activate(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(app->Window().isVisible());
    app->Tray()->onExit();
    EXPECT_EQ(quits, 1);
    app->Window().hide();
}

TEST_F(KorvexAppTest, ASaveThatFailsIsToldAndNotTakenForDone) {
    Start({ConnectionKind::Wired});
    ASSERT_TRUE(app->WaitForLink(3000));
    // The config folder is gone and a file stands in its place: nothing can be written there (also
    // for root, whom permissions would not stop).
    const QString config = app->State().folder.ConfigFolder();
    ASSERT_TRUE(QDir(config).removeRecursively());
    QFile blocker(config.chopped(1));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CurrentProfileOf(app->State()).SetOptionInt(kOptPowerDownTime, 5);
    app->Device().Writer().MarkDirty(WriteGroup::Power);
    app->Device().Writer().WritePass(); // sent to the mouse: the save is due
    app->FlushSave();
    EXPECT_TRUE(app->Notices().LastMessage().contains(QStringLiteral("could not be saved")))
        << app->Notices().LastMessage().toStdString();
    EXPECT_TRUE(
        app->Notices().LastMessage().contains(QStringLiteral("config.ini not written (Not a directory)")))
        << app->Notices().LastMessage().toStdString();
    QFile::remove(config.chopped(1));
}

// A data folder the window cannot save in (full: no byte more may be written; another user's) does not
// stop it: it starts, shows the settings, says once why nothing is saved, and writes nothing.
TEST_F(KorvexAppTest, TheWindowStartsOnAFolderItCannotSaveInAndSaysWhyOnce) {
    const struct {
        const char* name;
        bool full;
        const char* why;
    } cases[] = {{"full", true, "File too large"}, {"another user's", false, "belongs to"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(QDir().mkpath(folder.filePath("config")));
        options.dataDir = folder.path();
        if (!c.full) {
            if (::geteuid() != 0) {
                if (qEnvironmentVariable("CI") == QLatin1String("true"))
                    ADD_FAILURE() << "a folder of another user needs root to make";
                continue;
            }
            ASSERT_EQ(::chown(qPrintable(folder.path()), 65534, 65534), 0);
        }
        {
            // A limit of 0 bytes: every write fails as on a full disk (SIGXFSZ ignored).
            std::optional<FileSizeLimit> limit;
            if (c.full)
                limit.emplace(0);
            ASSERT_TRUE(StartProgram({ConnectionKind::Wired}));
        }
        ASSERT_TRUE(app->WaitForLink(3000));
        const QString told = app->Notices().LastMessage();
        EXPECT_TRUE(told.contains(QStringLiteral("Changes cannot be saved in"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QLatin1String(c.why))) << told.toStdString();
        EXPECT_EQ(app->State().texts.Text(3).isEmpty(), false) << "the window has its texts";

        CurrentProfileOf(app->State()).SetOptionInt(kOptPowerDownTime, 5);
        app->Device().Writer().MarkDirty(WriteGroup::Power);
        app->Device().Writer().WritePass();
        app->FlushSave();
        EXPECT_EQ(app->Notices().LastMessage(), told) << "said once";
        EXPECT_EQ(QDir(folder.filePath("config")).entryList(QDir::Files), QStringList()) << "nothing written";
        app.reset();
    }
}

// config.ini stores the slot paths one per line: a data folder whose path holds a line break is
// refused at start, as korvexctl refuses it, before anything is written there.
TEST_F(KorvexAppTest, ADataFolderPathWithALineBreakIsRefused) {
    options.dataDir = dir.filePath("two\nlines");
    EXPECT_FALSE(StartProgram({ConnectionKind::Wired}));
    EXPECT_FALSE(QFileInfo::exists(options.dataDir));
}

TEST_F(KorvexAppTest, LosingTheLastMouseEndsTheProgram) {
    Start({ConnectionKind::Wired});
    ASSERT_TRUE(app->WaitForLink(3000));
    app->Simulator()->Disconnect(ConnectionKind::Wired);
    EXPECT_TRUE(RunEventsUntil([&] { return quits > 0; }));
}

TEST_F(KorvexAppTest, AskingForTheWindowWithoutAnyMouseShowsItAnyway) {
    Start({});
    RunEventsUntil([] { return false; }, 100);
    EXPECT_FALSE(app->State().windowActive);
    app->RestoreRequest();
    EXPECT_TRUE(app->State().windowActive);
    EXPECT_TRUE(app->Window().isVisible());
    app->Window().hide();
}

// --trace: every packet the window sends to the simulated mouse, one line each, from this run only.
TEST_F(KorvexAppTest, TheTraceFileHoldsEveryPacketSentToTheSimulatedMouse) {
    const QString path = dir.filePath(QStringLiteral("trace.txt"));
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("wired 00 from an earlier run\n");
    earlier.close();
    options.traceFile = path;
    Start({ConnectionKind::Wired});
    ASSERT_TRUE(app->WaitForLink(3000));
    // The user changes a DPI level: the levels are sent after the status request of the start.
    ProfileRecord& profile = CurrentProfileOf(app->State());
    profile.SetDpiStepX(1, uint16_t(profile.DpiStepX(1) + 1));
    app->Device().Writer().MarkDirty(WriteGroup::Performance);
    app->Device().Writer().WritePass();
    ASSERT_TRUE(
        RunEventsUntil([&] { return !app->Device().Writer().Dirty().Unsent(WriteGroup::Performance); }));
    app->Shutdown();

    const std::vector<std::string> sent = app->Simulator()->Trace();
    ASSERT_GT(sent.size(), 1u);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    std::vector<std::string> lines;
    for (const QByteArray& line : written.readAll().split('\n')) {
        // The lines of sets; the others ('@' first) tell of gets, reads and times.
        if (!line.isEmpty() && !line.startsWith('@'))
            lines.push_back(line.toStdString());
    }
    EXPECT_EQ(lines, sent);
}

TEST_F(KorvexAppTest, ATraceFileThatCannotBeWrittenStopsTheStart) {
    options.simulate = true;
    options.simKinds = {ConnectionKind::Wired};
    options.traceFile = dir.filePath(QStringLiteral("missing/trace.txt"));
    app = std::make_unique<KorvexApp>(options);
    const QString error = app->Start();
    EXPECT_TRUE(error.contains(options.traceFile)) << error.toStdString();
}

// A running program's switch is the selection the user makes in the profile list: the same packets
// reach the mouse (their sequence numbers and checksums aside), and the on-screen display and the tray
// tell about it.
TEST_F(KorvexAppTest, AProgramsSwitchSendsWhatAManualSelectionSends) {
    FakeProcTree tree;
    ASSERT_TRUE(tree.Valid());
    options.procRoot = tree.Root();
    Start({ConnectionKind::Wired});
    ASSERT_TRUE(app->WaitForLink(3000));
    AppState& state = app->State();
    ASSERT_EQ(state.settings.currentProfile, 0);
    ProfileRecord& game = state.settings.profiles[1];
    game.SetDpiStepX(0, uint16_t(game.DpiStepX(0) + 2));
    game.SetDpiStepX(1, uint16_t(game.DpiStepX(1) + 4));
    game.SetOptionText(kOptGameFile1, QStringLiteral("korvex-test-game"));

    std::mutex mutex;
    std::vector<std::string> lines;
    SimHidBackend& sim = *app->Simulator();
    sim.SetTraceSink([&](const std::string& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    });
    DeviceWriter& writer = app->Device().Writer();
    const auto settle = [&] {
        RunEventsUntil([&] {
            return !writer.Dirty().Unsent(WriteGroup::Buttons) &&
                   !writer.Dirty().Unsent(WriteGroup::Performance);
        });
        RunEventsUntil([] { return false; }, 150);
    };
    // The packets sent since the last call, without the sequence number and checksum bytes.
    const auto take = [&] {
        std::lock_guard lock(mutex);
        std::vector<std::string> masked;
        for (std::string line : lines) {
            const size_t hex = line.find(' ') + 1;
            line.replace(hex + 4, 2, "..");
            line.replace(hex + 8, 2, "..");
            masked.push_back(line);
        }
        lines.clear();
        return masked;
    };
    settle();
    take();

    ASSERT_TRUE(
        tree.Add({4242, "/home/u/bin/korvex-test-game", {"korvex-test-game"}, "korvex-test-gam", 900}));
    app->LookAtPrograms();
    EXPECT_EQ(state.settings.currentProfile, 1);
    settle();
    const std::vector<std::string> automatic = take();
    EXPECT_FALSE(automatic.empty());
    ASSERT_NE(app->Osd(), nullptr);
    EXPECT_TRUE(app->Osd()->Shown());
    EXPECT_EQ(app->Osd()->Texts(), BuildOsdTexts(game, state.dpiTable));
    ASSERT_NE(app->Tray(), nullptr);
    EXPECT_TRUE(app->Tray()->Icon().toolTip().contains(QStringLiteral("korvex-test-game")))
        << app->Tray()->Icon().toolTip().toStdString();

    // The program ends: the user's profile comes back.
    ASSERT_TRUE(tree.Remove(4242));
    app->LookAtPrograms();
    EXPECT_EQ(state.settings.currentProfile, 0);
    settle();
    EXPECT_FALSE(take().empty());

    app->Profiles().Select(1, true);
    settle();
    EXPECT_EQ(take(), automatic);
    sim.SetTraceSink({});
}

} // namespace

namespace {

// The pairing dialog's request reaches the receiver through the window's device layer.
TEST_F(KorvexAppTest, PairingRequestGoesToTheReceiver) {
    Start({ConnectionKind::Receiver});
    ASSERT_TRUE(app->WaitForLink(3000));
    SimHidBackend& sim = *app->Simulator();
    sim.SetLinked(false);
    app->Window().SendMessage(1174);
    ASSERT_TRUE(RunEventsUntil([&] { return sim.PairRequests() == 1 && app->State().linked; }));
    EXPECT_TRUE(app->Notices().LastMessage().isEmpty());
}

TEST_F(KorvexAppTest, PairingWithoutReceiverIsTold) {
    Start({ConnectionKind::Wired});
    ASSERT_TRUE(app->WaitForLink(3000));
    app->Window().SendMessage(1174);
    ASSERT_TRUE(RunEventsUntil([&] { return !app->Notices().LastMessage().isEmpty(); }));
    EXPECT_TRUE(app->Notices().LastMessage().contains(QStringLiteral("No receiver")));
    EXPECT_EQ(app->Simulator()->PairRequests(), 0);
}

} // namespace

namespace {

// The one visible report-rate dial, 0 when none is.
unsigned ShownRateDial(const CKorvexDlg& window) {
    constexpr unsigned kDials[] = {CPollingRateButton::kId250, CPollingRateButton::kId1000,
                                   CPollingRateButton::kId2000, CPollingRateButton::kId4000,
                                   CPollingRateButton::kId8000};
    unsigned shown = 0;
    for (unsigned id : kDials)
        if (const CControlBase* dial = window.FindControl(id); dial && dial->IsVisible())
            shown = shown ? ~0u : id;
    return shown;
}

struct RateCase {
    const char* name;
    ConnectionKind kind;
    unsigned dial;       // the dial the mouse's rate class on that connection offers
    bool headerDisabled; // the rate cannot be set on that connection
};

class RateCapabilityThroughTheSimulatedMouse : public KorvexAppTest,
                                               public ::testing::WithParamInterface<RateCase> {};

// The simulated mouse reports rate class 8 on the cable and the receiver and 0x30 (fixed) over
// Bluetooth LE in its input report 4; the window starts at "up to 1000 Hz" and must follow what the
// mouse reports.
TEST_P(RateCapabilityThroughTheSimulatedMouse, TheRateControlsFollowTheReportedClass) {
    const RateCase& c = GetParam();
    Start({c.kind});
    ASSERT_TRUE(app->WaitForLink(3000));
    CKorvexDlg& window = app->Window();
    ASSERT_EQ(ShownRateDial(window), CPollingRateButton::kId1000) << "no report 4 yet: the start value";

    // The mouse sends report 4 when its state changes; a battery step is such a change. Repeated until
    // the reader runs, which starts beside the link.
    SimHidBackend& sim = *app->Simulator();
    int polls = 0;
    uint8_t level = 90;
    EXPECT_TRUE(RunEventsUntil([&] {
        if (polls++ % 20 == 0)
            sim.SetBattery(level--, 0);
        return ShownRateDial(window) == c.dial;
    })) << "shown: "
        << ShownRateDial(window) << ", expected: " << c.dial;
    const CControlBase* header = window.FindControl(unsigned(SectionId::PollingRate));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->IsDisabled(), c.headerDisabled);
}

INSTANTIATE_TEST_SUITE_P(
    Connections, RateCapabilityThroughTheSimulatedMouse,
    ::testing::Values(RateCase{"Cable", ConnectionKind::Wired, CPollingRateButton::kId8000, false},
                      RateCase{"Receiver", ConnectionKind::Receiver, CPollingRateButton::kId8000, false},
                      RateCase{"BluetoothLe", ConnectionKind::Ble, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
