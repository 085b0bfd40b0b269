/*
 * Drives an enemy up to a point behind its target. Throttle and brake depend on the gap to that
 * point, while the choice between path and direct steering depends on the gap to the target
 * itself. MovingForce runs first and already brakes or launches the truck before its result is
 * passed to Moving.
 */
#include "game/enemies/PlayerFollowState.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/PathSteering.h"
#include "game/vehicle/Truck.h"

#include <algorithm>
#include <cmath>

namespace ih {

PlayerFollowState::PlayerFollowState() {
    if (!s_instance) s_instance = this;
}

PlayerFollowState::~PlayerFollowState() {
    if (s_instance == this) s_instance = nullptr;
}

PlayerFollowState* PlayerFollowState::Instance() {
    if (!s_instance) {
        static PlayerFollowState shared;
        (void)shared;
    }
    return s_instance;
}

void PlayerFollowState::UpdateState(Enemy* enemy) {
    Truck* truck = enemy->truck.Get();
    if (!truck) return;
    truck->Moving(MovingForce(enemy));
    truck->Steering(SteeringForceOnDistanceBased(enemy) + enemy->AvoidForce());
}

float PlayerFollowState::MovingForce(Enemy* enemy) {
    movingForce = 0;
    Truck* truck = enemy->truck.Get();
    Rigidbody* target = enemy->targetRigidbody();
    if (!truck || !target) return movingForce;
    Transform* t = truck->transform();
    // Only the z part of the forward axis counts: with the target 40 m ahead, a truck facing +z
    // gets d = 30, one turned square to the road gets 40.
    distanceToTarget = target->position().z - kAimBehind * t->forward().z - t->position().z;
    targetForwardVelocity = target->velocity().z;
    const float d = distanceToTarget, v = targetForwardVelocity;
    if (d < kHoldDistance) {
        // With d = 4, v = 20 gives drag 0.16, while v = 2 would give -0.02 and is cut to 0.
        truck->StopTruck(std::max(0.f, (v - d) * 0.01f));
    } else if (d > kHoldDistance) {
        truck->LaunchTruck();
        movingForce = std::abs(d * v) * 0.01f;
    }
    return movingForce;
}

float PlayerFollowState::SteeringForceOnDistanceBased(Enemy* enemy) {
    Truck* truck = enemy->truck.Get();
    Rigidbody* target = enemy->targetRigidbody();
    // Without a target the throttle is 0, but the enemy still steers along its path.
    if (!truck || !target) return PathFollowSteeringForce(enemy);
    // Overwrites the gap MovingForce stored, this time without the 10 m set-back, so after an
    // update the field holds the distance to the target.
    distanceToTarget = target->position().z - truck->transform()->position().z;
    if (distanceToTarget > kChaseDistance || distanceToTarget < 0) return PathFollowSteeringForce(enemy);
    return PlayerFollowSteeringForce(enemy);
}

float PlayerFollowState::PathFollowSteeringForce(Enemy* enemy) {
    return PathFollowSteering(*enemy, currentSpeedClamped, relativeToCurrentNode, newSteeringForce);
}

float PlayerFollowState::PlayerFollowSteeringForce(Enemy* enemy) {
    Truck* truck = enemy->truck.Get();
    Rigidbody* target = enemy->targetRigidbody();
    if (!truck || !target) return 0;
    Transform* t = truck->transform();
    // For a truck facing +z, a target 3 m to the right and 14 m ahead puts the aim point at (3, 0,
    // 4), which steers by 0.6.
    const Vec3 aimPoint = target->position() - kAimBehind * t->forward();
    relativeToPlayer = t->InverseTransformPoint(aimPoint);
    return SineOfBearing(relativeToPlayer);
}

} // namespace ih
