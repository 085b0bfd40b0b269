/*
 * Converts an enemy's path into one steering value: it moves on to the next node when the current
 * one is near, then takes the bearing in the truck's local frame. At most one node is taken per
 * call.
 */
#include "game/enemies/PathSteering.h"

#include "engine/core/GameObject.h"
#include "game/enemies/Enemy.h"
#include "game/pathfinding/Node.h"
#include "game/vehicle/Truck.h"

#include <algorithm>

namespace ih {

namespace {
/// Look-ahead bounds, metres (read from the speed in km/h).
constexpr float kMinLookAhead = 0, kMaxLookAhead = 10;
} // namespace

float SineOfBearing(const Vec3& local) {
    const float length = glm::length(local);
    // A local offset of (3, 0, 4) gives 3 / 5 = 0.6; a node straight behind gives 0, just like one
    // straight ahead.
    return length > 0 ? local.x / length : 0.f;
}

float PathFollowSteering(Enemy& enemy, float& currentSpeedClamped, Vec3& relativeToCurrentNode,
                         float& newSteeringForce) {
    Truck* truck = enemy.truck.Get();
    if (!truck || !enemy.PathCheck() || !enemy.currentNode) return 0;
    std::vector<Node*>& path = *enemy.path;
    currentSpeedClamped = std::clamp(truck->CurrentSpeed(), kMinLookAhead, kMaxLookAhead);
    const Vec3 truckPos = truck->transform()->position();
    // The clamped speed is never below 0, so a node level with or behind the truck counts as
    // reached even at a standstill.
    if (currentSpeedClamped >= enemy.currentNode->worldPosition.z - truckPos.z) {
        enemy.targetIndex++;
        if (enemy.targetIndex < 0 || enemy.targetIndex > int32_t(path.size()) - 1) return 0;
        // The first entry stays while the following ones are consumed, so the index steps back.
        enemy.currentNode = path[size_t(enemy.targetIndex)];
        // With index 0 this takes path[1], removes it and returns to index 0, so the next call
        // finds the following node at 1 again.
        path.erase(path.begin() + enemy.targetIndex);
        enemy.targetIndex--;
    }
    relativeToCurrentNode = truck->transform()->InverseTransformPoint(enemy.currentNode->worldPosition);
    newSteeringForce = SineOfBearing(relativeToCurrentNode);
    return newSteeringForce;
}

} // namespace ih
