/*
 * Tests how the follower lists of road tiles are built, weighted, stored and cleared, first in
 * memory and then on asset files. In memory, tiles are registered in a list shared by all
 * capability objects, and SetUpCapabilities picks the registered ones that the rules allow after a
 * given tile. The catalogue tests run the same operations over a temporary copy of a small tile
 * set, save the results and read them back. Registration must come before set-up, and the shared
 * list has to be emptied between catalogue runs.
 */
#include "RoadTestSupport.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldVisitor.h"
#include "game/road/RoadTileCatalogue.h"

#include <deque>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace ih {
namespace {

using namespace test;
using Data = RoadTileTransitionCapabilitiesData;
using Strings = std::vector<std::string>;

class SetUpTest : public RoadLogTest {
protected:
    std::deque<RoadTileConfiguration> tiles; // registered by identity: addresses must stay put
    // Stores a tile in the deque and registers that stored copy, not the temporary. The returned
    // reference stays valid while more tiles are added, since a deque does not move its elements
    // when it grows at the end.
    const RoadTileConfiguration& Tile(Props p, Asphalt a, Shape s, std::string name) {
        tiles.push_back(Config(p, a, s, std::move(name)));
        Data::RegisterConfiguration(tiles.back());
        return tiles.back();
    }
};

TEST_F(SetUpTest, ListsRegisteredTilesTheRulesAllowInRegistrationOrderAndWeightsThem) {
    Tile(Props::Town, Asphalt::DoubleRoad, Shape::End, "Town_Double_End_1");
    Tile(Props::Town, Asphalt::SingleLeftRoad, Shape::Middle, "Town_Left_Middle_1"); // other layout
    Tile(Props::FromTownToDesert, Asphalt::DoubleRoad, Shape::Middle, "FromTownToDesert_Double_1");
    Tile(Props::Desert, Asphalt::DoubleRoad, Shape::Middle, "Desert_Double_Middle_1"); // other props
    Tile(Props::Town, Asphalt::DoubleRoad, Shape::Middle, "Town_Double_Middle_2");
    const RoadTileConfiguration& self =
        Tile(Props::Town, Asphalt::DoubleRoad, Shape::Middle, "Town_Double_Middle_1");
    Data d;
    d.SetUpCapabilities(self);
    // The tile itself is registered and fits its own rules, so it is listed as its own follower,
    // in last place because it was registered last.
    EXPECT_EQ(Names(d), (Strings{"Town_Double_End_1", "FromTownToDesert_Double_1", "Town_Double_Middle_2",
                                 "Town_Double_Middle_1"}));
    // The End tile takes 20 and the transition 10; the remaining 70 is split between the two
    // Middle tiles, 35 each.
    EXPECT_EQ(Weights(d), (std::vector<int>{20, 10, 35, 35}));
    EXPECT_EQ(d.currentAvailablePossibleTileNames, Names(d));
}

TEST_F(SetUpTest, LogsItsStepsWithTheirExactWording) {
    // A transition leaves the layout open, so a NoneRoad tile may follow a DoubleRoad one. The
    // silent asphalt rule is also why only two rule lines appear below.
    Tile(Props::Desert, Asphalt::NoneRoad, Shape::Start, "Desert_None_Start_1");
    const RoadTileConfiguration& self =
        Tile(Props::FromTownToDesert, Asphalt::DoubleRoad, Shape::End, "FromT");
    Data d;
    d.SetUpCapabilities(self);
    EXPECT_EQ(Lines(), (Strings{
                           "<color=green> Started seting up possibilities </color>",
                           "<color=blue> [Desert] was returned with count 1 </color>",
                           "<color=blue> [Start] was returned with count 1 </color>",
                           "Here was added a new possible tile with name Desert_None_Start_1",
                           "<color=red> Stopped seting up possibilities </color>",
                       }));
}

TEST_F(SetUpTest, RepeatedSetUpAddsNoNamesAndLaterTilesJoinOnTheNextRun) {
    const RoadTileConfiguration& self = Tile(Props::Town, Asphalt::DoubleRoad, Shape::Start, "TDR_Begin_1");
    Tile(Props::Town, Asphalt::DoubleRoad, Shape::Middle, "Town_Double_Middle_1");
    Data d;
    d.SetUpCapabilities(self);
    d.SetUpCapabilities(self);
    EXPECT_EQ(Names(d), (Strings{"Town_Double_Middle_1"}));
    Tile(Props::FromTownToDesert, Asphalt::DoubleRoad, Shape::Middle, "FromTownToDesert_Double_1");
    d.SetUpCapabilities(self);
    EXPECT_EQ(Names(d), (Strings{"Town_Double_Middle_1", "FromTownToDesert_Double_1"}));
    // With no End tile in the list its 20 is not set aside: the transition keeps 10 and the single
    // Middle tile gets the other 90.
    EXPECT_EQ(Weights(d), (std::vector<int>{90, 10}));
    EXPECT_EQ(Data::allInGameAvailableRoadConfigs().size(), 3u) << "each configuration is registered once";
}

// Lists stored by an earlier run of the tools must not be doubled by the next one.
TEST_F(SetUpTest, NamesReadWithTheAssetAreNotAddedAgain) {
    // The stored weights, 60 and 40, are arbitrary; only the names matter to this test.
    nlohmann::json stored = {{"PossibleTilesForThis",
                              {{{"TileName", "Town_Double_Middle_1"}, {"TileWeight", 60}},
                               {{"TileName", "Town_Double_End_1"}, {"TileWeight", 40}}}}};
    Data d;
    FieldVisitor reader(FieldVisitor::Mode::Read, &stored, nullptr, "test");
    d.VisitFields(reader);
    // Reading the asset also fills the plain name list, so the names are known before set-up runs.
    // Set-up then adds only the tile that is missing, at the end.
    EXPECT_EQ(d.currentAvailablePossibleTileNames, (Strings{"Town_Double_Middle_1", "Town_Double_End_1"}));
    Tile(Props::Town, Asphalt::DoubleRoad, Shape::Middle, "Town_Double_Middle_1");
    Tile(Props::Town, Asphalt::DoubleRoad, Shape::End, "Town_Double_End_1");
    const RoadTileConfiguration& self =
        Tile(Props::Town, Asphalt::DoubleRoad, Shape::Middle, "Town_Double_Middle_2");
    d.SetUpCapabilities(self);
    EXPECT_EQ(Names(d), (Strings{"Town_Double_Middle_1", "Town_Double_End_1", "Town_Double_Middle_2"}));
}

TEST_F(SetUpTest, UnnamedConfigurationsAreNeverListed) {
    // By kind this tile is a valid follower of the start tile below, Middle after Start with the
    // same layout, so only its empty name keeps it out.
    Tile(Props::Town, Asphalt::DoubleRoad, Shape::Middle, "");
    const RoadTileConfiguration& self = Tile(Props::Town, Asphalt::DoubleRoad, Shape::Start, "TDR_Begin_1");
    Data d;
    d.SetUpCapabilities(self);
    EXPECT_TRUE(d.PossibleTilesForThis.empty());
}

TEST_F(SetUpTest, ClearAllDataEmptiesTheListsAndForgetsRegisteredTiles) {
    const RoadTileConfiguration& self = Tile(Props::Town, Asphalt::DoubleRoad, Shape::Start, "TDR_Begin_1");
    Tile(Props::Town, Asphalt::DoubleRoad, Shape::Middle, "Town_Double_Middle_1");
    Data d;
    d.SetUpCapabilities(self);
    // Clearing one object also empties the registration list shared by all of them. The tiles
    // themselves live on in the fixture's deque, so the reference used below is still good.
    d.ClearAllData();
    EXPECT_TRUE(d.PossibleTilesForThis.empty());
    EXPECT_TRUE(d.currentAvailablePossibleTileNames.empty());
    EXPECT_TRUE(Data::allInGameAvailableRoadConfigs().empty());
    d.SetUpCapabilities(self); // only itself registered now, and it cannot follow itself
    EXPECT_TRUE(d.PossibleTilesForThis.empty());
}

// The design tools over a copy of a small tile set: a start tile, Town stretch tiles, a
// transition, a Desert start, a tile that instances another template, one with a missing data
// asset and a template that is no tile.
class CatalogueTest : public RoadLogTest {
protected:
    fs::path root;
    void SetUp() override {
        RoadLogTest::SetUp();
        // The process id keeps test runs going on at the same time out of each other's directory,
        // and the removal clears what an aborted run with the same id may have left. The fixtures
        // path is relative, so the tests depend on the working directory.
        root = fs::temp_directory_path() / ("ih_road_tiles_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::copy("tests/game/road/fixtures", root, fs::copy_options::recursive);
        AssetDatabase::SetRoot(root.string());
    }
    void TearDown() override {
        // The database is pointed back at the normal assets before the temporary directory
        // disappears.
        AssetDatabase::SetRoot("assets");
        fs::remove_all(root);
        RoadLogTest::TearDown();
    }
    // Reads every data asset from its file and returns name to (follower names, weights). A file
    // that cannot be read as such an asset fails the test and is left out of the map.
    std::map<std::string, std::pair<Strings, std::vector<int>>> StoredLists() {
        std::map<std::string, std::pair<Strings, std::vector<int>>> out;
        for (auto& [name, path] : AssetDatabase::Index("data")) {
            std::vector<std::string> errors;
            auto asset = std::dynamic_pointer_cast<Data>(AssetDatabase::ReadAssetFile(path, &errors));
            EXPECT_TRUE(asset) << path;
            if (asset) out[name] = {Names(*asset), Weights(*asset)};
        }
        return out;
    }
    // Performs one complete tool run: load the catalogue, apply the operation, save each asset it
    // returns. Set-up, weighting and clearing share one signature, so any of them can be passed
    // in.
    void Run(decltype(&RoadTileCatalogue::SetUpCapabilities) operation) {
        std::vector<std::string> errors;
        std::deque<RoadTileEntry> entries = RoadTileCatalogue::Load(errors);
        for (auto& a : operation(entries, {}))
            EXPECT_TRUE(AssetDatabase::SaveAsset(*a));
        // The entries, and the configurations inside them, are destroyed when this function
        // returns. The shared list refers to configurations by address, so it must be emptied
        // first.
        Data::ClearRegisteredConfigurations();
        AssetDatabase::SetRoot(root.string()); // the next run reads what this one wrote
    }
};

TEST_F(CatalogueTest, FindsTileTemplatesThroughInstancedTemplatesAndReportsBrokenOnes) {
    std::vector<std::string> errors;
    std::deque<RoadTileEntry> entries = RoadTileCatalogue::Load(errors);
    std::map<std::string, const RoadTileEntry*> byName;
    for (auto& e : entries)
        byName[e.templateName] = &e;
    EXPECT_EQ(entries.size(), 7u);
    EXPECT_EQ(byName.count("Barrel"), 0u);
    // Indexing a map with an unknown key inserts a null pointer, so the check below has to come
    // before the first use.
    const RoadTileEntry* instanced = byName["Town_DoubleRoad_Middle_2"];
    ASSERT_NE(instanced, nullptr);
    EXPECT_EQ(instanced->configuration.propsType, Props::Town);
    EXPECT_EQ(instanced->configuration.shapeType, Shape::Middle);
    ASSERT_TRUE(instanced->capabilities);
    EXPECT_EQ(instanced->capabilities->name(), "Next_Town_DoubleRoad_Middle_2");
    // The one error must name both the template that is broken and the asset it asks for, so that
    // a designer can find it.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Broken_Desert_End"), std::string::npos);
    EXPECT_NE(errors[0].find("\"Missing\""), std::string::npos);
}

TEST_F(CatalogueTest, SetUpWritesCompleteListsAndRunningItAgainChangesNothing) {
    Run(&RoadTileCatalogue::SetUpCapabilities);
    auto lists = StoredLists();
    using List = std::pair<Strings, std::vector<int>>;
    // After a Start tile only Middle shapes fit. The transition takes 10 and the two Town tiles
    // share the other 90.
    EXPECT_EQ(lists["Next_TDR_Begin_1"], (List{{"FromTownToDesert_DoubleRoad_Middle_1",
                                                "Town_DoubleRoad_Middle_1", "Town_DoubleRoad_Middle_2"},
                                               {10, 45, 45}}));
    // Both Town Middle tiles have the same kind and so the same list, each including itself: 10 +
    // 20 + 35 + 35 = 100.
    List middle{{"FromTownToDesert_DoubleRoad_Middle_1", "Town_DoubleRoad_End_1", "Town_DoubleRoad_Middle_1",
                 "Town_DoubleRoad_Middle_2"},
                {10, 20, 35, 35}};
    EXPECT_EQ(lists["Next_Town_DoubleRoad_Middle_1"], middle);
    EXPECT_EQ(lists["Next_Town_DoubleRoad_Middle_2"], middle);
    // An End asks for a Town Start tile of any layout. The set has just one, which therefore gets
    // the full 100.
    EXPECT_EQ(lists["Next_Town_DoubleRoad_End_1"], (List{{"TDR_Begin_1"}, {100}}));
    EXPECT_EQ(lists["Next_FromTownToDesert_DoubleRoad_Middle_1"],
              (List{{"Desert_SingleLeftRoad_Start_1"}, {100}}));
    EXPECT_EQ(lists["Next_Desert_SingleLeftRoad_Start_1"], (List{{}, {}}))
        << "no Desert middle tile in this set";

    // The second run starts from the lists the first one saved, so a name added twice or a shifted
    // weight would show up in the comparison.
    Run(&RoadTileCatalogue::SetUpCapabilities);
    EXPECT_EQ(StoredLists(), lists);
}

TEST_F(CatalogueTest, WeightsAndClearRewriteTheStoredLists) {
    Run(&RoadTileCatalogue::SetUpCapabilities);
    {
        auto asset = AssetDatabase::Load<Data>("Next_TDR_Begin_1");
        for (auto& t : asset->PossibleTilesForThis)
            t.TileWeight = 1; // a designer's edit
        ASSERT_TRUE(AssetDatabase::SaveAsset(*asset));
        // Setting the root again makes the next run read the edited file, as after each tool run.
        AssetDatabase::SetRoot(root.string());
    }
    Run(&RoadTileCatalogue::SetUpWeights);
    // The edited weights 1, 1, 1 have no influence: weighting works them out afresh from the kinds
    // of tile listed, giving 10, 45, 45 again.
    EXPECT_EQ(StoredLists()["Next_TDR_Begin_1"].second, (std::vector<int>{10, 45, 45}));
    Run(&RoadTileCatalogue::ClearAllData);
    // Clearing empties the lists inside the assets but keeps the files, so each one can still be
    // read back here.
    for (auto& [name, list] : StoredLists())
        EXPECT_TRUE(list.first.empty()) << name;
}

} // namespace
} // namespace ih
