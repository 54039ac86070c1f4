/*
 * Checks how the monitor turns input reports and status replies into battery, link, rate class and
 * window state. Reports are passed directly to the monitor together with a stated set of present
 * connections, while status replies are prepared on the fake backend and read through an open
 * channel. Timers are fired by hand, so animation steps and delayed checks run without waiting.
 * The active and linked flags are shared with the monitor: tests set them to choose a starting
 * point and read them back as results. They start out false, and a valid status reply with the
 * link sets both.
 */
#include "device/discovery/device_monitor.h"

#include "device/transport/device_link.h"
#include "device/write/device_writer.h"
#include "device_stack_fixture.h"
#include "tests/doubles/fake_hid_backend.h"
#include "tests/doubles/state_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace {

using namespace devlayer_test;

// Builds a status report: the report id in byte 0, four signature characters in bytes 1 to 4
// without a terminator, the link in byte 5 and the two flags in bytes 8 and 9. The rest stays
// zero. The signature must have at least four characters, since exactly four are copied.
std::vector<uint8_t> StatusReply(const char* signature, uint8_t link, uint8_t flagA = 0, uint8_t flagB = 0) {
    std::vector<uint8_t> reply(kStatusReportSize, 0);
    reply[0] = REPORT_STATUS;
    std::copy(signature, signature + 4, reply.begin() + 1);
    reply[5] = link;
    reply[8] = flagA;
    reply[9] = flagB;
    return reply;
}

// The flags stand in the order wired, Ble, receiver.
constexpr KindPresence kReceiverOnly{false, false, true};
constexpr KindPresence kCableAndReceiver{true, false, true};

// The monitor in the device stack. The tests hand it reports and status replies themselves; nothing
// is scanned, so no reader runs.
class MonitorTest : public DeviceStackFixture<FakeHidBackend> {
protected:
    // All three kinds are plugged in, so a test can open any channel it needs. Plugging alone
    // opens none, which is why a test can still have no channel at all.
    MonitorTest() {
        settings.profiles[0].m_pollingRate.value = {3, 0, 0};
        for (ConnectionKind kind : {ConnectionKind::Wired, ConnectionKind::Ble, ConnectionKind::Receiver})
            backend.Plug(kind);
    }

    void Open(ConnectionKind kind) { OpenChannel(kind); }
    // The presence is given by the caller and not taken from the backend, so a test can claim that
    // only the receiver is there although all three kinds are plugged in. The call runs on the
    // test's own thread, so its effects can be checked at once.
    void Report(ConnectionKind kind, const InputReport& bytes, KindPresence present) {
        monitor.OnInputReport(kind, bytes, present);
    }

    FakeHidBackend& backend = peer;
    SettingsModel& settings = model.state.settings;
};

TEST_F(MonitorTest, BatteryAndChargeStateAreShownWithTheirRules) {
    struct Case {
        uint8_t battery, charge;
        int level, state;
        const char* text;
    };
    // A battery value of 150 is out of range and is shown as 0, not limited to 100. The charge
    // state 9 counts as 0, while the level of 55 sent with it is kept.
    const Case cases[] = {
        {80, 0, 80, 0, "80%"},   {40, 1, 40, 1, "40%"},
        {30, 2, 100, 2, "100%"}, // full shows 100 whatever byte 4
        {150, 0, 0, 0, "0%"},    {55, 9, 55, 0, "55%"},
    };
    // The battery picture is redrawn by a tick only while the window is active, so the flag has to
    // be set before the first case.
    active = true;
    monitor.SetWindowShown(true);
    monitor.StartBatteryDisplay();
    for (const Case& c : cases) {
        Report(ConnectionKind::Wired, StateReport([&](auto& r) {
                   r.battery = c.battery;
                   r.chargeState = c.charge;
               }),
               kCableAndReceiver);
        batteryTimer.Fire();
        ASSERT_FALSE(window.battery.empty());
        // The cast makes a failure print the value as a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(window.battery.back().level, c.level) << int(c.battery);
        EXPECT_EQ(window.battery.back().chargeState, c.state) << int(c.battery);
        EXPECT_EQ(window.battery.back().text, QString::fromLatin1(c.text));
    }
}

