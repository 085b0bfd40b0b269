// The framework's two links between the game's modules: the session events a lower module raises
// for whoever listens, and the run statistics the game feeds and the reports read.
#include "game/framework/ISessionListener.h"
#include "game/framework/RunStatistics.h"
#include "game/framework/SessionEvents.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace ih {
namespace {

// SessionEvents is given a bare pointer to this, so no event may be raised once the object is gone
// while still subscribed.
struct Counting final : ISessionListener {
    int defeated = 0, shown = 0;
    void EnemyDefeated() override { defeated++; }
    void TargetConditionChanged() override { shown++; }
};

class SessionEventsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The listeners were locals of the test and are gone by now, so the pointer is only handed
        // back to end the subscription.
        SessionEvents::Unsubscribe(SessionEvents::listener());
        SessionEvents::complexity = GameEnums::SessionComplexity::Low;
    }
};

TEST_F(SessionEventsTest, WithNoListenerEventsGoUnheard) {
    // Also shows that the test before left no listener behind. The calls below pass simply by
    // returning.
    ASSERT_EQ(SessionEvents::listener(), nullptr);
    SessionEvents::EnemyDefeated();
    SessionEvents::TargetConditionChanged();
}

TEST_F(SessionEventsTest, EachEventReachesTheListenerOnce) {
    Counting c;
    SessionEvents::Subscribe(&c);
    SessionEvents::EnemyDefeated();
    SessionEvents::EnemyDefeated();
    SessionEvents::TargetConditionChanged();
    EXPECT_EQ(c.defeated, 2);
    EXPECT_EQ(c.shown, 1);
}

// A later subscriber (the next scene's session, a demo) takes over; the earlier one leaving
// afterwards must not cut the new one off.
TEST_F(SessionEventsTest, ALaterSubscriberTakesOverAndAnOldOneLeavingDoesNotCutItOff) {
    Counting first, second;
    SessionEvents::Subscribe(&first);
    SessionEvents::Subscribe(&second);
    SessionEvents::EnemyDefeated();
    // `first` is no longer the listener, so its leaving changes nothing and `second` hears the
    // next event too.
    SessionEvents::Unsubscribe(&first);
    SessionEvents::EnemyDefeated();
    EXPECT_EQ(first.defeated, 0);
    EXPECT_EQ(second.defeated, 2);
    SessionEvents::Unsubscribe(&second);
    EXPECT_EQ(SessionEvents::listener(), nullptr);
    SessionEvents::EnemyDefeated();
    EXPECT_EQ(second.defeated, 2);
}

TEST(RunStatistics, KindCountsShowOnlyKindsCountedAndKeepTheirPlaces) {
    RunStatistics::KindCounts k;
    // Naming a kind sets its place aside with a count of zero; naming it twice is harmless.
    k.AddKind("RoadBlock");
    k.AddKind("StoneBlockage");
    k.AddKind("RoadBlock");
    EXPECT_TRUE(k.ByKind().empty()) << "kinds named but not counted are not shown";
    k.Count("RoadBlock");
    k.Count("RoadBlock");
    k.Count("Helicopter"); // not named beforehand: takes a free place
    const auto by = k.ByKind();
    ASSERT_EQ(by.size(), 2u);
    EXPECT_EQ(by.at("RoadBlock"), 2);
    EXPECT_EQ(by.at("Helicopter"), 1);
    k.Clear();
    EXPECT_TRUE(k.ByKind().empty());
    k.Count("StoneBlockage");
    EXPECT_EQ(k.ByKind().at("StoneBlockage"), 1) << "a cleared count starts from zero";
}

TEST(RunStatistics, KindsBeyondTheFixedRoomAreDroppedNotOverwritten) {
    RunStatistics::KindCounts k;
    // Fills every place with a count of one.
    for (size_t i = 0; i < RunStatistics::KindCounts::kMaxKinds; ++i)
        k.Count("kind" + std::to_string(i));
    // With no place free, the new kind is dropped. A kind that already has a place still counts,
    // so "kind0" reaches 1 + 1 = 2.
    k.Count("one too many");
    k.Count("kind0");
    const auto by = k.ByKind();
    EXPECT_EQ(by.size(), RunStatistics::KindCounts::kMaxKinds);
    EXPECT_EQ(by.count("one too many"), 0u);
    EXPECT_EQ(by.at("kind0"), 2);
}

TEST(RunStatistics, AGroupStartsAgainWithoutTouchingTheOthers) {
    RunStatistics::guns.shots = 5;
    RunStatistics::road.tilesLaid = 7;
    RunStatistics::road.minReuseBehind = 12;
    // Assigning a fresh value puts every field of the group back to its initial value. For the
    // smallest reuse distance that is infinity, not 0, so that any real distance is below it.
    RunStatistics::road = {};
    EXPECT_EQ(RunStatistics::road.tilesLaid, 0);
    EXPECT_TRUE(std::isinf(RunStatistics::road.minReuseBehind)) << "no tile reused yet";
    EXPECT_EQ(RunStatistics::guns.shots, 5u);
    // The groups are static and would carry the 5 shots into later tests; `road` has already been
    // reset above.
    RunStatistics::guns = {};
}

} // namespace
} // namespace ih
