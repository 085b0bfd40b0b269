#include "RoadEventWorld.h"

#include "game/autoplay/ChaseAutoplay.h"
#include "game/autoplay/StuckWatch.h"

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

TEST_F(AutoplayLanes, ABlockThatOnlyClipsTheTrucksSideClosesTheLane) {
    // A kerb block like the tiles' 2 m wide ones, its edge 1 m left of the middle lane: the lane's
    // centre is clear, a truck in it would ride up on the block.
    GameObject* block = Obstacle(Vec3(-2, 0.6f, 30));
    block->GetComponent<BoxCollider>()->SetSize(Vec3(2, 1.2f, 3));
    EXPECT_LT(bot->FreeRun(0, Vec3(0), bot->lookAhead), bot->lookAhead);
    EXPECT_EQ(Lane(Vec3(0, 0, 0)), 3.f) << "the left lane is blocked outright, the middle clipped";
}

TEST_F(AutoplayLanes, AnObstacleBesideTheCabCountsAndTheLookAheadGrowsWithSpeed) {
    Block(-3, 1); // level with the truck's front, in the next lane
    EXPECT_EQ(Lane(Vec3(-2.5f, 0, 0)), 0.f) << "the truck's front is level with it: that lane is not free";
    // Far ahead in the middle lane: out of sight when slow, seen at 30 m/s (four seconds ahead).
    Block(0, 100);
    EXPECT_EQ(Lane(Vec3(0, 0, 0)), 0.f);
    EXPECT_EQ(bot->FreestLane(Vec3(0, 0, 0), 30.f), 3.f);
}

// How long the truck has gone without moving on: the furthest point reached is the mark, and a
// deliberate stop (a roadblock hold, no session) is not counted.
TEST(StuckWatchTest, CountsFromTheFurthestPointAndNotWhileStandingOnPurpose) {
    struct Step {
        float z, now;
        bool counting;
        float stuckFor;
    };
    StuckWatch w;
    for (const Step& k : {Step{0, 0, true, 0}, Step{1.5f, 1, true, 1}, Step{2.5f, 2, true, 0},
                          Step{2.5f, 4, true, 2}, Step{-5, 6, true, 4},      // backed off: ground lost
                          Step{3, 7, true, 5}, Step{4.6f, 8, true, 0},       // won back beyond the mark
                          Step{4.6f, 20, false, 0}, Step{4.6f, 21, true, 0}, // held at a roadblock
                          Step{4.6f, 23, true, 2}}) {
        w.Sample(k.z, k.now, k.counting);
        EXPECT_FLOAT_EQ(w.stuckFor(), k.stuckFor) << "at " << k.now;
    }
    EXPECT_FLOAT_EQ(w.longest(), 5);
}

} // namespace
} // namespace ih::test
