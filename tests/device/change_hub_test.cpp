/*
 * Checks which announcements a ChangeHub passes to its subscribers, and what each delivered
 * ModelChange carries: the groups, the reset flag and the source. Delivery is synchronous, so the
 * tests read the recorded changes straight after the announcing call, with no event loop. A
 * subscription lasts as long as the object Subscribe returns, which is why the tests keep it in a
 * named variable even when they never use it again. The last test needs no hub: it puts hand-built
 * changes through IsMousesOwnSettingChange.
 */
#include "device/roles/change_hub.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Records what one subscriber heard.
struct HeardChanges {
    std::vector<ModelChange> heard;
    // The listener holds a pointer to this object, so the object must stay in place and outlive
    // the subscription; the tests declare it first, so it is destroyed last.
    ChangeHub::Listener Listener() {
        return [this](const ModelChange& change) { heard.push_back(change); };
    }
};

TEST(ChangeHubTest, ASubscriberHearsOnlyAnnouncementsNamingItsGroups) {
    ChangeHub hub;
    HeardChanges dpi, status;
    const auto dpiSubscription = hub.Subscribe(ModelGroup::Dpi, dpi.Listener());
    const auto statusSubscription =
        hub.Subscribe(ModelGroups(ModelGroup::Status) | ModelGroup::Capabilities, status.Listener());

    // Of these four, the first reaches only status and the second only dpi. Power has no
    // subscriber here, and an empty set names no group, so neither list grows.
    hub.Announce(ModelGroup::Status);
    hub.Announce(ModelGroups(ModelGroup::Dpi) | ModelGroup::Lighting);
    hub.Announce(ModelGroup::Power);
    hub.Announce({});

    ASSERT_EQ(dpi.heard.size(), 1u);
    // The change arrives with its full set, not cut down to the subscribed groups: Lighting is
    // still there although this subscriber asked for Dpi alone.
    EXPECT_EQ(dpi.heard[0].groups, ModelGroups(ModelGroup::Dpi) | ModelGroup::Lighting);
    ASSERT_EQ(status.heard.size(), 1u);
    EXPECT_EQ(status.heard[0].groups, ModelGroups(ModelGroup::Status));
    EXPECT_FALSE(status.heard[0].reset);
}

TEST(ChangeHubTest, AResetReachesEverySubscriberWithEveryGroup) {
    ChangeHub hub;
    HeardChanges power;
    const auto subscription = hub.Subscribe(ModelGroup::Power, power.Listener());
    hub.AnnounceReset();
    ASSERT_EQ(power.heard.size(), 1u);
    EXPECT_EQ(power.heard[0].groups, ModelGroups::All());
    EXPECT_TRUE(power.heard[0].reset);
}

TEST(ChangeHubTest, AnEndedSubscriptionHearsNothingMore) {
    ChangeHub hub;
    HeardChanges moved, dropped;
    ChangeHub::Subscription kept;
    {
        auto first = hub.Subscribe(ModelGroup::Buttons, moved.Listener());
        const auto second = hub.Subscribe(ModelGroup::Buttons, dropped.Listener());
        // At the end of the block the moved-from first must not end the subscription that kept now
        // holds, while second ends its own.
        kept = std::move(first); // a moved subscription stays subscribed
    }
    hub.Announce(ModelGroup::Buttons);
    EXPECT_EQ(moved.heard.size(), 1u);
    EXPECT_TRUE(dropped.heard.empty());

    // Assigning an empty subscription ends the one held before, so the count stays at 1 after the
    // next announcement.
    kept = ChangeHub::Subscription();
    hub.Announce(ModelGroup::Buttons);
    EXPECT_EQ(moved.heard.size(), 1u);
}