// Three things must hold together for the timer to run: a scan has started the battery display,
// the window is shown and the mouse is charging. The test first leaves out the scan and then takes
// away the other two in turn.
TEST_F(MonitorTest, ChargingAnimationTicksOnlyOnScreenWhileTheMouseCharges) {
    const auto charge = [&](uint8_t state) {
        Report(ConnectionKind::Wired, StateReport([state](auto& r) { r.chargeState = state; }),
               kCableAndReceiver);
    };
    monitor.SetWindowShown(true);
    charge(kChargeCharging);
    EXPECT_FALSE(batteryTimer.active) << "no scan has found a device yet";
    monitor.StartBatteryDisplay();
    ASSERT_TRUE(batteryTimer.active);
    EXPECT_EQ(batteryTimer.interval, std::chrono::milliseconds(1000));
    EXPECT_EQ(batteryTimer.repeat, Timer::Repeat::Every);

    // Each step, in order: what changes, and whether the animation then ticks.
    const struct {
        const char* step;
        std::function<void()> change;
        bool ticks;
    } steps[] = {
        {"hidden", [&] { monitor.SetWindowShown(false); }, false},
        {"shown again", [&] { monitor.SetWindowShown(true); }, true},
        {"charged full", [&] { charge(kChargeFull); }, false},
        {"charging again", [&] { charge(kChargeCharging); }, true},
        {"on battery", [&] { charge(0); }, false},
        {"charging, hidden", [&] { monitor.SetWindowShown(false), charge(kChargeCharging); }, false},
        {"a second scan while hidden", [&] { monitor.StartBatteryDisplay(); }, false},
    };
    // Each step starts from the state the one before it left, so their order matters: "charging
    // again" ticks only because the window was shown two steps earlier.
    for (const auto& s : steps) {
        s.change();
        EXPECT_EQ(batteryTimer.active, s.ticks) << s.step;
    }
}

TEST_F(MonitorTest, BatteryPhaseRunsThroughFourStepsOnlyWhileTheWindowIsActive) {
    monitor.SetWindowShown(true);
    Report(ConnectionKind::Wired, StateReport([](auto& r) { r.chargeState = kChargeCharging; }),
           kCableAndReceiver);
    monitor.StartBatteryDisplay();
    const size_t shownBefore = window.battery.size();
    // The timer must really fire here, or the unchanged number of pictures below would prove
    // nothing.
    ASSERT_TRUE(batteryTimer.Fire());
    EXPECT_EQ(window.battery.size(), shownBefore) << "an inactive window's animation stands still";
    active = true;
    std::vector<int> phases;
    // Six ticks go past the wrap: the phase rises by 25 up to 100, and the fifth tick is back at
    // 25, not at 0.
    for (int i = 0; i < 6; ++i) {
        batteryTimer.Fire();
        phases.push_back(window.battery.back().phase);
    }
    EXPECT_EQ(phases, (std::vector<int>{25, 50, 75, 100, 25, 50}));
}

TEST_F(MonitorTest, ValidStatusShowsTheWindowAndWrongSignatureIsIgnored) {
    Open(ConnectionKind::Wired);
    // Only the last signature character differs from the valid reply below. The link and both
    // flags are set, so using any part of the rejected reply would show up in the checks.
    backend.SetStatusReply(ConnectionKind::Wired, StatusReply("1011", 1, 7, 8));
    monitor.RequestStatus();
    EXPECT_FALSE(active);
    EXPECT_FALSE(linked);
    EXPECT_EQ(monitor.State().m_firmwareFlagA, 0);
    EXPECT_EQ(window.shows, 0);

    backend.SetStatusReply(ConnectionKind::Wired, StatusReply("1010", 1, 7, 8));
    monitor.RequestStatus();
    EXPECT_TRUE(active);
    EXPECT_TRUE(linked);
    EXPECT_TRUE(monitor.State().m_bAutoShown);
    EXPECT_EQ(window.shows, 1);
    EXPECT_EQ(monitor.State().m_firmwareFlagA, 7);
    EXPECT_EQ(monitor.State().m_firmwareFlagB, 8);
}

