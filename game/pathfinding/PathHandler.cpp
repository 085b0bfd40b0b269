#include "game/pathfinding/PathHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#if IH_PATHFINDING_HAS_PHYSICS
#include "engine/physics/Physics.h"
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace ih {

IH_REGISTER_COMPONENT(PathHandler);

namespace {
// Keeps a mistyped grid size from asking for gigabytes of nodes.
constexpr int64_t kMaxNodes = 1 << 20;
} // namespace

PathHandler::PathHandler() {
#if IH_PATHFINDING_HAS_PHYSICS
    m_obstacleQuery = [](const Vec3& center, float radius, uint32_t mask) {
        return Physics::CheckSphere(center, radius, mask);
    };
#endif
}

void PathHandler::VisitFields(FieldVisitor& v) {
    v.Field("obstacleMask", obstacleMask);
    v.Field("gridOffset", gridOffset);
    v.Field("roadWidth", roadWidth);
    v.Field("pathGridHeight", pathGridHeight);
    v.Field("pathGridWidth", pathGridWidth);
    v.Field("nodeRadius", nodeRadius);
    v.Field("pathsEndPoints", pathsEndPoints);
}

Node* PathHandler::node(int32_t x, int32_t y) {
    if (x < 0 || x >= m_columns || y < 0 || y >= m_rows) return nullptr;
    return &m_grid[size_t(x) * size_t(m_rows) + size_t(y)];
}

Vec3 PathHandler::NodePosition(const Vec3& roadPos, int32_t x, int32_t y) const {
    float c = cellSize();
    return roadPos - (gridOffset.x + c * (float(x) + 0.5f)) * Vec3(1, 0, 0) -
           (gridOffset.z + c * (float(y) + 0.5f)) * Vec3(0, 0, 1);
}

bool PathHandler::IsWalkable(const Vec3& worldPosition) const {
    return !m_obstacleQuery || !m_obstacleQuery(worldPosition, nodeRadius, obstacleMask.value);
}

void PathHandler::InjectEnemyHandler(IEnemyPathsUpdater* enemyHandler) {
    m_enemyHandler = enemyHandler;
    auto* component = dynamic_cast<Component*>(enemyHandler);
    m_enemyHandlerIsComponent = component != nullptr;
    m_enemyHandlerComponent = component;
}

void PathHandler::CreateGrid(const Vec3& roadPos) {
    m_grid.clear();
    m_columns = m_rows = 0;
    int64_t count = int64_t(pathGridWidth) * int64_t(pathGridHeight);
    if (pathGridWidth < 1 || pathGridHeight < 1 || count > kMaxNodes || !(roadWidth > 0) ||
        !std::isfinite(roadWidth)) {
        Debug::LogError("PathHandler '" + (gameObject() ? gameObject()->name() : std::string()) +
                        "': a path grid of " + std::to_string(pathGridWidth) + " x " +
                        std::to_string(pathGridHeight) + " nodes over " + std::to_string(roadWidth) +
                        " m of road cannot be built; enemies get no paths");
    } else {
        m_columns = pathGridWidth;
        m_rows = pathGridHeight;
        m_grid.reserve(size_t(count));
        for (int32_t x = 0; x < m_columns; ++x)
            for (int32_t y = 0; y < m_rows; ++y) {
                Vec3 p = NodePosition(roadPos, x, y);
                m_grid.emplace_back(IsWalkable(p), p, x, y);
            }
    }
    pathsEnd = Vec3(0);

    // Everything a search needs is sized here, once: no search allocates afterwards.
    size_t nodes = m_grid.size();
    for (auto& list : m_retracedPaths) {
        list.clear();
        list.reserve(nodes);
    }
    freeRetracedPathsIndex = 0;
    m_openSet = Heap<Node>(int32_t(nodes));
    m_closedStamp.assign(nodes, 0);
    m_searchStamp = 0;

    AddNeighboursToNodes();
    StartCoroutine(UpdateGrid(roadPos));
}

void PathHandler::AddNeighboursToNodes() {
    for (Node& n : m_grid) {
        n.neighbours.clear();
        for (int32_t dx = -1; dx <= 1; ++dx)
            for (int32_t dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0) continue;
                if (Node* neighbour = node(n.gridX + dx, n.gridY + dy)) n.neighbours.push_back(neighbour);
            }
    }
}

void PathHandler::StartTranslateGrid(const Vec3& newRoadPos) {
    StartCoroutine(TranslateGrid(newRoadPos));
}

