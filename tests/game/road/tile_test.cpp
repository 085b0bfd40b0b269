/*
 * Drives RoadTile through physics triggers and direct calls in a headless world and checks what it
 * switches, resets and lists. Scenery and prop groups change one per frame, so those tests step
 * frames and look after each step, while obstacles must be up again within the reset call itself.
 * The follower lists rest on a static register of known tiles, which has to be emptied before and
 * after use. One test loads every authored tile and probes its ground with rays. The pool test at
 * the end runs without the fixture and so sets up assets and layer names itself.
 */
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/pools/ObjectPoolerBase.h"
#include "game/road/PhysicalEnvironment.h"
#include "game/road/PhysicalEnvironmentHolder.h"
#include "game/road/RoadPoolerAssigner.h"
#include "game/road/RoadTile.h"
#include "game/road/RoadTileTransitionCapabilitiesData.h"
#include "tests/support/HeadlessWorld.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace ih {
namespace {

// Only BuildTile fills `tile` and `scenery`; tests that build their own root leave `tile` null and
// must not touch it.
class RoadTileTest : public test::HeadlessWorld {
protected:
    RoadTile* tile = nullptr;
    std::vector<GameObject*> scenery;

    // Zero gravity keeps drivers on a straight line and lets props with a rigidbody stay exactly
    // where a test puts them, so positions can be compared for equality.
    void SetUp() override { SetUpWorld({.gravity = Vec3(0)}); }
    // `at` is in the parent's space, because the local position is set after parenting.
    static GameObject* Child(const char* name, Transform* parent, const Vec3& at = Vec3(0)) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition(at);
        return go;
    }
    // A tile 100 m long whose trigger covers it, with three pieces of scenery switched off.
    void BuildTile() {
        GameObject* root = GameObject::Create("Tile");
        auto* trigger = root->AddComponent<BoxCollider>();
        // With the centre below, the box spans x -10 to 10, y 0 to 6 and z 0 to 100, so the root's
        // origin is the near end of the tile.
        trigger->SetSize(Vec3(20, 6, 100));
        trigger->SetCenter(Vec3(0, 3, 50));
        trigger->SetTrigger(true);
        for (const char* n : {"HouseA", "HouseB", "Tower"}) {
            GameObject* s = Child(n, root->transform(), Vec3(15, 0, 30));
            s->SetActive(false);
            scenery.push_back(s);
        }
        tile = root->AddComponent<RoadTile>();
        // Same order as `scenery`, so index k of SceneryOn() is also index k of the tile's own
        // array. The array-order checks depend on this.
        for (GameObject* s : scenery)
            tile->objects.push_back(s);
    }
    std::vector<bool> SceneryOn() const {
        std::vector<bool> on;
        for (GameObject* s : scenery)
            on.push_back(s->activeSelf());
        return on;
    }
    // The box is 4 m long, so a driver's front is 2 m ahead of the position given here. That
    // offset decides when it meets the trigger.
    static Rigidbody* Driver(const char* tag, const Vec3& at) {
        GameObject* go = GameObject::Create("Driver");
        go->SetTag(tag);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize(Vec3(2, 1, 4));
        auto* body = go->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        return body;
    }
};

