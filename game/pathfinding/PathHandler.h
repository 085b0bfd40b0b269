#pragma once
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"
#include "game/pathfinding/Heap.h"
#include "game/pathfinding/IEnemyPathsUpdater.h"
#include "game/pathfinding/Node.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace ih {

/// The coarse grid of nodes over the road that enemy trucks path across. It places its nodes
/// relative to the newest road tile, marks the ones an obstacle covers, follows the road when
/// asked, runs A* between two world positions and hands out the paths from a fixed pool of lists.
class PathHandler final : public Component {
    IH_COMPONENT(PathHandler)
public:
    /// Sphere test against the obstacles: true when a collider on `layerMask` overlaps the sphere.
    using ObstacleQuery = std::function<bool(const Vec3& center, float radius, uint32_t layerMask)>;
    static constexpr int kRetracedPathsCount = 40;

    PathHandler();

    // Authored.
    /// Layers whose colliders make a node unwalkable.
    LayerMask obstacleMask;
    /// Shift of the grid from the road position, metres; only x and z are used.
    Vec3 gridOffset{0};
    /// Width of road the columns cover, metres (> 0).
    float roadWidth = 20.f;
    /// Node rows along the road (world z), >= 1.
    int32_t pathGridHeight = 200;
    /// Node columns across the road (world x), >= 1.
    int32_t pathGridWidth = 10;
    /// Radius of the walkability test sphere, metres.
    float nodeRadius = 0.9f;
    /// Destinations of enemy paths; the grid moves them ahead with the road.
    std::vector<Handle<Transform>> pathsEndPoints;

    // Run time.
    /// The position last given to an end point.
    Vec3 pathsEnd{0};
    /// Pool list handed out last, 0..39.
    int32_t freeRetracedPathsIndex = 0;

    void VisitFields(FieldVisitor& v) override;

    /// Node count of the grid, pathGridHeight x pathGridWidth.
    int32_t maxSize() const { return pathGridHeight * pathGridWidth; }
    /// Cell edge in metres (cells are square).
    float cellSize() const { return roadWidth / float(pathGridWidth); }
    /// Whether CreateGrid built a grid.
    bool hasGrid() const { return !m_grid.empty(); }
    /// Node at [column, row] of the built grid, or null outside it.
    Node* node(int32_t x, int32_t y);
    const std::vector<Node>& nodes() const { return m_grid; }
    /// Pool list `i` (0..39), for inspection.
    const std::vector<Node*>& retracedPath(int i) const { return m_retracedPaths[size_t(i)]; }

    /// World position of the node in column x, row y of a grid placed at `roadPos`.
    Vec3 NodePosition(const Vec3& roadPos, int32_t x, int32_t y) const;
    /// True when no obstacle overlaps the test sphere at `worldPosition`.
    bool IsWalkable(const Vec3& worldPosition) const;
    /// Replaces the obstacle test (tests, tools); an empty query treats every node as walkable.
    void SetObstacleQuery(ObstacleQuery query) { m_obstacleQuery = std::move(query); }

    /// Who is told to re-path the enemies after each refresh (null: nobody).
    void InjectEnemyHandler(IEnemyPathsUpdater* enemyHandler);
    /// Builds the grid around `roadPos` and starts its first refresh (one physics tick later).
    void CreateGrid(const Vec3& roadPos);
    /// Fills every node's neighbour list, column outer, row inner; part of CreateGrid.
    void AddNeighboursToNodes();
    /// Moves the grid to a new road position (the road streamer calls this per tile).
    void StartTranslateGrid(const Vec3& newRoadPos);
    /// Asks the enemy handler to re-path its enemies.
    void UpdateEnemiesPaths();

    /// A* between the walkable nodes closest to two world positions. The list belongs to the
    /// pool (see RetracePath); null when either position has no walkable node or no route exists.
    std::vector<Node*>* FindPath(const Vec3& startPos, const Vec3& targetPos);
    /// The walkable node nearest to `targetPosition` (first in scan order on ties), or null.
    Node* FindClosestNodeTo(const Vec3& targetPosition);
    /// The route from after `startNode` to `endNode` along the parents, in a pool list. Lists 1..39
    /// rotate; every 40th request empties all 40 (lists that enemies still hold included).
    std::vector<Node*>* RetracePath(Node* startNode, Node* endNode);
    /// Grid distance: 10 per straight step, 14 per diagonal step.
    static int32_t GetDistance(const Node& a, const Node& b) {
        int32_t dx = a.gridX > b.gridX ? a.gridX - b.gridX : b.gridX - a.gridX;
        int32_t dy = a.gridY > b.gridY ? a.gridY - b.gridY : b.gridY - a.gridY;
        return dx < dy ? 14 * dx + 10 * (dy - dx) : 14 * dy + 10 * (dx - dy);
    }

    /// Waits for the next physics tick, then refreshes walkability, the end points and the paths.
    Routine UpdateGrid(Vec3 roadPos);
    /// Moves every node to `newRoadPos` at once and starts a refresh.
    Routine TranslateGrid(Vec3 newRoadPos);

private:
    int32_t Index(const Node* n) const { return int32_t(n - m_grid.data()); }
    bool IsClosed(const Node* n) const { return m_closedStamp[size_t(Index(n))] == m_searchStamp; }

    std::vector<Node> m_grid; // [column * m_rows + row]
    int32_t m_columns = 0, m_rows = 0;
    std::array<std::vector<Node*>, kRetracedPathsCount> m_retracedPaths;
    Heap<Node> m_openSet;
    std::vector<uint32_t> m_closedStamp; // node is closed in the current search when equal to the stamp
    uint32_t m_searchStamp = 0;
    ObstacleQuery m_obstacleQuery;
    IEnemyPathsUpdater* m_enemyHandler = nullptr;
    Handle<Component> m_enemyHandlerComponent; // set when the updater is a component
    bool m_enemyHandlerIsComponent = false;
};

} // namespace ih