TEST_F(MonitorTest, FirmwareFlagsComeOnlyFromTheCable) {
    Open(ConnectionKind::Receiver);
    // The same reply sets both flags when it comes over the cable. Over the receiver only its link
    // is taken.
    backend.SetStatusReply(ConnectionKind::Receiver, StatusReply("1010", 1, 7, 8));
    monitor.RequestStatus();
    EXPECT_TRUE(linked);
    EXPECT_EQ(monitor.State().m_firmwareFlagA, 0);
    EXPECT_EQ(monitor.State().m_firmwareFlagB, 0);
}

TEST_F(MonitorTest, UnlinkedStatusMinimisesAnAutoShownWindowOnce) {
    Open(ConnectionKind::Receiver);
    backend.SetStatusReply(ConnectionKind::Receiver, StatusReply("1010", 1));
    monitor.RequestStatus();
    ASSERT_EQ(window.shows, 1);

    backend.SetStatusReply(ConnectionKind::Receiver, StatusReply("1010", 0));
    monitor.RequestStatus();
    // The second reply without a link must not minimise again. The window stays active all the
    // while, because minimising does not clear that flag.
    monitor.RequestStatus();
    EXPECT_EQ(window.minimises, 1);
    EXPECT_FALSE(linked);
    EXPECT_TRUE(active);
}

TEST_F(MonitorTest, FailedStatusReadChangesNothing) {
    monitor.RequestStatus(); // no channel open
    Open(ConnectionKind::Wired);
    monitor.RequestStatus(); // the device gives no status report
    // One check after both reads is enough, because a successful read in either place would have
    // set the flag and shown the window.
    EXPECT_FALSE(active);
    EXPECT_EQ(window.shows, 0);
}

TEST_F(MonitorTest, RestoreRequestShowsAnActiveLinkedWindowElseAsksTheMouse) {
    Open(ConnectionKind::Wired);
    backend.SetStatusReply(ConnectionKind::Wired, StatusReply("1010", 1));
    monitor.RestoreRequest(); // inactive: the status read shows it
    EXPECT_EQ(window.shows, 1);
    EXPECT_TRUE(active);

    // The signature is made invalid on purpose: such a reply cannot show the window, so the second
    // show must come from the request itself.
    backend.SetStatusReply(ConnectionKind::Wired, StatusReply("1011", 1));
    monitor.RestoreRequest(); // active and linked: shown without asking
    EXPECT_EQ(window.shows, 2);
}

// Where the window stands when the user asks for it (the tray's Open, a second start).
enum class Before {
    MinimisedByTheMouseOff, // shown by the mouse's first answer, minimised when it was switched off
    StartedHiddenMouseOff,  // started minimised; the receiver's mouse is off
    NoMouse,                // no channel open at all
    ActiveAndLinked,
};

struct RestoreCase {
    const char* name;
    Before before;
    bool linkedAfter; // the link flag once the request is done
};

class MonitorRestoreTest : public MonitorTest, public ::testing::WithParamInterface<RestoreCase> {};

