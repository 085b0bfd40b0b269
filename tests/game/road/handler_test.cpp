/*
 * Drives the road handler frame by frame and checks where tiles land, which tile may follow which
 * and how the path grid moves along. Build must come first: it wires pooler, grid, player and
 * road. A test then places the player and calls Frames, which steps the engine and notes each new
 * tile in laid. The expected numbers rest on one check every 15 frames, which lays a 100 m tile
 * when the player's z is greater than the laid length minus 300.
 */
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/pathfinding/PathHandler.h"
#include "game/pools/ObjectPoolerBase.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/road/RoadHandler.h"
#include "game/road/RoadTile.h"
#include "tests/support/HeadlessWorld.h"
#include "game/road/RoadTileTransitionCapabilitiesData.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ih {
namespace {

// The road of the shipped content laid for a player body that the test places by hand, with the
// path grid of the demo scene following it.
class RoadHandlerTest : public test::HeadlessWorld {
protected:
    // A copy of what was seen when the tile was laid. The clone itself may be reused and moved
    // later, so a pointer would not keep this.
    struct Laid {
        std::string name;
        Vec3 position;
        int frame;
    };

    // These pointers are null until Build sets them.
    RoadHandler* road = nullptr;
    PathHandler* grid = nullptr;
    Rigidbody* player = nullptr;
    std::vector<Laid> laid;
    int frame = 0;

    void Build(std::shared_ptr<ObjectPoolerBase> pooler, bool realObstacles = false) {
        auto* holder = GameObject::Create("Holder")->AddComponent<ObjectPoolersHolder>();
        holder->RoadPooler = std::move(pooler);
        holder->RoadPooler->AwakePooler();

        GameObject* gridObject = GameObject::Create("PathGrid");
        grid = gridObject->AddComponent<PathHandler>();
        grid->gridOffset = Vec3(-10, 0, -50);
        grid->obstacleMask.value = LayerMask::GetMask({"Obstacle"});
        // Unless a test asks for real obstacles, the grid's obstacle query is replaced by an empty
        // one.
        if (!realObstacles) grid->SetObstacleQuery({});
        for (float x : {-6.f, 0.f, 6.f}) {
            GameObject* end = GameObject::Create("End");
            end->transform()->SetParent(gridObject->transform(), false);
            end->transform()->SetLocalPosition(Vec3(x, 0, 0));
            grid->pathsEndPoints.push_back(end->transform());
        }
        grid->CreateGrid(Vec3(0));

        GameObject* body = GameObject::Create("Player");
        body->SetTag("Player");
        body->AddComponent<BoxCollider>()->SetSize(Vec3(2, 1, 4));
        player = body->AddComponent<Rigidbody>();
        // Without gravity and kinematic, the body stays where PlacePlayer puts it while frames
        // run.
        player->SetUseGravity(false);
        player->SetKinematic(true);

        road = GameObject::Create("Road")->AddComponent<RoadHandler>();
        road->InjectPathHandler(grid);
        road->StartRoadHandle(player);
    }
    void PlacePlayer(float z) { player->transform()->SetPosition(Vec3(0, 1, z)); }
    // Steps frames, noting each tile as the road lays it.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            EngineLoop::RunFrame(1.0 / 30.0);
            ++frame;
            RoadTile* last = road->previousRoadTile.Get();
            // A tile is new when its place or name differs from the last one noted. Comparing
            // object pointers would miss a pool that hands out the same clone again. At most one
            // tile is noted per frame, which is why tests also check tilesLaid.
            if (last && (laid.empty() || laid.back().position != last->transform()->position() ||
                         laid.back().name != last->gameObject()->name()))
                laid.push_back({last->gameObject()->name(), last->transform()->position(), frame});
        }
    }
    // A null list names nothing, so the answer is false.
    static bool Lists(const RoadTileTransitionCapabilitiesData* data, const std::string& name) {
        return data && std::any_of(data->PossibleTilesForThis.begin(), data->PossibleTilesForThis.end(),
                                   [&](const PossibleTile& t) { return t.TileName == name; });
    }
    // The error lines logged so far, one per line ("" when there were none).
    static std::string Errors() {
        // Warnings are left out, so a test can expect "" here and still look for a warning in the
        // captured log.
        std::string text;
        for (auto& e : Debug::captured())
            if (e.level == LogLevel::Error) text += e.text + "\n";
        return text;
    }
};

