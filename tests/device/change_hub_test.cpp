/*
 * Checks whom a ChangeHub tells about a change and for how long. HeardChanges collects what its
 * listener receives, Subscribe ties that listener to a set of groups, and Announce or
 * AnnounceReset runs it before returning, so the record can be read right after the call. A
 * subscription lasts only as long as the returned Subscription object, which is why the tests keep
 * it in a variable.
 */
#include "device/roles/change_hub.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Records what one subscriber heard.
struct HeardChanges {
    std::vector<ModelChange> heard;
    // The listener captures this object's address, so the recorder must stay in place while it is
    // subscribed.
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

    hub.Announce(ModelGroup::Status);
    hub.Announce(ModelGroups(ModelGroup::Dpi) | ModelGroup::Lighting);
    hub.Announce(ModelGroup::Power);
    hub.Announce({});

    ASSERT_EQ(dpi.heard.size(), 1u);
    // The change carries the whole announced set, Lighting included, though this subscriber asked
    // for Dpi alone.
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
        kept = std::move(first); // a moved subscription stays subscribed
    }
    hub.Announce(ModelGroup::Buttons);
    EXPECT_EQ(moved.heard.size(), 1u);
    EXPECT_TRUE(dropped.heard.empty());

    kept = ChangeHub::Subscription();
    hub.Announce(ModelGroup::Buttons);
    EXPECT_EQ(moved.heard.size(), 1u);
}

TEST(ChangeHubTest, ASubscriberMayEndAnotherWhileItIsTold) {
    ChangeHub hub;
    HeardChanges second;
    std::optional<ChangeHub::Subscription> later;
    // The first subscriber is told first. It resets the optional in the middle of Announce, so the
    // second listener must be skipped although it was subscribed when the announcement began.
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
    SUCCEED();
}

} // namespace
