#pragma once
#include "engine/math/MathUtil.h"

namespace ih {

class Enemy;

/// Steering toward the enemy's current path node, shared by both follow states. The speed in
/// km/h, clamped to 0..10, doubles as the look-ahead in metres: a node no further ahead along z
/// than that counts as reached and the next one is taken (and removed from the shared pool list).
/// Returns the sine of the bearing to the node (positive to the right), or 0 without a path or
/// once the path is used up. The three outputs are the calling state's scratch fields.
float PathFollowSteering(Enemy& enemy, float& currentSpeedClamped, Vec3& relativeToCurrentNode,
                         float& newSteeringForce);

/// x of a local offset divided by its length; 0 for a zero offset.
float SineOfBearing(const Vec3& local);

} // namespace ih
