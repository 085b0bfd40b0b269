#include "RoadEventWorld.h"

namespace ih::test {
namespace {

class EventTiming : public RoadEventWorld {
protected:
    void SetUp() override {
        RoadEventWorld::SetUp();
        handler = GameObject::Create("Events")->AddComponent<EventHandler>();
        handler->traveledDistaceToGenerateEventMinMax = Vec2(300, 500);
        handler->StartCheckDistance(Vec3(123, 0, 0), player);
    }
    /// Takes the active event away, as its end would.
    void EndLastEvent() {
        if (Transform* t = handler->lastEvent.Get()) t->gameObject()->SetActive(false);
    }
    int64_t Events() const {
        int64_t n = 0;
        for (auto& [kind, count] : handler->EventsByKind())
            n += count;
        return n;
    }

    EventHandler* handler = nullptr;
};

TEST_F(EventTiming, TheDistanceIsDrawnOnceInItsRangeAndKeptForEveryEvent) {
    const float drawn = handler->traveledDistaceToGenerateEvent;
    EXPECT_GE(drawn, 300.f);
    EXPECT_LE(drawn, 500.f);
    EXPECT_EQ(handler->playerPos_fromLastEvent, player->position())
        << "counted from the body, not the argument";
    float z = 0;
    for (int event = 1; event <= 4; ++event) {
        z += drawn + 1;
        MovePlayer(Vec3(0, 1.3f, z));
        Seconds(2.1);
        EXPECT_EQ(Events(), event) << "one event each time the distance is covered";
        EXPECT_EQ(handler->traveledDistaceToGenerateEvent, drawn) << "never drawn again";
        EndLastEvent();
    }
}

TEST_F(EventTiming, ChecksEveryTwoSecondsAndNotBeforeTheDistance) {
    const float drawn = handler->traveledDistaceToGenerateEvent;
    MovePlayer(Vec3(0, 1.3f, drawn - 1));
    Seconds(4.1);
    EXPECT_EQ(Events(), 0) << "short of the distance";
    MovePlayer(Vec3(0, 1.3f, drawn + 2));
    Seconds(1.0);
    EXPECT_EQ(Events(), 0) << "between two checks";
    Seconds(1.2);
    EXPECT_EQ(Events(), 1);
}

TEST_F(EventTiming, NoEventWhileTheLastIsActiveAndTheCountRestartsFromThere) {
    // A roadblock: it stays under way until it is shot open (a stone goes once it is passed).
    auto roadBlocks = std::make_shared<ObjectPoolerBase>();
    roadBlocks->pools.push_back({"RoadBlock", TemplateRef{"RoadBlock"}, 1, 10});
    roadBlocks->AwakePooler();
    handler->eventPooler = roadBlocks;
    const float drawn = handler->traveledDistaceToGenerateEvent;
    MovePlayer(Vec3(0, 1.3f, drawn + 1));
    Seconds(2.1);
    ASSERT_EQ(Events(), 1);
    Transform* first = handler->lastEvent.Get();
    ASSERT_TRUE(first && first->gameObject()->activeSelf());
    // Still under way: the check restarts the count here but generates nothing.
    const Vec3 second(0, 1, 2 * drawn + 2);
    MovePlayer(second);
    Seconds(2.1);
    EXPECT_EQ(Events(), 1);
    EXPECT_LT(Math::Magnitude(handler->playerPos_fromLastEvent - second), 1.f)
        << "restarted where the player is";
    EXPECT_EQ(handler->lastEvent.Get(), first);
    // Over now, but the count runs from where it restarted.
    EndLastEvent();
    MovePlayer(second + Vec3(0, 0, drawn - 5));
    Seconds(2.1);
    EXPECT_EQ(Events(), 1);
    MovePlayer(second + Vec3(0, 0, drawn + 5));
    Seconds(2.1);
    EXPECT_EQ(Events(), 2);
}

TEST_F(EventTiming, EventsAreCountedByKindAndArmedNearThePlayer) {
    const float drawn = handler->traveledDistaceToGenerateEvent;
    for (int i = 1; i <= 12; ++i) {
        MovePlayer(Vec3(0, 1.3f, float(i) * (drawn + 1)));
        handler->GenerateEvent(player);
        Transform* t = handler->lastEvent.Get();
        ASSERT_TRUE(t);
        EXPECT_GT(t->position().z, player->position().z) << t->gameObject()->name() << " is placed ahead";
        EndLastEvent();
    }
    const auto kinds = handler->EventsByKind();
    EXPECT_EQ(kinds.size(), 2u) << "both kinds come up in twelve draws";
    EXPECT_EQ(Events(), 12);
    for (auto& [kind, count] : kinds)
        EXPECT_TRUE(kind == "RoadBlock" || kind == "StoneBlockage") << kind;
}

TEST_F(EventTiming, WithoutAPlayerBodyNothingStarts) {
    Debug::ClearCapture();
    auto* other = GameObject::Create("Events2")->AddComponent<EventHandler>();
    other->StartCheckDistance(Vec3(0), nullptr);
    ASSERT_FALSE(Debug::captured().empty());
    EXPECT_EQ(Debug::captured().back().level, LogLevel::Error);
    Seconds(5);
    EXPECT_TRUE(other->EventsByKind().empty());
}

} // namespace
} // namespace ih::test
