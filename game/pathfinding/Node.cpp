/*
 * Constructs one grid cell, reserving neighbour space so that adding eight reallocates nothing.
 */
#include "game/pathfinding/Node.h"

namespace ih {

Node::Node(bool walkable_, const Vec3& worldPosition_, int32_t gridX_, int32_t gridY_)
    : walkable(walkable_), worldPosition(worldPosition_), gridX(gridX_), gridY(gridY_) {
    neighbours.reserve(8);
}

} // namespace ih
