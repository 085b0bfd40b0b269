#pragma once
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"
#include "game/framework/MonoCached.h"

namespace ih {

class Rigidbody;
class Transform;

/// One wheel of a truck, without the physics engine's wheel model: every physics tick it casts
/// one ray down from its mount point (its object's position; up points away from the ground,
/// forward is the rolling direction) and pushes the truck's body at that point with a spring,
/// a damper, longitudinal and lateral friction and the drive force. The truck sets
/// `parentRigidbody`, `motorTorque` and `steerAngle`, and asks for the visible wheel's pose.
class RaycastWheel final : public MonoCached {
    IH_COMPONENT(RaycastWheel)
public:
    // Commands from the truck.
    /// Drive force along the wheel's forward direction, newtons (a force despite the name).
    float motorTorque = 0;
    /// Degrees about the wheel's up axis; positive turns right.
    float steerAngle = 0;

    // Authored parameters.
    /// Layers the suspension ray can hit.
    LayerMask interactibleWith;
    /// Metres.
    float wheelRadius = 0.5f;
    /// Suspension travel below the mount point, metres.
    float suspensionRange = 0.1f;
    /// Spring force at full compression, newtons.
    float suspensionForce = 0;
    /// Damping of the contact point's vertical velocity, N per m/s.
    float suspensionDamp = 0;
    /// 0..1 (clamped): how far the friction coefficients follow the compression.
    float compressionFrictionFactor = 0;
    /// Lateral friction, N per m/s.
    float sidewaysFriction = 0;
    /// Lateral damping, N per m/s.
    float sidewaysDamp = 0;
    /// Longitudinal friction, N per m/s.
    float forwardFriction = 0;

    /// The truck's body; set by the truck before the first physics tick.
    Handle<Rigidbody> parentRigidbody;

    /// Whether the ray met ground other than the own truck in the last physics tick.
    bool IsGrounded() const { return isGrounded; }
    /// The last ray result (reset when the ray met nothing).
    const RaycastHit& Hit() const { return hit; }

    /// Places the visible wheel model from the last physics tick: its centre one radius above
    /// the contact point (or at full extension in the air), turned by the steering angle.
    void VisualWheelSync(Transform* visualWheel);

    // State of the last physics tick, for the truck and for inspection.
    float speedAtTick() const { return speed; }
    float compressionAtTick() const { return compression; }
    float forwardFrictionAtTick() const { return newForwardFriction; }
    float sideFrictionAtTick() const { return newSideFriction; }
    const Vec3& resultForceAtTick() const { return resultForce; }
    const Vec3& forwardForceAtTick() const { return forwardForce; }
    const Vec3& suspensionForceAtTick() const { return relativeSuspensionForce; }

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void CustomFixedUpdate() override;

private:
    // State of the last physics tick; working values live here so a tick allocates nothing.
    float speed = 0;
    bool isGrounded = false;
    RaycastHit hit;
    Vec3 wheelDownDirection{0};
    Vec3 wheelPointVelocity{0};
    Vec3 wheelPointInversedVelocity{0};
    Vec3 relativeSuspensionForce{0};
    Vec3 shockDrag{0};
    Vec3 forwardForce{0};
    Vec3 sideForce{0};
    Vec3 sideDrag{0};
    Vec3 motorForce{0};
    Vec3 resultForce{0};
    Vec3 forwardDifferenceDirection{0};
    Vec3 sideDifferenceDirection{0};
    Transform* _transform = nullptr;
    float compression = 0;
    float forwardDifference = 0;
    float newForwardFriction = 0;
    float sidewaysDifference = 0;
    float newSideFriction = 0;
};

} // namespace ih