// The request always shows the window, and a reply without the link does not minimise it again.
TEST_P(MonitorRestoreTest, TheWindowComesBackAndStays) {
    const RestoreCase& c = GetParam();
    // Without this step no channel is open, even though the backend has all three kinds plugged
    // in.
    if (c.before != Before::NoMouse)
        Open(ConnectionKind::Receiver);
    switch (c.before) {
    case Before::MinimisedByTheMouseOff:
        backend.SetStatusReply(ConnectionKind::Receiver, StatusReply("1010", 1));
        // The linked reply makes the monitor show the window on its own, which is the condition
        // for the next reply, without a link, to minimise it.
        monitor.RequestStatus();
        backend.SetStatusReply(ConnectionKind::Receiver, StatusReply("1010", 0));
        monitor.RequestStatus();
        ASSERT_EQ(window.minimises, 1);
        break;
    case Before::StartedHiddenMouseOff:
        backend.SetStatusReply(ConnectionKind::Receiver, StatusReply("1010", 0));
        break;
    case Before::NoMouse:
        break;
    case Before::ActiveAndLinked:
        backend.SetStatusReply(ConnectionKind::Receiver, StatusReply("1010", 1));
        monitor.RequestStatus();
        break;
    }
    // The counts are taken after the preparation, since the first case has already shown and
    // minimised the window once by now.
    const int shows = window.shows;
    const int minimises = window.minimises;

    monitor.RestoreRequest();
    EXPECT_EQ(window.shows, shows + 1) << c.name;
    EXPECT_TRUE(active) << c.name;
    EXPECT_EQ(linked, c.linkedAfter) << c.name;
    // The mouse stays off: its next answers leave the window as the user opened it.
    if (c.before != Before::NoMouse)
        backend.SetStatusReply(ConnectionKind::Receiver, StatusReply("1010", 0));
    // In the linked case this is the first reply without a link since the window was shown. After
    // an automatic show it would minimise the window; after the user's request it must not.
    monitor.RequestStatus();
    monitor.RequestStatus();
    EXPECT_EQ(window.minimises, minimises) << c.name;
    EXPECT_EQ(window.shows, shows + 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Requests, MonitorRestoreTest,
    ::testing::Values(RestoreCase{"minimised by the mouse off", Before::MinimisedByTheMouseOff, false},
                      RestoreCase{"started hidden, mouse off", Before::StartedHiddenMouseOff, false},
                      RestoreCase{"no mouse", Before::NoMouse, false},
                      RestoreCase{"active and linked", Before::ActiveAndLinked, true}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other character is
        // replaced: "started hidden, mouse off" becomes "started_hidden__mouse_off". Names must
        // still differ after that. The cast is needed because std::isalnum is undefined for
        // negative char values.
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(uint8_t(ch)); }, '_');
        return name;
    });

TEST_F(MonitorTest, ReceiverOnlyWithTheMouseOffShowsZeroBatteryAndTheLinkText) {
    Open(ConnectionKind::Receiver);
    // Both flags are set first, so that the loss of the link is a visible change.
    active = true;
    linked = true;
    Report(ConnectionKind::Receiver, StateReport([](auto& r) {
               r.link = 0;
               r.battery = 90;
           }),
           kReceiverOnly);
    EXPECT_FALSE(linked);
    // The report carries 90, but with the receiver alone and no link the level is set to 0
    // instead.
    EXPECT_EQ(monitor.State().m_batteryLevel, 0);
    EXPECT_EQ(monitor.State().m_chargeState, 0);
    ASSERT_TRUE(presenceTimer.active);
    EXPECT_EQ(presenceTimer.interval, std::chrono::milliseconds(100));
    EXPECT_EQ(presenceTimer.repeat, Timer::Repeat::Once);

    presenceTimer.Fire();
    EXPECT_FALSE(presenceTimer.active) << "the presence check runs once per start";
    EXPECT_EQ(window.linkText, std::vector<bool>{true});
    EXPECT_EQ(monitor.State().m_linkShownState, 2);
    monitor.StartBatteryDisplay();
    EXPECT_EQ(window.battery.back().text, QStringLiteral("0%"));

    // Still off: the link text is already shown, no new check.
    presenceTimer.active = false;
    Report(ConnectionKind::Receiver, StateReport([](auto& r) { r.link = 0; }), kReceiverOnly);
    EXPECT_FALSE(presenceTimer.active);

    // Back on: the link flag is taken and the report processed.
    Report(ConnectionKind::Receiver, StateReport([](auto& r) { r.battery = 64; }), kReceiverOnly);
    EXPECT_TRUE(linked);
    EXPECT_EQ(monitor.State().m_batteryLevel, 64);
    // The return of the link differs from what the text shows, so this check takes the text away
    // and adds false to the list.
    presenceTimer.Fire();
    EXPECT_EQ(window.linkText, (std::vector<bool>{true, false}));
}