Routine PathHandler::TranslateGrid(Vec3 newRoadPos) {
    for (Node& n : m_grid)
        n.worldPosition = NodePosition(newRoadPos, n.gridX, n.gridY);
    StartCoroutine(UpdateGrid(newRoadPos));
    co_await NextFrame{};
}

Routine PathHandler::UpdateGrid(Vec3 roadPos) {
    // Colliders of a tile placed this frame take part in queries only after the next physics tick.
    co_await WaitForFixedUpdate{};
    for (Node& n : m_grid) {
        n.walkable = IsWalkable(n.worldPosition);
        n.isUsed = false;
    }
    for (auto& endPoint : pathsEndPoints) {
        Transform* t = endPoint.Get();
        if (!t) continue;
        // The row count goes in as metres, whatever the cell size: the end points sit just past
        // the front of a grid of 1 m cells.
        pathsEnd = Vec3(t->position().x, roadPos.y, roadPos.z + float(pathGridHeight));
        t->SetPosition(pathsEnd);
    }
    UpdateEnemiesPaths();
}

void PathHandler::UpdateEnemiesPaths() {
    if (!m_enemyHandler) return;
    if (m_enemyHandlerIsComponent && !m_enemyHandlerComponent) return; // destroyed with its scene
    m_enemyHandler->StartUpdateEnemiesPaths(this);
}

Node* PathHandler::FindClosestNodeTo(const Vec3& targetPosition) {
    Node* best = nullptr;
    float bestSq = 0, bestDistance = 0;
    for (Node& n : m_grid) {
        if (!n.walkable) continue;
        Vec3 d = n.worldPosition - targetPosition;
        float sq = glm::dot(d, d);
        // The square root is monotonic, so it only has to be taken when the square improves;
        // comparing the roots keeps "strictly nearer" exact where two squares round to one root.
        if (best && sq >= bestSq) continue;
        float distance = std::sqrt(sq);
        if (best && !(distance < bestDistance)) continue;
        best = &n;
        bestSq = sq;
        bestDistance = distance;
    }
    return best;
}

std::vector<Node*>* PathHandler::FindPath(const Vec3& startPos, const Vec3& targetPos) {
    Node* startNode = FindClosestNodeTo(startPos);
    Node* targetNode = FindClosestNodeTo(targetPos);
    if (!startNode || !targetNode) return nullptr;

    // Only cost differences steer the search, so starting from 0 finds the same route as starting
    // from whatever an earlier search left, and costs cannot creep up over a long session.
    startNode->gCost = 0;
    m_openSet.Clear();
    if (++m_searchStamp == 0) {
        std::fill(m_closedStamp.begin(), m_closedStamp.end(), 0u);
        m_searchStamp = 1;
    }
    m_openSet.Add(startNode);

    while (m_openSet.count() > 0) {
        Node* current = m_openSet.RemoveFirst();
        m_closedStamp[size_t(Index(current))] = m_searchStamp;
        if (current == targetNode) return RetracePath(startNode, targetNode);

        for (Node* neighbour : current->neighbours) {
            if (!neighbour->walkable || IsClosed(neighbour)) continue;
            int32_t newCost = current->gCost + GetDistance(*current, *neighbour) + neighbour->weight;
            bool open = m_openSet.Contains(neighbour);
            if (open && newCost >= neighbour->gCost) continue;
            neighbour->gCost = newCost;
            neighbour->hCost = GetDistance(*neighbour, *targetNode);
            neighbour->parent = current;
            if (open)
                m_openSet.UpdateItem(neighbour);
            else
                m_openSet.Add(neighbour);
        }
    }
    return nullptr;
}

std::vector<Node*>* PathHandler::RetracePath(Node* startNode, Node* endNode) {
    if (freeRetracedPathsIndex < kRetracedPathsCount - 1 && freeRetracedPathsIndex >= 0) {
        freeRetracedPathsIndex++;
    } else {
        for (auto& list : m_retracedPaths)
            list.clear();
        freeRetracedPathsIndex = 1;
    }
    std::vector<Node*>& path = m_retracedPaths[size_t(freeRetracedPathsIndex)];
    if (!startNode || !endNode) return &path;

    // A parent chain that never reaches the start (nodes from different searches) gives no route
    // rather than an endless walk.
    size_t limit = m_grid.size();
    Node* current = endNode;
    while (current != startNode) {
        if (!current || path.size() >= limit) {
            path.clear();
            return &path;
        }
        path.push_back(current);
        current = current->parent;
    }
    std::reverse(path.begin(), path.end());
    return &path;
}

} // namespace ih
