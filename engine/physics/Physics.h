#pragma once
#include "engine/math/MathUtil.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ih {

class Collider;

/// Queries and settings of the physics world. Queries see every enabled collider at its current
/// pose (changes made since the last tick included) and filter by layer mask (bit i = layer i);
/// they hit triggers unless `SetQueriesHitTriggers(false)`. Nothing here allocates in steady play.
class Physics {
public:
    /// The closest collider on `layerMask` along the ray from `origin` in `direction` (any
    /// length, normalised here) within `maxDistance` metres. A ray that starts inside a collider
    /// does not hit that collider. On a miss `hit` is reset and false returned.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                        uint32_t layerMask);
    /// Whether any collider on `layerMask` touches the sphere (centre in world space, metres).
    static bool CheckSphere(const Vec3& center, float radius, uint32_t layerMask);
    /// Every collider on `layerMask` touching the sphere, into `results` (cleared first; it keeps
    /// its capacity, so a reused vector stops allocating). Returns the count.
    static int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results,
                             uint32_t layerMask);
    /// The same into a fixed buffer; stores at most `capacity` colliders and returns how many.
    static int OverlapSphereNonAlloc(const Vec3& center, float radius, Collider** results, int capacity,
                                     uint32_t layerMask);

    /// m/s², world space (default (0, -9.81, 0)).
    static Vec3 gravity();
    static void SetGravity(const Vec3& g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

    /// Contacts between the two layers on or off (rays and overlaps are not affected).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// Reads the "collision" key of a project file now (see CollisionMatrix::Load). Without this
    /// call the world reads `project.json` of the asset root whenever that root changes.
    static bool LoadCollisionMatrix(const std::string& projectFile);

    /// Accepted for engines that split their broad phase into regions over a box; the trees of
    /// this broad phase have no regions and rebuild or adapt by themselves, so this does nothing.
    static void RebuildBroadphaseRegions(const Bounds& worldBounds, int subdivisions);

    /// Physics ticks simulated since start-up.
    static uint64_t tickCount();
};

} // namespace ih
