// The committed road content: every stored next-tile weight lies in the authored range, stored
// lists are what the weighting gives, and a seeded chain of draws lays Middle after Middle.
#include "RoadTestSupport.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Random.h"

#include <map>

namespace ih {
namespace {

using namespace test;
using Data = RoadTileTransitionCapabilitiesData;

class StoredWeightsTest : public RoadLogTest {
protected:
    void SetUp() override {
        RoadLogTest::SetUp();
        AssetDatabase::SetRoot("assets");
        for (const auto& [name, path] : AssetDatabase::Index("data"))
            if (auto d = AssetDatabase::Load<Data>(name)) lists[name] = d;
    }
    void TearDown() override {
        lists.clear();
        AssetDatabase::SetRoot("assets");
        RoadLogTest::TearDown();
    }
    /// The data asset of the tile named `tile` ("<tile>_NextTiles").
    std::shared_ptr<Data> Next(const std::string& tile) {
        auto it = lists.find(tile + "_NextTiles");
        return it == lists.end() ? nullptr : it->second;
    }
    std::map<std::string, std::shared_ptr<Data>> lists;
};

TEST_F(StoredWeightsTest, EveryStoredWeightLiesInTheAuthoredRangeAndMatchesTheWeighting) {
    ASSERT_GT(lists.size(), 50u);
    for (auto& [name, data] : lists) {
        for (const PossibleTile& t : data->PossibleTilesForThis) {
            EXPECT_GE(t.TileWeight, Data::kMinWeight) << name << ": " << t.TileName;
            EXPECT_LE(t.TileWeight, Data::kMaxWeight) << name << ": " << t.TileName;
        }
        Data again = *data;
        again.SetUpWeights();
        EXPECT_EQ(Weights(again), Weights(*data)) << name << " is not what SetUpWeights stores";
    }
}

// Every Middle tile of plain scenery lists a plain Middle follower of the same layout, with a
// share no smaller than any other follower's.
TEST_F(StoredWeightsTest, MiddleTilesOfferTheirPlainMiddleFollowerTheLargestShare) {
    int middles = 0;
    for (const char* props : {"Town", "Desert"})
        for (const char* asphalt :
             {"DoubleRoad", "NoneRoad", "SingleCenterRoad", "SingleLeftRoad", "SingleRightRoad"}) {
            std::string tile = std::string(props) + "_" + asphalt + "_Middle";
            auto data = Next(tile);
            ASSERT_NE(data, nullptr) << tile;
            int plain = 0, largest = 0;
            for (const PossibleTile& t : data->PossibleTilesForThis) {
                if (t.TileName == tile) plain = t.TileWeight;
                largest = std::max(largest, int(t.TileWeight));
            }
            EXPECT_GT(plain, 0) << tile << " never follows itself";
            EXPECT_EQ(plain, largest) << tile;
            middles++;
        }
    EXPECT_EQ(middles, 10);
}

// A seeded walk over the stored lists, from the start tile, as the road streaming draws them.
TEST_F(StoredWeightsTest, ASeededRoadLaysAMiddleTileAfterAMiddleTile) {
    Random::InitState(17);
    std::string tile = "TDR_Begin_1";
    int middleAfterMiddle = 0, middles = 0;
    bool lastWasMiddle = false;
    for (int i = 0; i < 400; ++i) {
        auto data = Next(tile);
        ASSERT_NE(data, nullptr) << tile;
        const std::string* next = data->GetNextRandomWeightedRoadTileName();
        ASSERT_NE(next, nullptr) << tile;
        bool middle = next->find("_Middle") != std::string::npos && next->find("From") == std::string::npos;
        middles += middle;
        middleAfterMiddle += middle && lastWasMiddle;
        lastWasMiddle = middle;
        tile = *next;
    }
    EXPECT_GT(middles, 0);
    // About 60 of 101 draws after a Middle tile stay Middle.
    EXPECT_GT(middleAfterMiddle, middles / 4) << middleAfterMiddle << " of " << middles;
}

} // namespace
} // namespace ih
