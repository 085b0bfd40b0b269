#include "../vehicle/PlayerWorld.h"

#include "game/road/RoadTile.h"

#include <string>
#include <vector>

namespace ih::test {
namespace {

// The chase's own player truck (its colliders live on the mounted body model) driving onto and
// off a real Town tile.
class PlayerSceneryTest : public PlayerWorld {
protected:
    std::vector<bool> SceneryOn(const RoadTile& tile) const {
        std::vector<bool> on;
        for (const Handle<GameObject>& o : tile.objects)
            on.push_back(o.Get() && o->activeSelf());
        return on;
    }
};

TEST_F(PlayerSceneryTest, TheRealPlayerTruckSwitchesATownTilesSceneryOnAndOff) {
    MakeGround(400);
    GameObject* tileObject = Instantiate(AssetDatabase::FindTemplate("Town_DoubleRoad_Middle"));
    ASSERT_TRUE(tileObject);
    auto* tile = tileObject->GetComponent<RoadTile>();
    ASSERT_TRUE(tile);
    ASSERT_FALSE(tile->objects.empty());
    const std::vector<bool> allOff(tile->objects.size(), false), allOn(tile->objects.size(), true);

    Player* player = MakePlayer(Vec3(0, 0.3f, -300)); // well short of the tile's trigger
    ASSERT_TRUE(player);
    Frames(10);
    ASSERT_EQ(SceneryOn(*tile), allOff);
    // The tag sits on the truck object, the colliders on the body model below it.
    auto* root = player->gameObject();
    ASSERT_TRUE(root->CompareTag("Player"));
    std::vector<Collider*> colliders;
    root->GetComponentsInChildren<Collider>(colliders, true);
    ASSERT_FALSE(colliders.empty());

    root->transform()->SetPosition(Vec3(0, 0.3f, 40));
    Frames(20);
    EXPECT_EQ(SceneryOn(*tile), allOn) << "the player on the tile sees its scenery";

    root->transform()->SetPosition(Vec3(0, 0.3f, 600));
    Frames(20);
    EXPECT_EQ(SceneryOn(*tile), allOff) << "and it goes away once he has left";
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PlayerSceneryTest, AnUntaggedTruckOnTheSameBodiesLeavesTheSceneryOff) {
    MakeGround(400);
    GameObject* tileObject = Instantiate(AssetDatabase::FindTemplate("Town_DoubleRoad_Middle"));
    ASSERT_TRUE(tileObject);
    auto* tile = tileObject->GetComponent<RoadTile>();
    Player* player = MakePlayer(Vec3(0, 0.3f, -300));
    ASSERT_TRUE(player);
    player->gameObject()->SetTag("Enemy");
    Frames(5);
    player->gameObject()->transform()->SetPosition(Vec3(0, 0.3f, 40));
    Frames(20);
    EXPECT_EQ(SceneryOn(*tile), std::vector<bool>(tile->objects.size(), false));
}

} // namespace
} // namespace ih::test
