#pragma once
#include "engine/math/MathUtil.h"
#include "game/framework/StateMachine.h"

namespace ih {

class Enemy;

/// Drives an enemy along its path and matches its pace to the target's: brakes when closer than
/// 10 m along z, launches and boosts harder the further behind it is. One shared instance serves
/// every enemy; its fields are scratch values of the last call.
class PathFollowState final : public State<Enemy> {
public:
    /// Distance along z (metres) at which the enemy neither brakes nor launches.
    static constexpr float kHoldDistance = 10;

    PathFollowState();
    ~PathFollowState() override;
    /// The shared instance (the first one constructed), made on first use.
    static PathFollowState* Instance();

    float movingForce = 0;
    /// Target z − truck z, metres.
    float distanceToTarget = 0;
    /// Target velocity along z, m/s.
    float targetForwardVelocity = 0;
    float currentSpeedClamped = 0;
    float newSteeringForce = 0;
    Vec3 relativeToCurrentNode{0};
    /// Forward acceleration commanded by the last call, m/s² (0 when it braked).
    float boostForce = 0;

    void EnterState(Enemy*) override {}
    void ExitState(Enemy*) override {}
    /// Throttle from MovingForce, then steering by path plus side-sensor avoidance.
    void UpdateState(Enemy* enemy) override;

    /// d < 10: drag |v − d| × 0.01; d > 10: launch and boost 2 × |d × v| × 0.01; returns that share
    /// (0 when braking) plus d × v × 0.0001 as the throttle factor.
    float MovingForce(Enemy* enemy);
    float PathFollowSteeringForce(Enemy* enemy);

private:
    static inline PathFollowState* s_instance = nullptr;
};

} // namespace ih