// The report is the one without a link again, but now the cable is present too. The link flag
// still follows the receiver, while the battery keeps its starting value of 100 and no check is
// started.
TEST_F(MonitorTest, ReceiverLinkBesideTheCableNeitherChecksNorZeroesTheBattery) {
    linked = true;
    Report(ConnectionKind::Receiver, StateReport([](auto& r) { r.link = 0; }), kCableAndReceiver);
    EXPECT_FALSE(linked);
    EXPECT_FALSE(presenceTimer.active);
    EXPECT_EQ(monitor.State().m_batteryLevel, 100);
}

TEST_F(MonitorTest, ReportsAfterAProfileSwitchAreSkippedTwice) {
    // One call drops the next two reports whole: 10 and 20 are lost, and 30 is the first to be
    // applied. The counter is then back at 0.
    monitor.SkipReports();
    for (uint8_t battery : {uint8_t{10}, uint8_t{20}, uint8_t{30}})
        Report(ConnectionKind::Wired, StateReport([battery](auto& r) { r.battery = battery; }),
               kCableAndReceiver);
    EXPECT_EQ(monitor.State().m_batteryLevel, 30);
    EXPECT_EQ(monitor.State().m_skipReports, 0);

    // The skipped reports may come from any kind.
    monitor.SkipReports();
    // The count is shared by all kinds: 41 from the receiver and 42 from the cable use it up, so
    // 43 is applied. A count for each kind would drop 42 and 43 and leave the battery at 30.
    Report(ConnectionKind::Receiver, StateReport([](auto& r) { r.battery = 41; }), kCableAndReceiver);
    Report(ConnectionKind::Wired, StateReport([](auto& r) { r.battery = 42; }), kCableAndReceiver);
    Report(ConnectionKind::Wired, StateReport([](auto& r) { r.battery = 43; }), kCableAndReceiver);
    EXPECT_EQ(monitor.State().m_batteryLevel, 43);
}

TEST_F(MonitorTest, PendingPerformanceChangeIsNotOverwrittenByTheMouse) {
    // While a performance change waits to be sent, the report is dropped as a whole, not just its
    // DPI level: the battery value of 12 is not taken either.
    writer.MarkDirty(WriteGroup::Performance);
    Report(ConnectionKind::Wired, StateReport([](auto& r) {
               r.dpiLevel = 5;
               r.battery = 12;
           }),
           kCableAndReceiver);
    EXPECT_EQ(monitor.State().m_batteryLevel, 100);
    EXPECT_NE(settings.profiles[0].currentDPILevel, 5);
    EXPECT_EQ(window.onScreenDisplays, 0);

    // With the receiver alone and the mouse off, the battery is kept too.
    Report(ConnectionKind::Receiver, StateReport([](auto& r) { r.link = 0; }), kReceiverOnly);
    // Without the waiting change this same report would have set the level to 0.
    EXPECT_EQ(monitor.State().m_batteryLevel, 100);

    // The change reaches the mouse; from then on its reports are taken again.
    Open(ConnectionKind::Wired);
    active = true;
    ASSERT_NE(writer.WritePass(), 0u);
    active = false;
    // The group must no longer count as unsent, or the next report would be dropped like the first
    // one.
    ASSERT_FALSE(writer.Dirty().Unsent(WriteGroup::Performance));
    Report(ConnectionKind::Wired, StateReport([](auto& r) { r.dpiLevel = 5; }), kCableAndReceiver);
    EXPECT_EQ(settings.profiles[0].currentDPILevel, 5);
    EXPECT_EQ(window.onScreenDisplays, 1);
}

TEST_F(MonitorTest, OtherReportIdsAreIgnored) {
    auto bytes = StateReport([](auto& r) { r.battery = 5; });
    // Only the report id is changed; the rest stays a valid state report, so the id alone decides
    // that the battery value of 5 is not used.
    bytes[0] = 0x01;
    Report(ConnectionKind::Wired, bytes, kCableAndReceiver);
    EXPECT_EQ(monitor.State().m_batteryLevel, 100);
}

