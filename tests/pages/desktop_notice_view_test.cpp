/*
 * Feeds made-up mouse statuses to the desktop notice view and checks which notices it sends.
 * Fixture::Report() changes the shared AppState and announces it on the hub; the view reacts by
 * sending to a sink that stores the notices in order. Arm() marks the end of the start:
 * connections are news from then on, while a low battery is reported before it too. The end of a
 * firmware update is passed to the view by a direct call.
 */
#include "pages/desktop_notice_view.h"

#include "app/app_state.h"
#include "pages/desktop_notice.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingSink final : public DesktopNoticeSink {
public:
    void Send(const DesktopNotice& notice) override { sent.push_back(notice); }
    std::vector<DesktopNotice> sent;
};

// One status the mouse reports, announced on the hub as the device layer announces it.
struct Step {
    // Empty when no mouse is connected.
    std::optional<ConnectionKind> link;
    int level;
    int chargeState;
    bool linkTextShown = false; // the receiver's link flag lost (the mouse asleep)
};

struct Fixture {
    Fixture() : state(DataFolder::At(dir.path())), view(state, changes, sink) {
        for (int n : {420, 421, 422, 423, 424, 425, 426, 427})
            state.texts.SetText(n, QStringLiteral("text %1").arg(n));
        state.texts.SetText(465, QStringLiteral("Battery low"));
        // %1 takes the level and the second percent sign stays as text, so level 12 gives "At
        // 12%".
        state.texts.SetText(466, QStringLiteral("At %1%"));
    }
    // The status is stored before the announcement, because the announcement carries just the
    // group and the source, not the values.
    void Report(const Step& step) {
        state.status.link = step.link;
        state.status.m_batteryLevel = step.level;
        state.status.m_chargeState = uint8_t(step.chargeState);
        state.status.m_linkShownState = step.linkTextShown ? 2 : 1;
        changes.Announce(ModelGroup::Status, ChangeSource::Mouse);
    }
    QStringList Titles() const {
        QStringList titles;
        for (const DesktopNotice& notice : sink.sent)
            titles << notice.title;
        return titles;
    }

    // The order matters: state needs the folder's path, and view is built from state, changes and
    // sink, so it comes last and is destroyed first.
    QTemporaryDir dir;
    AppState state;
    ChangeHub changes;
    RecordingSink sink;
    DesktopNoticeView view;
};

constexpr auto kWired = ConnectionKind::Wired;
constexpr auto kReceiver = ConnectionKind::Receiver;
constexpr auto kBle = ConnectionKind::Ble;

} // namespace

TEST(DesktopNoticeView, EachNewConnectionAfterTheStartIsToldOnce) {
    struct Case {
        const char* what;
        std::vector<Step> atStart;
        std::vector<Step> later;
        QStringList expected;
    };
    // Falling back from the cable or Bluetooth to the receiver is not news, but a connection that
    // follows a status with no link is, even if it is the same one as before.
    const Case cases[] = {
        {"the connection found by the start", {{kReceiver, 80, 0}}, {{kReceiver, 80, 0}}, {}},
        {"no mouse at start, then the receiver", {}, {{kReceiver, 80, 0}}, {"text 420"}},
        {"the cable plugged beside the receiver", {{kReceiver, 80, 0}}, {{kWired, 80, 1}}, {"text 420"}},
        {"the cable pulled with the receiver still there", {{kWired, 80, 1}}, {{kReceiver, 80, 0}}, {}},
        {"Bluetooth beside the receiver, then gone",
         {{kReceiver, 80, 0}},
         {{kBle, 80, 0}, {kReceiver, 80, 0}},
         {"text 420"}},
        {"the link flag lost and found as the mouse sleeps",
         {{kReceiver, 80, 0}},
         {{kReceiver, 80, 0, true}, {kReceiver, 80, 0, false}, {kReceiver, 79, 0, true}},
         {}},
        {"unplugged and plugged again: told when it is back, once",
         {{kWired, 100, 2}},
         {{std::nullopt, 100, 0}, {std::nullopt, 100, 0}, {kWired, 100, 2}, {kWired, 100, 2}},
         {"text 420"}},
        {"two connections one after the other",
         {},
         {{kBle, 80, 0}, {std::nullopt, 80, 0}, {kReceiver, 80, 0}},
         {"text 420", "text 420"}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so that what the view remembers of earlier connections does
        // not carry over.
        Fixture f;
        for (const Step& step : c.atStart)
            f.Report(step);
        f.view.Arm();
        for (const Step& step : c.later)
            f.Report(step);
        EXPECT_EQ(f.Titles(), c.expected) << c.what;
        for (const DesktopNotice& notice : f.sink.sent)
            EXPECT_EQ(notice.urgency, DesktopNotice::Urgency::Normal) << c.what;
    }
}

TEST(DesktopNoticeView, TheConnectionNoticeNamesTheConnection) {
    const std::pair<ConnectionKind, QString> cases[] = {
        {kWired, "text 421"}, {kReceiver, "text 422"}, {kBle, "text 423"}};
    for (const auto& [kind, body] : cases) {
        Fixture f;
        f.view.Arm();
        f.Report({kind, 80, 0});
        ASSERT_EQ(f.sink.sent.size(), 1u);
        EXPECT_EQ(f.sink.sent[0].body, body);
    }
}

TEST(DesktopNoticeView, ALowBatteryIsToldOnceAsCriticalUntilCharged) {
    Fixture f;
    // Before the start is over too: a low battery at start is news.
    f.Report({kReceiver, 12, 0});
    f.view.Arm();
    // Neither the repeated 12 nor the drop to 11 may add a notice to the one sent before Arm().
    for (const Step& step : std::vector<Step>{{kReceiver, 12, 0}, {kReceiver, 11, 0}})
        f.Report(step);
    ASSERT_EQ(f.sink.sent.size(), 1u);
    EXPECT_EQ(f.sink.sent[0].title, "Battery low");
    EXPECT_EQ(f.sink.sent[0].body, "At 12%");
    EXPECT_EQ(f.sink.sent[0].urgency, DesktopNotice::Urgency::Critical);
    // Charged and low again: a second notice.
    f.Report({kReceiver, 12, 1});
    // The level never rose above 12 in between, so it is the report with charge state 1 that makes
    // the next low level news again.
    f.Report({kReceiver, 10, 0});
    EXPECT_EQ(f.Titles(), QStringList({"Battery low", "Battery low"}));
}

// The charge state is 0, as in the receiver reports that do give a notice, so the wired link alone
// must hold it back. Without Arm() there is no connection notice either.
TEST(DesktopNoticeView, ALowLevelOnTheCableIsNoLowBattery) {
    Fixture f;
    f.Report({kWired, 5, 0});
    EXPECT_TRUE(f.sink.sent.empty());
}

// Texts 424 and 425 are the title and body after a successful update, 426 and 427 after a failed
// one. With the window shown, neither outcome sends a notice.
TEST(DesktopNoticeView, AFirmwareUpdateIsToldOnlyWhileTheWindowIsNotShown) {
    struct Case {
        bool updated;
        bool windowShown;
        QStringList expected;
    };
    const Case cases[] = {
        {true, false, {"text 424"}}, {false, false, {"text 426"}}, {true, true, {}}, {false, true, {}}};
    for (const Case& c : cases) {
        Fixture f;
        f.view.FirmwareEnded(c.updated, c.windowShown);
        EXPECT_EQ(f.Titles(), c.expected) << c.updated << c.windowShown;
        if (!f.sink.sent.empty()) {
            EXPECT_EQ(f.sink.sent[0].body, c.updated ? "text 425" : "text 427");
        }
    }
}
