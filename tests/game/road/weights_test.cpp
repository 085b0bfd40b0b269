#include "RoadTestSupport.h"

#include "engine/core/Random.h"

#include <map>

namespace ih {
namespace {

using namespace test;
using Data = RoadTileTransitionCapabilitiesData;
using WeightsTest = RoadLogTest;

Data WithTiles(std::vector<std::string> names, std::vector<int> weights = {}) {
    Data d;
    for (size_t i = 0; i < names.size(); ++i)
        d.PossibleTilesForThis.push_back({names[i], i < weights.size() ? weights[i] : 0});
    return d;
}

TEST_F(WeightsTest, EndAndFromTilesGetFixedSharesAndTheRestSplitWhatIsLeft) {
    struct Case {
        std::vector<std::string> names;
        std::vector<int> weights;
    } cases[] = {
        {{"Town_Middle_1", "Town_Middle_2", "Town_End_1", "FromTownToDesert_1"}, {35, 35, 20, 10}},
        // Both words: a transition tile of End shape takes the From share and is counted once.
        {{"Town_Middle_1", "Town_Middle_2", "FromTownToDesert_End"}, {45, 45, 10}},
        // The follower list of a Middle tile: the plain Middle tile keeps what the others leave.
        {{"FromTownToDesert_DoubleRoad_End", "FromTownToDesert_DoubleRoad_Middle", "Town_DoubleRoad_End",
          "Town_DoubleRoad_Middle"},
         {10, 10, 20, 60}},
        {{"Desert_NoneRoad_End", "Desert_NoneRoad_Middle", "FromDesertToTown_NoneRoad_End",
          "FromDesertToTown_NoneRoad_Middle"},
         {20, 60, 10, 10}},
        {{"a", "b", "c"}, {33, 33, 33}},
        {{"a", "b", "c", "Town_End"}, {26, 26, 26, 20}}, // 80 / 3 truncated
        {{"Town_end", "from_desert"}, {50, 50}},         // the tests are case-sensitive
        {{"Desert_Start_1"}, {100}},
        {{}, {}},
    };
    for (auto& c : cases) {
        Data d = WithTiles(c.names, std::vector<int>(c.names.size(), 77));
        d.SetUpWeights();
        EXPECT_EQ(Weights(d), c.weights) << (c.names.empty() ? "" : c.names.front());
    }
}

// Nothing left to share (over 100 reserved): the tiles named neither End nor From get the lowest
// authored weight, 1, never 0 or a negative weight, and the designer is told to set them by hand.
TEST_F(WeightsTest, PlainTilesWithNoShareLeftGetOneAndAWarning) {
    struct Case {
        std::vector<std::string> names;
        std::vector<int> weights;
    } cases[] = {
        {{"E_End1", "E_End2", "E_End3", "E_End4", "E_End5", "Plain"}, {20, 20, 20, 20, 20, 1}}, // A = 100
        {{"E_End1", "E_End2", "E_End3", "E_End4", "E_End5", "E_End6", "Plain"},
         {20, 20, 20, 20, 20, 20, 1}}, // A > 100
    };
    for (auto& c : cases) {
        Debug::ClearCapture();
        Data d = WithTiles(c.names);
        d.SetName("Next_Test");
        d.SetUpWeights();
        EXPECT_EQ(Weights(d), c.weights);
        ASSERT_FALSE(Debug::captured().empty());
        EXPECT_EQ(Debug::captured().back().level, LogLevel::Warning);
        EXPECT_NE(Debug::captured().back().text.find("Next_Test"), std::string::npos);
    }
    Debug::ClearCapture();
    Data onlyFrom = WithTiles({"FromTown_End"});
    onlyFrom.SetUpWeights();
    EXPECT_TRUE(Debug::captured().empty()) << "no plain tile, nothing to warn about";
}

TEST_F(WeightsTest, DrawFromZeroToTheSumPicksByRunningWeight) {
    Data d = WithTiles({"A", "B", "C", "D"}, {35, 35, 20, 10});
    EXPECT_EQ(d.totalWeight(), 100);
    std::map<std::string, std::pair<int, int>> range; // first and last draw that picks each tile
    for (int a = 0; a <= 100; ++a) {
        const std::string* name = d.TileForDraw(a);
        ASSERT_NE(name, nullptr) << a;
        auto [it, fresh] = range.try_emplace(*name, a, a);
        it->second.second = a;
    }
    EXPECT_EQ(range["A"], std::make_pair(0, 35));
    EXPECT_EQ(range["B"], std::make_pair(36, 70));
    EXPECT_EQ(range["C"], std::make_pair(71, 90));
    EXPECT_EQ(range["D"], std::make_pair(91, 100));
    EXPECT_EQ(d.TileForDraw(101), nullptr);
}

// The play-time draw takes a uniformly from 0 to the sum inclusive, so the first tile holds one
// extra chance: 36, 35, 20 and 10 in 101.
TEST_F(WeightsTest, RandomDrawsFollowTheWeightsWithTheFirstTileOneChanceAhead) {
    Data d = WithTiles({"A", "B", "C", "D"}, {35, 35, 20, 10});
    Random::InitState(99);
    std::map<std::string, int> counts;
    const int draws = 202000;
    for (int i = 0; i < draws; ++i)
        counts[*d.GetNextRandomWeightedRoadTileName()]++;
    const std::pair<const char*, double> expected[] = {{"A", 36}, {"B", 35}, {"C", 20}, {"D", 10}};
    for (auto& [name, chances] : expected)
        EXPECT_NEAR(counts[name] / double(draws), chances / 101.0, 0.004) << name;
    EXPECT_GT(counts["A"], counts["B"]);
}

TEST_F(WeightsTest, AnEmptyListDrawsNothingAndLogsIt) {
    Data d;
    EXPECT_EQ(d.GetNextRandomWeightedRoadTileName(), nullptr);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0], "<color=red> Weigted Random was return null </color>");
}

TEST_F(WeightsTest, HandEditedNegativeWeightsCountAsZero) {
    Data d = WithTiles({"A", "B"}, {-50, 10});
    EXPECT_EQ(d.totalWeight(), 10);
    EXPECT_EQ(*d.TileForDraw(0), "A"); // a weight of 0 still meets a draw of 0
    for (int a = 1; a <= 10; ++a)
        EXPECT_EQ(*d.TileForDraw(a), "B");
}

} // namespace
} // namespace ih
