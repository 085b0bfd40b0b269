/*
 * Checks how a PathHandler places its nodes, links them, measures between them and keeps them
 * current. Building or translating the grid positions the nodes at once and leaves a refresh
 * pending; that refresh runs inside a frame, re-tests the obstacles, clears used marks, moves the
 * end points and calls the injected enemy handler. So the tests read positions straight after a
 * call, but the refresh's results only after Frames. CountingUpdater acts as the handler, and its
 * count tells how many refreshes reached it.
 */
#include "PathGridFixture.h"

#include "engine/core/Transform.h"

#include <string>

namespace ih {
namespace {

using GridTest = test::PathGridFixture;
using CellList = std::vector<std::pair<int, int>>;

// A node's x is road.x - gridOffset.x - (column + 0.5) * cell, and z follows the same rule with
// the row. Column 9 gives 3 + 12.5 - 9.5 * 2.5 = -8.25. Height comes from the road alone:
// gridOffset.y is 7, yet every node expects y = 2.
TEST_F(GridTest, NodesSitByThePlacementFormulaWithColumnZeroTowardsPlusX) {
    grid->pathGridWidth = 10;
    grid->pathGridHeight = 4;
    grid->roadWidth = 25; // cells of 2.5 m
    grid->gridOffset = Vec3(-12.5f, 7, -5);
    Vec3 road(3, 2, 100);
    grid->CreateGrid(road);
    struct Case {
        int x, y;
        Vec3 expected;
    } cases[] = {
        {0, 0, {3 + 12.5f - 1.25f, 2, 100 + 5 - 1.25f}},
        {9, 0, {3 + 12.5f - 23.75f, 2, 100 + 5 - 1.25f}},
        {4, 3, {3 + 12.5f - 11.25f, 2, 100 + 5 - 8.75f}},
    };
    for (auto& c : cases) {
        Vec3 p = At(c.x, c.y);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
        EXPECT_NEAR(p.z, c.expected.z, 1e-4) << c.x << "," << c.y;
    }
    EXPECT_EQ(grid->maxSize(), 40);
    // Indices past either edge must give null, not wrap into a neighbouring column or row.
    EXPECT_EQ(grid->node(10, 0), nullptr);
    EXPECT_EQ(grid->node(0, -1), nullptr);
}

// The order is lower column first, then lower row, with the node itself left out. A search visits
// neighbours in this order, so changing it can change which of several equally cheap routes is
// returned.
TEST_F(GridTest, NeighboursOfAThreeByThreeGridComeInSearchOrder) {
    Build(3, 3);
    EXPECT_EQ(Cells(grid->node(1, 1)->neighbours),
              (CellList{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}));
    EXPECT_EQ(Cells(grid->node(0, 0)->neighbours), (CellList{{0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(Cells(grid->node(2, 2)->neighbours), (CellList{{1, 1}, {1, 2}, {2, 1}}));
    EXPECT_EQ(Cells(grid->node(2, 1)->neighbours), (CellList{{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 2}}));
}

// A diagonal step costs 14 and a straight one 10. From (0, 0) to (3, 5) that is 3 diagonals and 2
// straights, 42 + 20 = 62, the same in both directions.
TEST_F(GridTest, GridDistanceCountsStraightAndDiagonalSteps) {
    Build(8, 8);
    struct Case {
        int ax, ay, bx, by, expected;
    } cases[] = {
        {0, 0, 3, 5, 62}, {3, 5, 0, 0, 62}, {2, 2, 2, 2, 0},
        {0, 0, 4, 0, 40}, {1, 6, 3, 4, 28}, {7, 0, 0, 7, 98},
    };
    for (auto& c : cases)
        EXPECT_EQ(PathHandler::GetDistance(*grid->node(c.ax, c.ay), *grid->node(c.bx, c.by)), c.expected);
}

TEST_F(GridTest, ObstaclesMakeNodesUnwalkableWhenTheGridIsBuilt) {
    obstacles.push_back(Vec3(-1.5f, 0, -0.5f)); // on node (1, 0)
    // The four nearest nodes are about 0.71 m away, beyond the fixture's 0.4 m radius.
    obstacles.push_back(Vec3(-2.0f, 0, -2.0f)); // a corner between four nodes, outside every sphere
    Build(3, 3);
    for (const Node& n : grid->nodes())
        EXPECT_EQ(n.walkable, !(n.gridX == 1 && n.gridY == 0)) << n.gridX << "," << n.gridY;
}

TEST_F(GridTest, UnbuildableSizeLogsAnErrorAndGivesNoPaths) {
    for (int w : {0, -3}) {
        // Cleared for each width, so the second one has to log an error of its own.
        Debug::ClearCapture();
        Build(w, 5);
        EXPECT_FALSE(grid->hasGrid());
        ASSERT_FALSE(Debug::captured().empty());
        EXPECT_EQ(Debug::captured().back().level, LogLevel::Error);
        EXPECT_EQ(grid->FindClosestNodeTo(Vec3(0)), nullptr);
        EXPECT_EQ(grid->FindPath(Vec3(0), Vec3(0, 0, 5)), nullptr);
        Frames(2); // its refresh runs over an empty grid
    }
}

// Counts the requests for new enemy paths and keeps the handler passed with the latest one.
class CountingUpdater final : public Component, public IEnemyPathsUpdater {
    IH_COMPONENT(CountingUpdater)
public:
    int calls = 0;
    PathHandler* seen = nullptr;
    void StartUpdateEnemiesPaths(PathHandler* handler) override {
        calls++;
        seen = handler;
    }
};

// A refresh waits for the physics tick, then re-tests every node where it now is, moves the end
// points ahead and asks for new enemy paths.
TEST_F(GridTest, RefreshAfterTheNextPhysicsTickUpdatesWalkabilityEndPointsAndPaths) {
    auto* updater = GameObject::Create("EnemyHandler")->AddComponent<CountingUpdater>();
    Transform* left = GameObject::Create("EndLeft")->transform();
    Transform* right = GameObject::Create("EndRight")->transform();
    left->SetPosition(Vec3(3, 0, 0));
    right->SetPosition(Vec3(-2, 0, 0));
    grid->pathsEndPoints = {left, right};
    grid->InjectEnemyHandler(updater);
    grid->pathGridWidth = 10;
    grid->pathGridHeight = 7;
    // The distance ahead equals the row count, 7, and not the grid's length of 7 * 2 = 14 m.
    grid->roadWidth = 20; // 2 m cells: the end points still go 7 m ahead
    grid->CreateGrid(Vec3(0));
    EXPECT_EQ(updater->calls, 0) << "the first refresh waits for the physics tick";
    // The used mark and the obstacle are set after the build, so only the pending refresh can
    // clear the one and notice the other.
    grid->node(4, 4)->isUsed = true;
    obstacles.push_back(At(2, 3));

    Frames(1);
    EXPECT_EQ(updater->calls, 1);
    EXPECT_EQ(updater->seen, grid);
    EXPECT_FALSE(grid->node(2, 3)->walkable);
    EXPECT_FALSE(grid->node(4, 4)->isUsed);
    EXPECT_EQ(left->position(), Vec3(3, 0, 7));
    EXPECT_EQ(right->position(), Vec3(-2, 0, 7));
    // pathsEnd matches the last entry of pathsEndPoints, here the right one.
    EXPECT_EQ(grid->pathsEnd, Vec3(-2, 0, 7));

    // Nodes jump to the new tile at once; walkability catches up one physics tick later.
    Vec3 oldPosition = At(2, 3);
    grid->StartTranslateGrid(Vec3(0, 1, 100));
    EXPECT_EQ(At(2, 3), oldPosition + Vec3(0, 1, 100));
    EXPECT_FALSE(grid->node(2, 3)->walkable);
    EXPECT_EQ(updater->calls, 1);
    Frames(1);
    EXPECT_TRUE(grid->node(2, 3)->walkable) << "the obstacle stayed behind";
    EXPECT_EQ(updater->calls, 2);
    // Each end point keeps its own x and takes height and z from the grid's new place: y = 1, z =
    // 100 + 7.
    EXPECT_EQ(left->position(), Vec3(3, 1, 107));
    EXPECT_EQ(right->position(), Vec3(-2, 1, 107));
}

TEST_F(GridTest, OverlappingTranslationsEachRefresh) {
    auto* updater = GameObject::Create("EnemyHandler")->AddComponent<CountingUpdater>();
    grid->InjectEnemyHandler(updater);
    Build(4, 4);
    Frames(1);
    grid->StartTranslateGrid(Vec3(0, 0, 100));
    grid->StartTranslateGrid(Vec3(0, 0, 200));
    // The target is absolute: the second call lands at 200 - 0.5 = 199.5, not on top of the first
    // 100.
    EXPECT_EQ(At(0, 0), Vec3(-0.5f, 0, 199.5f));
    Frames(1);
    // One refresh from the build and one from each translation; the later call neither cancels nor
    // merges with the earlier one, and both finish within a single frame.
    EXPECT_EQ(updater->calls, 3);
}

// A handler destroyed while a refresh waits is not called (it would be a dangling call); the
// refresh still re-tests the nodes, a later handler is called as usual, and nothing is logged.
TEST_F(GridTest, AGoneEnemyHandlerIsNotCalledAndTheRefreshCarriesOn) {
    auto* gone = GameObject::Create("EnemyHandler")->AddComponent<CountingUpdater>();
    grid->InjectEnemyHandler(gone);
    Build(3, 3);
    GameObject::DestroyImmediate(gone->gameObject());
    // Added after the build, so node (1, 1) can only turn unwalkable through the refresh that
    // outlives its handler.
    obstacles.push_back(At(1, 1));
    Frames(2);
    EXPECT_FALSE(grid->node(1, 1)->walkable) << "the refresh stopped at the missing handler";
    EXPECT_TRUE(grid->node(0, 0)->walkable);
    EXPECT_TRUE(Debug::captured().empty());

    auto* next = GameObject::Create("EnemyHandler2")->AddComponent<CountingUpdater>();
    grid->InjectEnemyHandler(next);
    grid->StartTranslateGrid(Vec3(0, 0, 100));
    Frames(2);
    // Only the translation's refresh counts here, since the build's had already run before this
    // handler was injected.
    EXPECT_EQ(next->calls, 1);
    EXPECT_EQ(next->seen, grid);
}

} // namespace
} // namespace ih