TEST_F(RoadTileTest, ThePlayerDrivingThroughSwitchesTheSceneryOnAndOffOnePiecePerFrame) {
    BuildTile();
    // The front starts at z = -8 and needs 8 / 30, about 0.27 s, to reach the trigger. At x = -5
    // it keeps clear of the player, who drives at x = 5.
    Rigidbody* other = Driver("Untagged", Vec3(-5, 1, -10));
    other->SetVelocity(Vec3(0, 0, 30));
    Frames(20);
    EXPECT_EQ(SceneryOn(), (std::vector<bool>{false, false, false})) << "only the player counts";

    // The front starts at z = -1, one metre short of the trigger, so the entry falls within the
    // first few frames watched below.
    Rigidbody* player = Driver("Player", Vec3(5, 1, -3));
    player->SetVelocity(Vec3(0, 0, 30));
    // The switch starts inside the physics tick and goes on at the end of each frame, so the
    // pieces come up in array order over more than one frame.
    std::vector<int> onAfterFrame;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        auto on = SceneryOn();
        int count = int(std::count(on.begin(), on.end(), true));
        // The pieces that are on must form a prefix of the array: with count = 2 the only accepted
        // state is {true, true, false}.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(on[size_t(k)], k < count) << "array order, frame " << i;
        // Frames before the entry are left out, so front() is the first frame in which anything
        // came on.
        if (count > 0) onAfterFrame.push_back(count);
    }
    ASSERT_FALSE(onAfterFrame.empty());
    // The first frame may already show two pieces, one from the physics tick and one from the end
    // of that frame, so the limit is below 3 and not exactly 1.
    EXPECT_LT(onAfterFrame.front(), 3) << "not all in one frame";
    EXPECT_EQ(onAfterFrame.back(), 3);
    for (size_t i = 1; i < onAfterFrame.size(); ++i)
        EXPECT_LE(onAfterFrame[i] - onAfterFrame[i - 1], 1) << "one more per frame";

    // The box now spans z 118 to 122, beyond the trigger's end at 100, and its velocity carries it
    // further away, so it cannot enter again.
    player->transform()->SetPosition(Vec3(5, 1, 120)); // out past the end
    std::vector<int> offAfterFrame;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        auto on = SceneryOn();
        int off = int(std::count(on.begin(), on.end(), false));
        // Switching off also runs from the front: with off = 1 the accepted state is {false, true,
        // true}.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(on[size_t(k)], k >= off) << "array order, frame " << i;
        if (off > 0) offAfterFrame.push_back(off);
    }
    ASSERT_FALSE(offAfterFrame.empty());
    EXPECT_LT(offAfterFrame.front(), 3);
    EXPECT_EQ(offAfterFrame.back(), 3);
}

TEST_F(RoadTileTest, EnteringAndLeavingBeforeTheSceneryIsUpRunsBothSwitchesSideBySide) {
    BuildTile();
    // At y = 100 the driver is far above the trigger's top at 6, so physics raises no events of
    // its own and the two calls below are the only enter and exit.
    GameObject* playerObject = Driver("Player", Vec3(0, 100, 0))->gameObject();
    auto* collider = playerObject->GetComponent<BoxCollider>();
    tile->OnTriggerEnter(collider);
    EXPECT_EQ(SceneryOn(), (std::vector<bool>{true, false, false})) << "the first piece at once";
    // No frame has passed since the entry, so the switch-on has handled just the first piece when
    // the switch-off begins.
    tile->OnTriggerExit(collider);
    EXPECT_EQ(SceneryOn(), (std::vector<bool>{false, false, false}));
    Frames(1);
    EXPECT_EQ(SceneryOn(), (std::vector<bool>{false, false, false})) << "each routine on its own piece";
    // Enough frames for a one-per-frame routine to get past the third piece. A switch-on that had
    // the last word on some piece would leave it lit here.
    Frames(3);
    EXPECT_EQ(SceneryOn(), (std::vector<bool>{false, false, false})) << "the switch-off started last";
}

