#pragma once
#include "engine/math/MathUtil.h"

namespace ih {

/// Exact ray and sphere tests against the collider shapes, in world space. Rays take a unit
/// direction and report the entry distance `t` (0..maxT) and the outward normal there; a ray that
/// starts inside a shape does not hit it.
namespace QueryGeometry {
bool RayBox(const Vec3& origin, const Vec3& dir, const Vec3& center, const Quat& rotation,
            const Vec3& halfExtents, float maxT, float& t, Vec3& normal);
bool RaySphere(const Vec3& origin, const Vec3& dir, const Vec3& center, float radius, float maxT, float& t,
               Vec3& normal);
/// Capsule around the segment a..b.
bool RayCapsule(const Vec3& origin, const Vec3& dir, const Vec3& a, const Vec3& b, float radius, float maxT,
                float& t, Vec3& normal);

bool SphereBox(const Vec3& center, float radius, const Vec3& boxCenter, const Quat& rotation,
               const Vec3& halfExtents);
bool SphereSphere(const Vec3& center, float radius, const Vec3& other, float otherRadius);
bool SphereCapsule(const Vec3& center, float radius, const Vec3& a, const Vec3& b, float capsuleRadius);

/// The point of segment a..b closest to p.
Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b);
} // namespace QueryGeometry

} // namespace ih
