#pragma once
#include "engine/math/MathUtil.h"
#include "game/pathfinding/IHeapItem.h"

#include <cstdint>
#include <vector>

namespace ih {

/// One cell of the path grid. Nodes live as long as their grid; searches write their cost fields
/// in place and never reset them.
class Node final : public IHeapItem<Node> {
public:
    Node(bool walkable, const Vec3& worldPosition, int32_t gridX, int32_t gridY);

    /// No obstacle collider overlaps the node's test sphere.
    bool walkable = false;
    /// Cleared on every walkability pass.
    bool isUsed = false;
    /// Centre of the node in world space, metres.
    Vec3 worldPosition{0};
    /// Column, 0..pathGridWidth-1 (0 furthest towards +x).
    int32_t gridX = 0;
    /// Row, 0..pathGridHeight-1 (0 furthest towards +z).
    int32_t gridY = 0;
    /// Cost from the search's start node (10 per straight step, 14 per diagonal one).
    int32_t gCost = 0;
    /// Estimated cost to the search's end node.
    int32_t hCost = 0;
    /// Extra cost for entering this node (>= 0).
    int32_t weight = 0;
    /// Predecessor on the best route found so far, or null.
    Node* parent = nullptr;
    /// Up to 8 adjacent nodes, in the order a search examines them.
    std::vector<Node*> neighbours;

    int32_t fCost() const { return gCost + hCost; }

    /// Lower fCost ranks higher; on equal fCost the lower hCost does.
    int CompareTo(const Node& other) const override {
        int c = Compare(fCost(), other.fCost());
        if (c == 0) c = Compare(hCost, other.hCost);
        return -c;
    }
    /// The same order as CompareTo in one number (smaller ranks higher): fCost in the high half,
    /// hCost below it, shifted so that the order holds for negative values too.
    int64_t heapKey() const {
        return int64_t(uint64_t(int64_t(fCost())) << 32 | (uint32_t(hCost) ^ 0x80000000u));
    }
    int32_t heapIndex() const override { return m_heapIndex; }
    void SetHeapIndex(int32_t index) override { m_heapIndex = index; }

private:
    static int Compare(int32_t a, int32_t b) { return (a > b) - (a < b); }
    int32_t m_heapIndex = 0;
};

} // namespace ih