TEST_F(RoadTileTest, PropGroupsAreTheDirectChildrenOnceAndComeBackOnePerFrame) {
    GameObject* root = GameObject::Create("Tile");
    std::vector<PhysicalEnvironment*> props;
    std::vector<GameObject*> groups;
    // Adds one group holding one barrel and records both under the same index: 0 is GroupA, 1 is
    // GroupB, 2 is Nested. The holder goes on after the barrel, so its prop already exists by
    // then.
    auto group = [&](Transform* parent, const char* name, float z) {
        GameObject* g = Child(name, parent, Vec3(0, 0, z));
        GameObject* p = Child("Barrel", g->transform(), Vec3(2, 0, 0));
        p->AddComponent<BoxCollider>();
        p->AddComponent<Rigidbody>()->SetMass(20);
        props.push_back(p->AddComponent<PhysicalEnvironment>());
        g->AddComponent<PhysicalEnvironmentHolder>();
        groups.push_back(g);
        return g;
    };
    group(root->transform(), "GroupA", 10);
    GameObject* b = group(root->transform(), "GroupB", 50);
    // Deep has no holder itself and puts Nested one level below the tile's direct children, so the
    // tile must find two holders and not three.
    GameObject* deep = Child("Deep", root->transform());
    group(deep->transform(), "Nested", 80);
    auto* tileComponent = root->AddComponent<RoadTile>();
    ASSERT_EQ(tileComponent->environmentHolders.size(), 2u);
    // Listed by hand as well: still reset once.
    tileComponent->environmentHolders.clear();
    // With GroupB listed by hand, the second Awake must keep it first and append only GroupA. The
    // order becomes B, A, with no second entry for B.
    tileComponent->environmentHolders.push_back(b->GetComponent<PhysicalEnvironmentHolder>());
    tileComponent->Awake();
    ASSERT_EQ(tileComponent->environmentHolders.size(), 2u);
    EXPECT_EQ(tileComponent->environmentHolders[0].Get(), b->GetComponent<PhysicalEnvironmentHolder>());

    // Moves every barrel off its authored (2, 0, 0), so a reset shows as a return to that place.
    for (auto* p : props)
        p->transform()->SetLocalPosition(Vec3(7, 0, 7));
    // GroupB goes back within this call and GroupA a frame later, following the list order and not
    // the order of creation.
    tileComponent->ResetPhysicalEnvironment();
    EXPECT_EQ(props[1]->transform()->localPosition(), Vec3(2, 0, 0)) << "the first listed group at once";
    EXPECT_EQ(props[0]->transform()->localPosition(), Vec3(7, 0, 7));
    Frames(1);
    EXPECT_EQ(props[0]->transform()->localPosition(), Vec3(2, 0, 0));
    Frames(3);
    EXPECT_EQ(props[2]->transform()->localPosition(), Vec3(7, 0, 7))
        << "a group deeper down is not the tile's";
    // Creation and each reset add 1: 20 + 1 + 1 = 22 for the tile's own groups, and 20 + 1 = 21
    // for Nested, which is never reset. A group reset twice would read 23.
    EXPECT_FLOAT_EQ(props[0]->_rigidbody->mass(), 22) << "created and reset once: authored + 2";
    EXPECT_FLOAT_EQ(props[1]->_rigidbody->mass(), 22);
    EXPECT_FLOAT_EQ(props[2]->_rigidbody->mass(), 21);
}

// Road events clear obstacles off a tile; a reused tile stands exactly its obstacles up again:
// objects on the Obstacle layer that carry a collider, at any depth, switched off or not, and
// nothing else (a collider on another layer, an obstacle-layer object without a collider).
TEST_F(RoadTileTest, AReusedTileStandsUpEveryObstacleItHoldsAndNothingElse) {
    const int obstacle = LayerMask::NameToLayer("Obstacle");
    ASSERT_GE(obstacle, 0);
    GameObject* root = GameObject::Create("Tile");
    struct Part {
        const char* name;
        int parent; // index into `made`, -1 for the tile
        bool onLayer, collider, isObstacle;
    };
    // A parent must stand before its children, since `made` is indexed while it grows. DeepRock
    // sits under Props and Deeper under DeepRock, which puts obstacles at depths one, two and
    // three.
    const Part parts[] = {
        {"Barrier", -1, true, true, true},  {"Fence", -1, false, true, false},
        {"Marker", -1, true, false, false}, {"Props", -1, false, false, false},
        {"DeepRock", 3, true, true, true},  {"Sign", 3, false, true, false},
        {"Deeper", 4, true, true, true},
    };
    std::vector<GameObject*> made;
    for (const Part& p : parts) {
        GameObject* go =
            Child(p.name, p.parent < 0 ? root->transform() : made[size_t(p.parent)]->transform());
        if (p.onLayer) go->SetLayer(obstacle);
        if (p.collider) go->AddComponent<BoxCollider>();
        made.push_back(go);
    }
    // This also makes Deeper inactive in the hierarchy, so the tile has to find obstacles below a
    // switched-off parent too.
    made[4]->SetActive(false); // an obstacle already cleared when the tile wakes
    auto* t = root->AddComponent<RoadTile>();
    for (GameObject* go : made)
        go->SetActive(false);
    made[3]->SetActive(true); // the group holding the deep ones stays
    // No frame runs between this call and the checks, so every obstacle must be standing when it
    // returns.
    t->ResetPhysicalEnvironment();
    for (size_t i = 0; i < made.size(); ++i) {
        // Props is no obstacle; it is expected on only because the test switched it on itself.
        const bool expected = parts[i].isObstacle || i == 3;
        EXPECT_EQ(made[i]->activeSelf(), expected) << parts[i].name;
    }
}

