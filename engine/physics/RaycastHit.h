#pragma once
#include "engine/math/MathUtil.h"

namespace ih {

class Collider;
class Rigidbody;

/// Result of a ray query. Pointers stay valid until the collider or body is destroyed.
struct RaycastHit {
    /// Where the ray met the collider's surface, world space.
    Vec3 point{0};
    /// Unit surface normal at `point`, pointing out of the collider.
    Vec3 normal{0};
    /// Metres from the ray's origin to `point`.
    float distance = 0;
    Collider* collider = nullptr;
    /// The body the collider moves with, or null for static scenery.
    Rigidbody* rigidbody = nullptr;
};

} // namespace ih
