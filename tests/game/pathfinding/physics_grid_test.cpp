#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "game/pathfinding/PathHandler.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace ih {
namespace {

// The grid's own obstacle test against the physics world: colliders on the obstacle layers block
// the nodes they cover, other layers do not, and colliders that arrive with a new tile count once
// the grid has moved there and a physics tick has passed.
class PhysicsGridTest : public test::HeadlessWorld {
protected:
    PathHandler* grid = nullptr;
    void SetUp() override {
        HeadlessWorld::SetUp();
        grid = GameObject::Create("PathHandler")->AddComponent<PathHandler>();
        grid->obstacleMask.value = LayerMask::GetMask({"Obstacle"});
        grid->pathGridWidth = 6;
        grid->pathGridHeight = 6;
        grid->roadWidth = 12; // 2 m cells
        grid->nodeRadius = 0.9f;
    }
    static void Box(const Vec3& at, const char* layer) {
        GameObject* go = GameObject::Create("box");
        go->SetLayer(LayerMask::NameToLayer(layer));
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize(Vec3(1));
    }
};

TEST_F(PhysicsGridTest, ObstacleCollidersBlockTheNodesTheyCover) {
    ASSERT_GE(LayerMask::NameToLayer("Obstacle"), 0);
    // Node (x, y) of a grid at the origin sits at (-2x - 1, 0, -2y - 1).
    Box(Vec3(-3, 0, -5), "Obstacle"); // node (1, 2)
    Box(Vec3(-7, 0, -1), "Ground");   // node (3, 0), not an obstacle layer
    grid->CreateGrid(Vec3(0));
    for (const Node& n : grid->nodes())
        EXPECT_EQ(n.walkable, !(n.gridX == 1 && n.gridY == 2)) << n.gridX << "," << n.gridY;

    Box(Vec3(-3, 0, 95), "Obstacle"); // on node (1, 2) of the next tile's grid
    grid->StartTranslateGrid(Vec3(0, 0, 100));
    EXPECT_FALSE(grid->node(1, 2)->walkable) << "still the old tile's answer";
    EngineLoop::RunFrame(1.0 / 30.0);
    for (const Node& n : grid->nodes())
        EXPECT_EQ(n.walkable, !(n.gridX == 1 && n.gridY == 2)) << n.gridX << "," << n.gridY;
    grid->StartTranslateGrid(Vec3(0, 0, 200));
    EngineLoop::RunFrame(1.0 / 30.0);
    EXPECT_TRUE(grid->node(1, 2)->walkable);
}

} // namespace
} // namespace ih