TEST_F(MonitorTest, RateClassFollowsTheConnectionAndItsChangeReachesTheRateControls) {
    std::vector<int> announced; // the capability at each announcement
    // The handler reads the capability at the moment it is called, so the recorded values also
    // prove that the model is updated before the change is announced.
    const auto subscription =
        window.hub.Subscribe(ModelGroup::Capabilities, [this, &announced](const ModelChange&) {
            announced.push_back(model.state.capabilities.rateCapability);
        });
    Report(ConnectionKind::Wired, StateReport([](auto& r) { r.maxRateClass = 2; }), kCableAndReceiver);
    EXPECT_EQ(monitor.State().m_rateClass, 2);
    EXPECT_EQ(window.Announced(ModelGroup::Capabilities), 1);
    // The cable reports 3, but the stored class stays 2, and without a change there is no second
    // announcement.
    Report(ConnectionKind::Wired, StateReport([](auto& r) { r.maxRateClass = 3; }), kCableAndReceiver);
    EXPECT_EQ(monitor.State().m_rateClass, 2);
    EXPECT_EQ(window.Announced(ModelGroup::Capabilities), 1);
    Report(ConnectionKind::Ble, StateReport([](auto& r) { r.maxRateClass = 0x31; }), kCableAndReceiver);
    EXPECT_EQ(monitor.State().m_rateClass, 0x31);
    // Over Ble the value 0x31 was taken as it came, while 8 is stored as 0x30. That is a change
    // again, so it is announced.
    Report(ConnectionKind::Ble, StateReport([](auto& r) { r.maxRateClass = 8; }), kCableAndReceiver);
    EXPECT_EQ(monitor.State().m_rateClass, 0x30);
    EXPECT_EQ(announced, (std::vector<int>{2, 0x31, 0x30}))
        << "each change reaches the rate controls; an unchanged class does not";
}

TEST_F(MonitorTest, PresenceCheckSetsTheLinkTextOrTellsThatNoMouseIsThere) {
    // The check goes by open channels, not by what is plugged in: all three kinds are on the
    // backend, yet the user is told that no mouse is there.
    monitor.PresenceCheck(); // nothing open
    EXPECT_EQ(window.attentions, std::vector<int>{155});
    EXPECT_TRUE(window.linkText.empty());

    Open(ConnectionKind::Receiver);
    linked = false;
    monitor.PresenceCheck();
    monitor.PresenceCheck();
    EXPECT_EQ(window.linkText, std::vector<bool>{true}) << "only a change of state touches the text";

    // The receiver's channel stays open and linked is still false, so the text can go away only
    // because of the Ble channel.
    Open(ConnectionKind::Ble);
    monitor.PresenceCheck(); // the mouse itself is connected: linked or not, no link text
    EXPECT_EQ(window.linkText, (std::vector<bool>{true, false}));
    EXPECT_EQ(window.attentions.size(), 1u);
}

TEST_F(MonitorTest, WindowTimerHidesTheWindowWhileInactive) {
    monitor.StartWindowTimer();
    EXPECT_EQ(windowTimer.interval, std::chrono::milliseconds(100));
    EXPECT_EQ(windowTimer.repeat, Timer::Repeat::Every);
    // The first tick finds the window inactive and hides it. The second finds it active, hides
    // nothing and stops the timer, so the count stays at 1.
    windowTimer.Fire();
    active = true;
    windowTimer.Fire();
    EXPECT_EQ(window.hides, 1);
    // Active, the timer has nothing to do and stops; clearing the flag starts it again.
    EXPECT_FALSE(windowTimer.IsActive());
    // Writing the flag directly, as above, does not go through the monitor. This call does, and
    // that is what starts the timer again.
    monitor.SetWindowActive(false);
    EXPECT_TRUE(windowTimer.IsActive());
    windowTimer.Fire();
    EXPECT_EQ(window.hides, 2);
}

} // namespace