TEST_F(RoadTileTest, ATileSetsUpItsFollowersUnderItsOwnNameFromTheTilesKnownSoFar) {
    // The register is static, so tiles left by another test would show up as followers here.
    RoadTileTransitionCapabilitiesData::ClearRegisteredConfigurations();
    auto tile = [](const char* name, GameEnums::RoadShapeType shape) {
        auto* t = GameObject::Create(name)->AddComponent<RoadTile>();
        t->roadTileConfiguration.propsType = GameEnums::RoadPropsType::Town;
        t->roadTileConfiguration.asphaltType = GameEnums::RoadAsphaltType::DoubleRoad;
        t->roadTileConfiguration.shapeType = shape;
        // Each tile gets its own holder, so filling one tile's list cannot show up in the other's.
        t->NextRoadTileCapabilitiesHolder = std::make_shared<RoadTileTransitionCapabilitiesData>();
        return t;
    };
    RoadTile* start = tile("Town_DoubleRoad_Start", GameEnums::RoadShapeType::Start);
    RoadTile* middle = tile("Town_DoubleRoad_Middle", GameEnums::RoadShapeType::Middle);
    start->SetUpPossibleTilesData();
    EXPECT_EQ(start->roadTileConfiguration.tileName, "Town_DoubleRoad_Start");
    EXPECT_TRUE(start->NextRoadTileCapabilitiesHolder->PossibleTilesForThis.empty())
        << "no Middle tile known yet";
    middle->SetUpPossibleTilesData();
    start->SetUpPossibleTilesData();
    // The repeat must not list the same follower twice: the size stays 1. Middle lists itself,
    // because its own call makes it known.
    start->SetUpPossibleTilesData();
    for (RoadTile* t : {start, middle}) {
        const auto& list = t->NextRoadTileCapabilitiesHolder->PossibleTilesForThis;
        ASSERT_EQ(list.size(), 1u) << t->gameObject()->name();
        EXPECT_EQ(list[0].TileName, "Town_DoubleRoad_Middle");
    }
    RoadTileTransitionCapabilitiesData::ClearRegisteredConfigurations();
}