TEST_F(RoadHandlerTest, APlayerFarAheadGetsOneTilePerCheckEachAHundredMetresOnFromTheStartTile) {
    Build(AssetDatabase::Load<ObjectPoolerBase>("RoadPooler"));
    // Far beyond the 4000 m laid in this test, so the distance condition holds at every check and
    // only the period limits the road.
    PlacePlayer(100000);
    Frames(14);
    EXPECT_TRUE(laid.empty()) << "the first tile waits one check period";
    // 14 + 600 = 614 frames contain the checks at frames 15, 30 and so on up to 600, which makes
    // 40. The next would come at frame 615.
    Frames(15 * 40);
    ASSERT_EQ(laid.size(), 40u);
    EXPECT_EQ(road->tilesLaid(), 40);
    EXPECT_EQ(laid[0].name, "TDR_Begin_1");
    for (size_t n = 0; n < laid.size(); ++n) {
        EXPECT_EQ(laid[n].position, Vec3(0, 0, 100.f * float(n))) << "tile " << n;
        EXPECT_EQ(laid[n].frame, 15 * int(n + 1)) << "tile " << n << " came with its own check";
    }
    EXPECT_FLOAT_EQ(road->allSpawnedRoadLength, 4000);
    EXPECT_FLOAT_EQ(road->maxGap(), 0);
    EXPECT_EQ(Errors(), "");
}

TEST_F(RoadHandlerTest, EachTileIsOneThePreviousTileListsAndTheGridFollowsIt) {
    Build(AssetDatabase::Load<ObjectPoolerBase>("RoadPooler"));
    PlacePlayer(100000);
    // The first tile has no predecessor, so this stays null until the end of the first round and
    // the check is skipped for n = 0.
    const RoadTileTransitionCapabilitiesData* previousList = nullptr;
    for (int n = 0; n < 30; ++n) {
        // One period per round, so each round sees exactly one new tile and none is skipped
        // between two lists.
        Frames(15);
        RoadTile* tile = road->previousRoadTile.Get();
        ASSERT_TRUE(tile);
        const std::string& name = tile->gameObject()->name();
        if (n > 0) {
            EXPECT_TRUE(Lists(previousList, name)) << name << " does not follow tile " << n - 1;
        }
        previousList = tile->NextRoadTileCapabilitiesHolder.get();
        // Nodes jump with the tile at once; row 0 sits at the front, column 0 towards +x.
        Vec3 p = tile->transform()->position();
        EXPECT_EQ(grid->node(0, 0)->worldPosition, grid->NodePosition(p, 0, 0));
        // Node centres stand 1 m inside the edge of the grid: the front edge is 50 m ahead of the
        // tile's position, and the side edge at x = 10 gives 9.
        EXPECT_FLOAT_EQ(grid->node(0, 0)->worldPosition.z, p.z + 50 - 1);
        EXPECT_FLOAT_EQ(grid->node(0, 0)->worldPosition.x, 9);
    }
    Frames(2); // one physics tick later the end points stand ahead of the newest tile
    Vec3 newest = road->previousRoadTile->transform()->position();
    for (const auto& end : grid->pathsEndPoints)
        EXPECT_FLOAT_EQ(end->position().z, newest.z + 200);
}

TEST_F(RoadHandlerTest, TheGridOverANewTileSeesItsObstaclesButNotItsPropsOrTriggers) {
    Build(AssetDatabase::Load<ObjectPoolerBase>("RoadPooler"), true);
    PlacePlayer(-250); // -250 > 0 - 300 lays one tile, -250 > 100 - 300 no second
    // One check period and three frames more, too few for a second check.
    Frames(15 + 3);
    ASSERT_EQ(road->tilesLaid(), 1);
    Vec3 tile = road->previousRoadTile->transform()->position();
    int blocked = 0, onTile = 0;
    for (const Node& n : grid->nodes()) {
        // Only nodes over the 100 m of the new tile count; the rest of the grid lies behind it.
        if (n.worldPosition.z < tile.z || n.worldPosition.z > tile.z + 100) continue;
        onTile++;
        blocked += n.walkable ? 0 : 1;
    }
    // Rows are 2 m apart, from 49 m down to 1 m ahead of the tile's position: 25 rows of 10 nodes,
    // 250 in all.
    EXPECT_EQ(onTile, 10 * 25) << "the front quarter of the grid lies on the new tile";
    EXPECT_GT(blocked, 0) << "the start tile's barriers";
    // Fewer than 25 of the 250 nodes may be blocked; counting props or the trigger as obstacles
    // should push the number over that.
    EXPECT_LT(blocked, onTile / 10) << "props and the tile's trigger do not block";
    EXPECT_TRUE(grid->FindPath(tile + Vec3(0, 0, 5), tile + Vec3(0, 0, 45)));
}

// After the restart 145 frames run, which hold 9 full periods. If the first check were still going
// as well, it would lay tiles of its own and the count would be above 9.
TEST_F(RoadHandlerTest, StartingTheRoadAgainKeepsOneCheckGoing) {
    Build(AssetDatabase::Load<ObjectPoolerBase>("RoadPooler"));
    PlacePlayer(100000);
    Frames(5);
    road->StartRoadHandle(player);
    Frames(15 * 10 - 5);
    EXPECT_EQ(road->tilesLaid(), 9) << "one tile per period, counted from the second start";
}

