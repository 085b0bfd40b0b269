/*
 * Checks road layout and prop kicks as plain calculations on numbers and lists, without building
 * game objects. Road carries the spawned length from one check to the next, so a test supplies
 * player positions and reads back where tiles landed. The later tests cover the choice of the next
 * tile's name and the rules for a kick.
 */
#include "RoadTestSupport.h"

#include "game/road/PropKnockDown.h"
#include "game/road/RoadLayout.h"

namespace ih {
namespace {

using namespace test;
using LayoutTest = RoadLogTest;

// The road check as the road handler runs it: at most one tile per check.
struct Road {
    float roadLength = 100, distanceAhead = 300, allSpawnedRoadLength = 0;
    std::vector<float> tileZ;
    void Check(float playerZ) {
        // The comparison is strict: with the player at 0, lengths 0, 100 and 200 each ask for a
        // tile, but at 300 the test 0 > 300 - 300 fails.
        if (!RoadLayout::NeedsNewTile(playerZ, allSpawnedRoadLength, distanceAhead)) return;
        tileZ.push_back(RoadLayout::NextTileLocalPosition(allSpawnedRoadLength).z);
        allSpawnedRoadLength += roadLength;
    }
};

TEST_F(LayoutTest, TilesGoEndToEndOnePerCheckUntilTheRoadIsFarEnoughAhead) {
    Road road;
    for (int i = 0; i < 10; ++i)
        road.Check(0);
    EXPECT_EQ(road.tileZ, (std::vector<float>{0, 100, 200}));
    road.Check(0.5f); // 0.5 > 300 - 300
    EXPECT_EQ(road.tileZ.size(), 4u);
}

TEST_F(LayoutTest, APlayerWhoOutrunsTheRoadGetsOneTilePerCheck) {
    Road road;
    for (int n = 0; n < 50; ++n) {
        // Fifty tiles reach only 5000, so 10000 stays out of reach and no check may skip its tile.
        road.Check(10000);
        ASSERT_EQ(road.tileZ.size(), size_t(n + 1));
        EXPECT_EQ(road.tileZ[size_t(n)], 100.f * float(n)) << "tile " << n;
    }
}

TEST_F(LayoutTest, TheFirstTileIsTheStartTileAndLaterOnesAreDrawnFromTheLastTile) {
    EXPECT_EQ(RoadLayout::NextTileName(nullptr, ""), "TDR_Begin_1");
    EXPECT_TRUE(Lines().empty());
    RoadTileTransitionCapabilitiesData only;
    // A single candidate makes the weighted draw certain, so no seed is needed.
    only.PossibleTilesForThis.push_back({"Town_DoubleRoad_Middle_1", 100});
    EXPECT_EQ(RoadLayout::NextTileName(&only, "TDR_Begin_1"), "Town_DoubleRoad_Middle_1");
}

TEST_F(LayoutTest, ATileThatOffersNothingStartsAFreshStretchInsteadOfEndingTheRoad) {
    RoadTileTransitionCapabilitiesData empty;
    EXPECT_EQ(RoadLayout::NextTileName(&empty, "Desert_End_1"), "TDR_Begin_1");
    ASSERT_EQ(Debug::captured().size(), 2u);
    EXPECT_EQ(Debug::captured()[0].text, "<color=red> Weigted Random was return null </color>");
    EXPECT_NE(Debug::captured()[1].text.find("Desert_End_1"), std::string::npos);
}

TEST_F(LayoutTest, AHeavyTruckSendsAPropOffWithItsShareOfTheMomentum) {
    Vec3 v = PropKnockDown::PropVelocity(2000, 51, Vec3(0, 0, 10));
    EXPECT_FLOAT_EQ(v.z, 2000.f * 10.f / 2051.f);
    EXPECT_EQ(v.x, 0);
    // Equal mass is enough to knock (51 against 51), one kilo less is not, and a defeated prop
    // refuses even 2000 kg.
    struct Case {
        float kicked, prop;
        bool defeated, knocks;
    } cases[] = {
        {2000, 51, false, true}, {51, 51, false, true}, {50, 51, false, false}, {2000, 51, true, false}};
    for (auto& c : cases)
        EXPECT_EQ(PropKnockDown::KnocksDown(c.kicked, c.prop, c.defeated), c.knocks)
            << c.kicked << " vs " << c.prop;
    // A hit needs a speed above 1 in whatever direction: (0.6, 0, 0.8) has length 1 and does not
    // count.
    EXPECT_FALSE(PropKnockDown::IsHit(Vec3(0, 0, 1)));
    EXPECT_FALSE(PropKnockDown::IsHit(Vec3(0.6f, 0, 0.8f)));
    EXPECT_TRUE(PropKnockDown::IsHit(Vec3(0, 0, -1.01f)));
}

} // namespace
} // namespace ih