// The move band steers toward the ground under the finger, and only the road bed counts as that
// ground: beside it lies terrain, which the wheels, bullets and scenery stand on but a steering
// touch passes through. So on every tile, over its whole length, a ray finds the road bed across
// the road's 16 m and nowhere else, and terrain to the horizon on both sides.
TEST_F(RoadTileTest, EveryTileHasItsRoadBedOnlyUnderTheRoadAndTerrainBesideIt) {
    const uint32_t ground = LayerMask::GetMask({"Ground"});
    const uint32_t terrain = LayerMask::GetMask({"Terrain"});
    int tiles = 0;
    float z = 0;
    // The path is relative, so the test must run from the directory that holds `assets`. Each
    // file's stem serves as its template name.
    for (const auto& entry : std::filesystem::directory_iterator("assets/templates/road/tiles")) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        GameObject* t = Instantiate(TemplateRef{name});
        ASSERT_TRUE(t);
        t->transform()->SetPosition(Vec3(0, 0, z));
        Frames(1);
        tiles++;
        // The road reaches 8 m to each side, so 7.5 lies just inside the edge and 8.5 just
        // outside. The outer columns check that the terrain goes on to 400 m.
        const struct {
            float x;
            bool roadBed;
        } columns[] = {{0, true},     {-7.5f, true},  {7.5f, true},    {-8.5f, false}, {8.5f, false},
                       {-30, false}, {30, false},    {-400, false},   {400, false}};
        // Just inside both ends and the middle of a 100 m tile.
        for (float along : {1.f, 50.f, 99.f})
            for (const auto& c : columns) {
                RaycastHit hit;
                const Vec3 from(c.x, 20, z + along);
                // Starting at y = 20 with length 40, the ray reaches y = -20 and so passes the
                // surface expected at 0. `hit` is read only where the road bed was expected.
                EXPECT_EQ(Physics::Raycast(from, Vec3(0, -1, 0), hit, 40, ground), c.roadBed)
                    << "x " << c.x << " along " << along;
                if (c.roadBed) EXPECT_NEAR(hit.point.y, 0, 1e-3f);
                // Terrain is required in every column, under the road bed as well. Each mask has
                // its own ray, so neither surface can hide the other.
                ASSERT_TRUE(Physics::Raycast(from, Vec3(0, -1, 0), hit, 40, terrain)) << "x " << c.x;
                EXPECT_NEAR(hit.point.y, 0, 1e-3f) << "x " << c.x;
            }
        GameObject::Destroy(t);
        // Wide spacing keeps the rays for one tile away from the one before it.
        z += 1000;
    }
    // An empty folder would otherwise pass without checking anything.
    EXPECT_GT(tiles, 0);
}

TEST(RoadPoolerAssignerTest, OnePoolPerTileSizedByShapeReplacingWhatWasThere) {
    AssetDatabase::SetRoot("assets");
    LayerMask::LoadNames("assets/project.json");
    // The two bad names below are meant to raise errors, so the echo is off only for this call.
    Debug::SetEchoToStderr(false);
    RoadPoolerAssigner assigner;
    assigner.roadPooler = std::make_shared<ObjectPoolerBase>();
    // Three blank pools stand in for old content. Three are expected afterwards too, so it is the
    // tags, not the count, that show they were replaced.
    assigner.roadPooler->pools.resize(3);
    assigner.startTilesSize = 3;
    assigner.middleTilesSize = 7;
    // A size of 0 must still give the End tile a pool of 1.
    assigner.endTilesSize = 0;
    for (const char* n : {"TDR_Begin_1", "Desert_NoneRoad_Middle", "FromTownToDesert_DoubleRoad_End",
                          "NoSuchTile", "Prop_Barrel"})
        assigner.tilesToSetUP.push_back(TemplateRef{n});
    std::vector<std::string> errors;
    assigner.SetUpRoadPooler(errors);
    Debug::SetEchoToStderr(true);

    const auto& pools = assigner.roadPooler->pools;
    ASSERT_EQ(pools.size(), 3u);
    struct Expect {
        const char* tag;
        int size;
    } expected[] = {
        {"TDR_Begin_1", 3}, {"Desert_NoneRoad_Middle", 7}, {"FromTownToDesert_DoubleRoad_End", 1}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pools[i].tag, expected[i].tag);
        EXPECT_EQ(pools[i].prefab.name, expected[i].tag);
        EXPECT_EQ(pools[i].size, expected[i].size) << expected[i].tag;
    }
    // Each rejected name yields one message naming it, in list order, and no pool.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("NoSuchTile"), std::string::npos);
    EXPECT_NE(errors[1].find("Prop_Barrel"), std::string::npos);
}

} // namespace
} // namespace ih
