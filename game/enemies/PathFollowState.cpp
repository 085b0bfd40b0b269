/*
 * Turns an enemy's gap to its target into throttle, brake and boost, and its path into steering.
 * MovingForce acts on the truck itself (drag, launch, boost) before its result reaches Moving, so
 * calling it is more than a query.
 */
#include "game/enemies/PathFollowState.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/PathSteering.h"
#include "game/vehicle/Truck.h"

#include <cmath>

namespace ih {

PathFollowState::PathFollowState() {
    if (!s_instance) s_instance = this;
}

PathFollowState::~PathFollowState() {
    if (s_instance == this) s_instance = nullptr;
}

PathFollowState* PathFollowState::Instance() {
    if (!s_instance) {
        static PathFollowState shared;
        (void)shared;
    }
    return s_instance;
}

void PathFollowState::UpdateState(Enemy* enemy) {
    Truck* truck = enemy->truck.Get();
    if (!truck) return;
    truck->Moving(MovingForce(enemy));
    truck->Steering(PathFollowSteeringForce(enemy) + enemy->AvoidForce());
}

float PathFollowState::MovingForce(Enemy* enemy) {
    movingForce = 0;
    // Cleared on entry because the previous caller may have been another enemy.
    boostForce = 0;
    Truck* truck = enemy->truck.Get();
    Rigidbody* target = enemy->targetRigidbody();
    if (!truck || !target) return movingForce;
    distanceToTarget = target->position().z - truck->transform()->position().z;
    targetForwardVelocity = target->velocity().z;
    // With d = 30 and v = 20 the share is 6, the boost 12 and the result 6.06; with d = 4 the drag
    // is 0.16 and the result 0.008.
    const float d = distanceToTarget, v = targetForwardVelocity;
    if (d < kHoldDistance) {
        // The bigger the mismatch between the target's pace and the gap, the harder it brakes.
        truck->StopTruck(std::abs(v - d) * 0.01f);
    } else if (d > kHoldDistance) {
        truck->LaunchTruck();
        movingForce = std::abs(d * v) * 0.01f;
        boostForce = 2 * movingForce;
        truck->SetBoost(boostForce);
    }
    // Added after the boost is set, so the boost leaves it out; it turns negative once the target
    // is behind.
    movingForce += d * v * 0.0001f;
    return movingForce;
}

float PathFollowState::PathFollowSteeringForce(Enemy* enemy) {
    return PathFollowSteering(*enemy, currentSpeedClamped, relativeToCurrentNode, newSteeringForce);
}

} // namespace ih
