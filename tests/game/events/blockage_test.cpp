#include "RoadEventWorld.h"

#include "engine/physics/Collider.h"
#include "game/road/RoadTile.h"

namespace ih::test {
namespace {

class Blockages : public RoadEventWorld {
protected:
    RoadBlockage* TakeBlockage() {
        GameObject* go = holder->EventPooler->Spawn("StoneBlockage", Vec3(0), Quat(1, 0, 0, 0));
        return go ? go->GetComponent<RoadBlockage>() : nullptr;
    }
};

TEST_F(Blockages, AStoneLandsAHundredAndFiftyMetresAheadAndClearsObstaclesWithinForty) {
    GameObject* inside = Obstacle(Vec3(20, 0.5f, 1180)); // 36 m from the stone
    GameObject* outside = Obstacle(Vec3(0, 0.5f, 1195)); // 45 m
    Frames(1);
    RoadBlockage* blockage = TakeBlockage();
    ASSERT_TRUE(blockage);
    blockage->AwakeEvent(Vec3(5, 1, 1000));
    EXPECT_EQ(blockage->transform()->position(), Vec3(0, 0, 1150));
    GameObject* stone = blockage->concreteBlockage.Get();
    ASSERT_TRUE(stone);
    EXPECT_EQ(stone->transform()->position(), Vec3(0, 0, 1150));
    EXPECT_TRUE(stone->activeSelf()) << "its own collider is kept";
    EXPECT_EQ(stone->layer(), LayerMask::NameToLayer("Obstacle"));
    EXPECT_FALSE(inside->activeSelf());
    EXPECT_TRUE(outside->activeSelf());
}

TEST_F(Blockages, TheBlockageIsTakenAwayOnceThePlayerIsWellPastIt) {
    RoadBlockage* blockage = TakeBlockage();
    blockage->AwakeEvent(Vec3(0, 1, 0));
    GameObject* stone = blockage->concreteBlockage.Get();
    ASSERT_TRUE(stone);
    MovePlayer(Vec3(0, 1, 150 + blockage->retireBehindDistance - 1));
    Seconds(3);
    EXPECT_TRUE(blockage->isActive()) << "not yet far enough past";
    MovePlayer(Vec3(0, 1, 150 + blockage->retireBehindDistance + 1));
    Seconds(blockage->retireCheckPeriod + 0.1);
    EXPECT_FALSE(blockage->isActive());
    EXPECT_FALSE(stone->activeSelf());
    EXPECT_FALSE(blockage->concreteBlockage);
    EXPECT_TRUE(holder->StoneBlockagePooler->FindQueue(stone->name())->size() >= 1);
}

// The road reuses its tiles: one whose obstacles an event cleared comes back as authored.
TEST_F(Blockages, AReusedTileGetsBackTheObstaclesAnEventCleared) {
    GameObject* tile = Instantiate(TemplateRef{"Town_DoubleRoad_Middle"});
    ASSERT_TRUE(tile);
    tile->transform()->SetPosition(Vec3(0, 0, 1100));
    Frames(1);
    RoadBlockage* blockage = TakeBlockage();
    blockage->AwakeEvent(Vec3(0, 1, 1000)); // the stone at z 1150, on the tile
    std::vector<Collider*> colliders;
    tile->GetComponentsInChildren<Collider>(colliders, true);
    std::vector<GameObject*> cleared;
    for (Collider* c : colliders)
        if (c->gameObject()->layer() == LayerMask::NameToLayer("Obstacle") && !c->gameObject()->activeSelf())
            cleared.push_back(c->gameObject());
    ASSERT_FALSE(cleared.empty()) << "the stone clears some of the tile's obstacles";
    tile->GetComponent<RoadTile>()->ResetPhysicalEnvironment();
    for (GameObject* go : cleared)
        EXPECT_TRUE(go->activeSelf()) << go->name();
}

} // namespace
} // namespace ih::test
