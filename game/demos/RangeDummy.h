#pragma once
#include "engine/math/MathUtil.h"
#include "game/framework/MonoCached.h"

namespace ih {

class EntityCondition;
class Rigidbody;
class ShootingRange;

/// A target on the shooting range: drives back and forth across its lane, takes damage through
/// its condition, explodes at zero and is brought back by the range.
class RangeDummy final : public MonoCached {
    IH_COMPONENT(RangeDummy)
public:
    /// Metres per second along the lane.
    float speed = 4.f;
    /// The lane runs from -halfWidth to +halfWidth metres along x around the start position.
    float halfWidth = 15.f;
    /// Condition after every revival.
    float maxCondition = 2500.f;

    Rigidbody* body() const { return m_body; }
    EntityCondition* condition() const { return m_condition; }
    /// Back at the start of its lane with full condition.
    void Revive();
    /// Set by the range that brings it back.
    void SetRange(ShootingRange* range) { m_range = range; }

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void CustomFixedUpdate() override;

private:
    void OnZeroCondition();

    Rigidbody* m_body = nullptr;
    EntityCondition* m_condition = nullptr;
    ShootingRange* m_range = nullptr;
    Vec3 m_start{0};
    float m_direction = 1.f;
};

} // namespace ih
