#include "PathGridFixture.h"

#include <climits>
#include <queue>
#include <random>

namespace ih {
namespace {

using SearchTest = test::PathGridFixture;
using CellList = std::vector<std::pair<int, int>>;

TEST_F(SearchTest, ClosestNodeTieGoesToTheLowerColumnThenTheLowerRow) {
    Build(3, 3);
    // Exactly between (1, 0) and (1, 1): same column, the lower row wins.
    EXPECT_EQ(grid->FindClosestNodeTo(Vec3(-1.5f, 0, -1.0f)), grid->node(1, 0));
    // Exactly between (0, 1) and (1, 0) once the other two corners of the square are blocked: the
    // lower column wins even though its row is higher.
    Block(0, 0);
    Block(1, 1);
    EXPECT_EQ(grid->FindClosestNodeTo(Vec3(-1.0f, 0, -1.0f)), grid->node(0, 1));
    // Far outside the grid the nearest walkable node is still found.
    EXPECT_EQ(grid->FindClosestNodeTo(Vec3(-50, 3, -50)), grid->node(2, 2));
}

TEST_F(SearchTest, NoWalkableNodeGivesNoNodeAndNoPath) {
    Build(2, 2);
    for (Node& n : const_cast<std::vector<Node>&>(grid->nodes()))
        n.walkable = false;
    EXPECT_EQ(grid->FindClosestNodeTo(Vec3(0)), nullptr);
    EXPECT_EQ(grid->FindPath(Vec3(0), Vec3(-1, 0, -1)), nullptr);
    EXPECT_EQ(grid->freeRetracedPathsIndex, 0) << "no search, no pool slot";
}

TEST_F(SearchTest, EqualFCostOpenNodesAreTakenByLowerHCost) {
    Build(3, 3);
    // (1, 0) and (1, 1) both reach (2, 1) for 24; (1, 1) is one step nearer, so it is expanded
    // first and the path runs through it.
    std::vector<Node*>* path = grid->FindPath(At(0, 0), At(2, 1));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(Cells(*path), (CellList{{1, 1}, {2, 1}}));
}

TEST_F(SearchTest, DiagonalStepPassesBetweenTwoBlockedNodes) {
    Build(2, 2);
    Block(1, 0);
    Block(0, 1);
    std::vector<Node*>* path = grid->FindPath(At(0, 0), At(1, 1));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(Cells(*path), (CellList{{1, 1}}));
}

TEST_F(SearchTest, UnreachableEndGivesNone) {
    Build(3, 3);
    for (int y = 0; y < 3; ++y)
        Block(1, y);
    EXPECT_EQ(grid->FindPath(At(0, 0), At(2, 2)), nullptr);
    EXPECT_EQ(grid->freeRetracedPathsIndex, 0);
}

TEST_F(SearchTest, StartEqualToEndGivesAnEmptyListThatStillTakesAPoolSlot) {
    Build(3, 3);
    std::vector<Node*>* path = grid->FindPath(At(1, 1), At(1, 1) + Vec3(0.1f, 0, 0.1f));
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(path->empty());
    EXPECT_EQ(path, &grid->retracedPath(1));
    EXPECT_EQ(grid->freeRetracedPathsIndex, 1);
}

TEST_F(SearchTest, PoolHandsOutListsOneToThirtyNineThenTheFortiethClearsThemAll) {
    Build(1, 3);
    Vec3 from = At(0, 2), to = At(0, 0);
    for (int i = 1; i <= 39; ++i) {
        std::vector<Node*>* path = grid->FindPath(from, to);
        ASSERT_EQ(path, &grid->retracedPath(i)) << "request " << i;
        EXPECT_EQ(Cells(*path), (CellList{{0, 1}, {0, 0}}));
    }
    EXPECT_TRUE(grid->retracedPath(0).empty()) << "list 0 is never handed out";
    std::vector<Node*>* fortieth = grid->FindPath(to, from);
    EXPECT_EQ(fortieth, &grid->retracedPath(1));
    EXPECT_EQ(Cells(*fortieth), (CellList{{0, 1}, {0, 2}}));
    for (int i = 2; i < PathHandler::kRetracedPathsCount; ++i)
        EXPECT_TRUE(grid->retracedPath(i).empty()) << "list " << i << " was emptied, held or not";
    EXPECT_EQ(grid->FindPath(from, to), &grid->retracedPath(2));
}

TEST_F(SearchTest, RetracingABrokenParentChainGivesAnEmptyRoute) {
    Build(3, 1);
    grid->node(2, 0)->parent = nullptr;
    std::vector<Node*>* path = grid->RetracePath(grid->node(0, 0), grid->node(2, 0));
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(path->empty());
    grid->node(1, 0)->parent = grid->node(2, 0); // a loop that never meets the start
    grid->node(2, 0)->parent = grid->node(1, 0);
    EXPECT_TRUE(grid->RetracePath(grid->node(0, 0), grid->node(2, 0))->empty());
}

// Cheapest cost from `start` to every node by Dijkstra over the same moves and step costs.
std::vector<int> ReferenceCosts(PathHandler& g, int w, int h, const Node* start) {
    std::vector<int> best(size_t(w * h), INT_MAX);
    using Item = std::pair<int, const Node*>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    best[size_t(start->gridX * h + start->gridY)] = 0;
    open.push({0, start});
    while (!open.empty()) {
        auto [cost, n] = open.top();
        open.pop();
        if (cost > best[size_t(n->gridX * h + n->gridY)]) continue;
        for (const Node* nb : n->neighbours) {
            if (!nb->walkable) continue;
            int c = cost + PathHandler::GetDistance(*n, *nb);
            int& b = best[size_t(nb->gridX * h + nb->gridY)];
            if (c < b) {
                b = c;
                open.push({c, nb});
            }
        }
    }
    return best;
}

// Many searches in a row over random obstacle fields: each path is a chain of walkable
// neighbours from the start to the end with the cheapest cost, and none is blocked by costs that
// earlier searches left in the nodes.
TEST_F(SearchTest, PathsAreCheapestRoutesSearchAfterSearch) {
    const int w = 9, h = 14;
    std::mt19937 rng(12345);
    for (int field = 0; field < 6; ++field) {
        obstacles.clear();
        Build(w, h);
        for (int i = 0; i < w * h / 4; ++i)
            Block(int(rng() % w), int(rng() % h));
        for (int search = 0; search < 30; ++search) {
            Vec3 from = At(int(rng() % w), int(rng() % h)), to = At(int(rng() % w), int(rng() % h));
            Node* start = grid->FindClosestNodeTo(from);
            Node* end = grid->FindClosestNodeTo(to);
            std::vector<int> reference = ReferenceCosts(*grid, w, h, start);
            int expected = reference[size_t(end->gridX * h + end->gridY)];
            std::vector<Node*>* path = grid->FindPath(from, to);
            if (expected == INT_MAX) {
                EXPECT_EQ(path, nullptr) << "field " << field << " search " << search;
                continue;
            }
            ASSERT_NE(path, nullptr) << "field " << field << " search " << search;
            int cost = 0;
            const Node* previous = start;
            for (const Node* n : *path) {
                EXPECT_TRUE(n->walkable);
                EXPECT_LE(
                    std::max(std::abs(n->gridX - previous->gridX), std::abs(n->gridY - previous->gridY)), 1);
                cost += PathHandler::GetDistance(*previous, *n);
                previous = n;
            }
            EXPECT_EQ(previous, end);
            EXPECT_EQ(cost, expected) << "field " << field << " search " << search;
        }
    }
}

} // namespace
} // namespace ih
