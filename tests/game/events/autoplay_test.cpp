#include "RoadEventWorld.h"

#include "game/autoplay/ChaseAutoplay.h"

namespace ih::test {
namespace {

// The bot's lane choice: the lane with the longest free run ahead, the nearest among equals.
class AutoplayLanes : public RoadEventWorld {
protected:
    float Lane(const Vec3& from) {
        Frames(1); // the obstacles join the physics world
        return bot->FreestLane(from);
    }
    void Block(float x, float z) { Obstacle(Vec3(x, 1, z)); }
    void SetUp() override {
        RoadEventWorld::SetUp();
        bot = GameObject::Create("Bot")->AddComponent<ChaseAutoplay>();
        bot->obstacleMask.value = LayerMask::GetMask({"Obstacle", "Enemy", "Props"});
    }
    ChaseAutoplay* bot = nullptr;
};

TEST_F(AutoplayLanes, KeepsAFreeLaneAndLeavesABlockedOneForTheNearestFree) {
    EXPECT_EQ(Lane(Vec3(0, 0, 0)), 0.f) << "nothing ahead: no steering";
    Block(0, 30);
    EXPECT_EQ(Lane(Vec3(0, 0, 0)), -3.f) << "the nearest free lane, the left one first";
    Block(-3, 40);
    EXPECT_EQ(Lane(Vec3(0, 0, 0)), 3.f);
    Block(3, 50);
    Block(6, 55);
    Block(-6, 58);
    EXPECT_EQ(Lane(Vec3(0, 0, 0)), -6.f) << "all blocked: the one blocked furthest ahead";
}

TEST_F(AutoplayLanes, AnObstacleBeyondTheLookAheadDoesNotSteer) {
    Block(0, 4 + bot->lookAhead + 5);
    EXPECT_EQ(Lane(Vec3(0, 0, 0)), 0.f);
}

} // namespace
} // namespace ih::test
