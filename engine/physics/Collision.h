#pragma once
#include "engine/math/MathUtil.h"

namespace ih {

class Collider;
class GameObject;
class Rigidbody;

/// A contact as one of its two parties sees it (Component::OnCollisionEnter / OnCollisionExit).
/// Everything named "other" is the party that did not receive the call.
struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's body, or null when it is static scenery.
    Rigidbody* rigidbody = nullptr;
    /// The other body's object, or the other collider's object when it has no body.
    GameObject* gameObject = nullptr;
    /// The other body's velocity minus the receiver's, m/s, as the two met (before the contact
    /// was resolved); a static party counts as at rest.
    Vec3 relativeVelocity{0};
    /// Deepest contact point, world space.
    Vec3 point{0};
    /// Unit contact normal, world space, pointing from the other collider towards the receiver.
    Vec3 normal{0};
};

} // namespace ih