TEST_F(RoadHandlerTest, TheRoadStopsGrowingOnceItReachesFarEnoughAhead) {
    Build(AssetDatabase::Load<ObjectPoolerBase>("RoadPooler"));
    PlacePlayer(0);
    Frames(15 * 10);
    EXPECT_EQ(laid.size(), 3u) << "0 > 300 - 300 is false: three tiles reach 300 m ahead";
    PlacePlayer(250);
    Frames(15 * 10);
    // 250 is greater than 300 - 300, 400 - 300 and 500 - 300, but not than 600 - 300, so exactly
    // three more tiles are laid.
    EXPECT_EQ(laid.size(), 6u);
    EXPECT_FLOAT_EQ(road->allSpawnedRoadLength, 600);
}

TEST_F(RoadHandlerTest, TheShippedPoolsReuseATileOnlyWhenItIsFarBehindThePlayer) {
    Build(AssetDatabase::Load<ObjectPoolerBase>("RoadPooler"));
    // The player always just inside the threshold, so that every check lays a tile: the road
    // comes round fastest this way.
    for (int i = 0; i < 15 * 150; ++i) {
        // One metre past the threshold: with 300 m laid the player stands at 1, and 1 > 300 - 300.
        // It is placed anew before each frame because the threshold moves with every tile.
        PlacePlayer(road->allSpawnedRoadLength - road->distanceFromPlayerToMakeNewRoadComplex + 1);
        Frames(1);
    }
    EXPECT_EQ(road->tilesLaid(), 150);
    // Without any reuse the smallest distance below would prove nothing, so the test stops here in
    // that case.
    ASSERT_GT(road->tilesReused(), 0);
    EXPECT_GE(road->minReuseBehind(), 150.f) << "a reused tile must be out of sight behind the player";
    EXPECT_FLOAT_EQ(road->maxGap(), 0);
}

// A small pool: the start tile twice and nothing else.
std::shared_ptr<ObjectPoolerBase> StartTilesOnly() {
    auto pooler = std::make_shared<ObjectPoolerBase>();
    ObjectPoolerBase::Pool pool;
    pool.tag = "TDR_Begin_1";
    pool.prefab = TemplateRef{"TDR_Begin_1"};
    // With two clones the third tile has to reuse the first one, which the test below relies on.
    pool.size = 2;
    pooler->pools.push_back(pool);
    return pooler;
}

TEST_F(RoadHandlerTest, ATileWhoseListOffersNothingOrOnlyMissingTilesGoesOnWithTheStartTile) {
    Build(StartTilesOnly());
    PlacePlayer(100000);
    Frames(15);
    ASSERT_EQ(laid.size(), 1u);
    GameObject* first = road->previousRoadTile->gameObject();
    // Its stored list names tiles this pool lacks.
    Frames(15);
    ASSERT_EQ(laid.size(), 2u);
    EXPECT_EQ(laid[1].name, "TDR_Begin_1");
    EXPECT_EQ(laid[1].position.z, 100);
    EXPECT_NE(road->previousRoadTile->gameObject(), first) << "the second clone";
    // An emptied list.
    road->previousRoadTile->NextRoadTileCapabilitiesHolder =
        std::make_shared<RoadTileTransitionCapabilitiesData>();
    // Cleared so that the warning found below can only come from the emptied list and not from the
    // missing tiles before it.
    Debug::ClearCapture();
    Frames(15);
    ASSERT_EQ(laid.size(), 3u);
    EXPECT_EQ(laid[2].name, "TDR_Begin_1");
    EXPECT_EQ(road->previousRoadTile->gameObject(), first) << "the pool came round to the first clone";
    EXPECT_EQ(laid[2].position.z, 200);
    bool warned = false;
    for (auto& e : Debug::captured())
        warned |=
            e.level == LogLevel::Warning && e.text.find("goes on with TDR_Begin_1") != std::string::npos;
    EXPECT_TRUE(warned);
    // Going on with the start tile is reported as a warning, not as an error, and the road stays
    // without gaps.
    EXPECT_EQ(Errors(), "");
    EXPECT_FLOAT_EQ(road->maxGap(), 0);
}

// 45 frames give three checks, and none may lay a tile or add to the length, although the player
// is far ahead.
TEST_F(RoadHandlerTest, WithoutATileForTheStartTheRoadSaysSoAndLaysNothing) {
    Build(std::make_shared<ObjectPoolerBase>());
    PlacePlayer(100000);
    Frames(45);
    EXPECT_TRUE(laid.empty());
    EXPECT_EQ(road->tilesLaid(), 0);
    EXPECT_FLOAT_EQ(road->allSpawnedRoadLength, 0);
    EXPECT_NE(Errors().find("no tile 'TDR_Begin_1'"), std::string::npos);
}

} // namespace
} // namespace ih