TEST(ChangeHubTest, ASubscriberMayEndAnotherWhileItIsTold) {
    ChangeHub hub;
    HeardChanges second;
    std::optional<ChangeHub::Subscription> later;
    // Captured by reference because later is still empty here. Subscribing this listener first
    // matters: it has to be told before the one it ends.
    const auto first = hub.Subscribe(ModelGroup::Dpi, [&later](const ModelChange&) { later.reset(); });
    later = hub.Subscribe(ModelGroup::Dpi, second.Listener());
    hub.Announce(ModelGroup::Dpi);
    EXPECT_TRUE(second.heard.empty());
}

TEST(ChangeHubTest, ASubscriptionOutlivingItsHubEndsQuietly) {
    ChangeHub::Subscription subscription;
    {
        ChangeHub hub;
        subscription = hub.Subscribe(ModelGroup::Dpi, [](const ModelChange&) {});
    }
    subscription = ChangeHub::Subscription(); // must not touch the hub that is gone
    // There is no value to compare; the test passes by getting here without a crash.
    SUCCEED();
}

TEST(ChangeHubTest, AnAnnouncementCarriesItsSourceOrThatOfTheInnermostScope) {
    ChangeHub hub;
    std::vector<ChangeSource> heard;
    const auto subscription =
        hub.Subscribe(ModelGroups::All(), [&](const ModelChange& change) { heard.push_back(change.source); });
    hub.Announce(ModelGroup::Dpi);
    hub.Announce(ModelGroup::Status, ChangeSource::Mouse);
    {
        const ChangeHub::SourceScope command(hub, ChangeSource::Command);
        hub.Announce(ModelGroup::Power);
        {
            const ChangeHub::SourceScope inner(hub, ChangeSource::Switch);
            hub.Announce(ModelGroup::Profiles);
            hub.Announce(ModelGroup::Status, ChangeSource::Mouse); // its own source wins
        }
        // The inner scope has ended, so the source is Command again, and a reset takes it from the
        // scope as well.
        hub.AnnounceReset();
    }
    hub.Announce(ModelGroup::Buttons);
    EXPECT_EQ(heard, (std::vector<ChangeSource>{
                         ChangeSource::User, ChangeSource::Mouse, ChangeSource::Command, ChangeSource::Switch,
                         ChangeSource::Mouse, ChangeSource::Command, ChangeSource::User}));
}

// What the on-screen display shows for: a setting the mouse changed with its own buttons, and nothing
// else.
TEST(ChangeHubTest, OnlyTheMousesOwnSettingChangesShowTheDisplay) {
    // Dpi and Performance each show the display when they come alone, but not in this set, which
    // also holds Capabilities.
    const ModelGroups sensor =
        ModelGroups(ModelGroup::Dpi) | ModelGroup::Performance | ModelGroup::Capabilities;
    const struct {
        const char* what;
        ModelChange change;
        bool shows;
    } cases[] = {
        {"DPI button", {ModelGroup::Dpi, false, ChangeSource::Mouse}, true},
        {"report-rate button", {ModelGroup::Performance, false, ChangeSource::Mouse}, true},
        {"lighting only", {ModelGroup::Lighting, false, ChangeSource::Mouse}, true},
        {"DPI and lighting",
         {ModelGroups(ModelGroup::Dpi) | ModelGroup::Lighting, false, ChangeSource::Mouse},
         true},
        {"battery", {ModelGroup::Status, false, ChangeSource::Mouse}, false},
        {"rate class", {ModelGroup::Capabilities, false, ChangeSource::Mouse}, false},
        {"another sensor", {sensor, false, ChangeSource::Mouse}, false},
        {"device found again", {ModelGroups::All(), false, ChangeSource::Mouse}, false},
        {"the user's DPI edit", {ModelGroup::Dpi, false, ChangeSource::User}, false},
        {"a command", {ModelGroup::Lighting, false, ChangeSource::Command}, false},
        {"a switch", {ModelGroups::All(), false, ChangeSource::Switch}, false},
        {"a reset", {ModelGroups::All(), true, ChangeSource::Mouse}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsMousesOwnSettingChange(c.change), c.shows) << c.what;
}

} // namespace
