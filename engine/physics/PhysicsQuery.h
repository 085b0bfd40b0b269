#pragma once
#include "engine/math/MathUtil.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <vector>

class btCollisionObject;

namespace ih {

class Collider;
class PhysicsWorld;

/// Ray and sphere queries: the broad phase picks the candidates (rays from its ray trees, nearest
/// first and never beyond the closest hit so far; spheres from Bullet's trees), exact tests
/// against each candidate's box, sphere or capsule colliders decide. Per collider, not per Bullet
/// object, so every part of a compound body is filtered by its own layer and trigger flag. Of
/// colliders hit at the same distance the ray reports the first met.
class PhysicsQuery {
public:
    static bool Raycast(PhysicsWorld& w, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance, uint32_t layerMask);
    /// Colliders touching the sphere: into `vec` when given, else into `buffer` (at most
    /// `capacity`); with `firstOnly` it stops looking after the first. Returns the count stored
    /// (or found, with `firstOnly`).
    static int Overlap(PhysicsWorld& w, const Vec3& center, float radius, uint32_t layerMask,
                       std::vector<Collider*>* vec, Collider** buffer, int capacity, bool firstOnly);

    /// Whether a query with this mask looks at the collider at all.
    static bool Eligible(const Collider* c, uint32_t layerMask, bool hitTriggers);
    /// Calls f(collider) for each collider behind a Bullet object.
    template <class F> static void ForEachCollider(const btCollisionObject* o, F&& f);
};

} // namespace ih
