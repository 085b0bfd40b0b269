#include "game/vehicle/RaycastWheel.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace ih {

IH_REGISTER_COMPONENT(RaycastWheel);

void RaycastWheel::VisitFields(FieldVisitor& v) {
    v.Field("motorTorque", motorTorque);
    v.Field("steerAngle", steerAngle);
    v.Field("interactibleWith", interactibleWith);
    v.Field("wheelRadius", wheelRadius);
    v.Field("suspensionRange", suspensionRange);
    v.Field("suspensionForce", suspensionForce);
    v.Field("suspensionDamp", suspensionDamp);
    v.Field("compressionFrictionFactor", compressionFrictionFactor);
    v.Field("sidewaysFriction", sidewaysFriction);
    v.Field("sidewaysDamp", sidewaysDamp);
    v.Field("forwardFriction", forwardFriction);
    v.Field("parentRigidbody", parentRigidbody);
}

void RaycastWheel::Awake() {
    _transform = transform();
}

void RaycastWheel::CustomFixedUpdate() {
    Rigidbody* body = parentRigidbody.Get();
    if (!body) return; // inert until the truck has set it up

    // Steering about the wheel's current up axis (read before the new rotation is set).
    _transform->SetLocalRotation(Math::AngleAxis(steerAngle, _transform->up()));
    // The ray from the mount point down, as long as the travel plus the radius.
    speed = Math::Magnitude(body->velocity());
    wheelDownDirection = -_transform->up();
    const float rayLength = suspensionRange + wheelRadius;
    bool met =
        Physics::Raycast(_transform->position(), wheelDownDirection, hit, rayLength, interactibleWith.value);
    // Nothing below, or only the own truck: no force.
    if (!met || hit.collider->transform()->root() == _transform->root()) {
        isGrounded = false;
        return;
    }
    isGrounded = true;

    // Velocity of the body at the contact point, in the wheel's axes.
    wheelPointVelocity = body->GetPointVelocity(hit.point);
    const Vec3 lv = _transform->InverseTransformDirection(wheelPointVelocity);
    // Spring: 0 at the end of the ray, full force with the ground at the mount point.
    compression = 1.f - hit.distance / rayLength;
    relativeSuspensionForce = -wheelDownDirection * compression * suspensionForce;
    // Damper on the vertical velocity.
    wheelPointInversedVelocity = Vec3(0, lv.y, 0);
    shockDrag = _transform->TransformDirection(wheelPointInversedVelocity) * -suspensionDamp;
    // Longitudinal: zero while the contact point rolls straight ahead with the body.
    forwardDifference = lv.z - speed;
    forwardDifferenceDirection.z = -forwardDifference;
    newForwardFriction =
        Math::Lerp(forwardFriction, forwardFriction * compression, compressionFrictionFactor);
    forwardForce = _transform->TransformDirection(forwardDifferenceDirection) * newForwardFriction;
    // Lateral friction and damping against sideways sliding.
    sidewaysDifference = lv.x;
    sideDifferenceDirection.x = -lv.x;
    newSideFriction = Math::Lerp(sidewaysFriction, sidewaysFriction * compression, compressionFrictionFactor);
    sideForce = _transform->TransformDirection(sideDifferenceDirection) * newSideFriction;
    wheelPointInversedVelocity = Vec3(lv.x, 0, 0);
    sideDrag = _transform->TransformDirection(wheelPointInversedVelocity) * -sidewaysDamp;
    // Drive, and the sum at the mount point.
    motorForce = _transform->forward() * motorTorque;
    resultForce = motorForce + relativeSuspensionForce + shockDrag - forwardForce + sideForce + sideDrag;
    body->AddForceAtPosition(resultForce, _transform->position(), ForceMode::Force);
}

void RaycastWheel::VisualWheelSync(Transform* visualWheel) {
    if (!visualWheel) return;
    const float offset = isGrounded ? hit.distance - wheelRadius : suspensionRange;
    visualWheel->SetPosition(transform()->position() + wheelDownDirection * offset);
    visualWheel->SetLocalEulerAngles(-wheelDownDirection * steerAngle);
}

} // namespace ih
