#pragma once
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/pathfinding/PathHandler.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace ih::test {

/// A path grid on its own object with obstacles given as world points: a node is blocked when
/// one of `obstacles` lies inside its test sphere. With roadWidth == width the cells are 1 m and
/// node (x, y) of a grid at the origin sits at (-(x + 0.5), 0, -(y + 0.5)).
class PathGridFixture : public ::testing::Test {
protected:
    PathHandler* grid = nullptr;
    std::vector<Vec3> obstacles;

    void SetUp() override {
        SceneManager::CreateEmptyScene("test");
        Debug::SetEchoToStderr(false);
        Debug::ClearCapture();
        grid = GameObject::Create("PathHandler")->AddComponent<PathHandler>();
        grid->SetObstacleQuery([this](const Vec3& c, float r, uint32_t) {
            for (auto& o : obstacles)
                if (glm::distance(o, c) < r) return true;
            return false;
        });
        grid->nodeRadius = 0.4f;
    }
    void TearDown() override {
        EngineLoop::Shutdown();
        Debug::SetEchoToStderr(true);
    }

    void Build(int width, int height, Vec3 roadPos = Vec3(0)) {
        grid->pathGridWidth = width;
        grid->pathGridHeight = height;
        grid->roadWidth = float(width);
        grid->CreateGrid(roadPos);
    }
    /// Blocks a node now and keeps it blocked through later walkability passes.
    void Block(int x, int y) {
        Node* n = grid->node(x, y);
        obstacles.push_back(n->worldPosition);
        n->walkable = false;
    }
    Vec3 At(int x, int y) { return grid->node(x, y)->worldPosition; }
    static std::vector<std::pair<int, int>> Cells(const std::vector<Node*>& nodes) {
        std::vector<std::pair<int, int>> out;
        for (const Node* n : nodes)
            out.emplace_back(n->gridX, n->gridY);
        return out;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            EngineLoop::RunFrame(1.0 / 30.0);
    }
};

} // namespace ih::test
