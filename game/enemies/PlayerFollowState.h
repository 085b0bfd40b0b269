#pragma once
#include "engine/math/MathUtil.h"
#include "game/framework/StateMachine.h"

namespace ih {

class Enemy;

/// Closes in on a point 10 m behind the target (measured along the enemy's own forward axis) and
/// steers straight at it while the target is 0..30 m ahead along z; further behind, or once past
/// the target, it steers by its path. One shared instance; fields are scratch values.
class PlayerFollowState final : public State<Enemy> {
public:
    /// Metres behind the target the enemy aims for.
    static constexpr float kAimBehind = 10;
    /// Gap along z to the aim point (metres) at which it neither brakes nor launches.
    static constexpr float kHoldDistance = 5;
    /// Beyond this distance ahead along z (metres) it steers by its path.
    static constexpr float kChaseDistance = 30;

    PlayerFollowState();
    ~PlayerFollowState() override;
    /// The shared instance (the first one constructed), made on first use.
    static PlayerFollowState* Instance();

    float movingForce = 0;
    float distanceToTarget = 0;
    float targetForwardVelocity = 0;
    float currentSpeedClamped = 0;
    float newSteeringForce = 0;
    Vec3 relativeToCurrentNode{0};
    /// The aim point in the truck's local frame, metres.
    Vec3 relativeToPlayer{0};

    void EnterState(Enemy*) override {}
    void ExitState(Enemy*) override {}
    void UpdateState(Enemy* enemy) override;

    /// d = gap along z to the aim point. d < 5: drag (v − d) × 0.01, never below 0 (a negative
    /// drag would speed the truck up); d > 5: launch, throttle |d × v| × 0.01. No boost.
    float MovingForce(Enemy* enemy);
    /// Path steering while the target is more than 30 m ahead or behind; aim-point steering else.
    float SteeringForceOnDistanceBased(Enemy* enemy);
    float PathFollowSteeringForce(Enemy* enemy);
    /// Sine of the bearing to the aim point, positive to the right.
    float PlayerFollowSteeringForce(Enemy* enemy);

private:
    static inline PlayerFollowState* s_instance = nullptr;
};

} // namespace ih
