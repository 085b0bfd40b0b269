/*
 * Passes static calls on to the one PhysicsWorld: queries run through PhysicsQuery, settings are
 * read and written on the world, and layer pairs live in CollisionMatrix.
 * PhysicsWorld::CheckMatrix, which also runs at the start of each fixed step, refilters the pairs
 * when the matrix's revision has changed.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/PhysicsWorld.h"

namespace ih {

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
    return PhysicsQuery::Raycast(PhysicsWorld::Get(), origin, direction, hit, maxDistance, layerMask);
}

bool Physics::CheckSphere(const Vec3& center, float radius, uint32_t layerMask) {
    // With neither vector nor buffer the query only counts, and stopping at the first touch makes
    // the result 0 or 1.
    return PhysicsQuery::Overlap(PhysicsWorld::Get(), center, radius, layerMask, nullptr, nullptr, 0, true) >
           0;
}

int Physics::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results,
                           uint32_t layerMask) {
    return PhysicsQuery::Overlap(PhysicsWorld::Get(), center, radius, layerMask, &results, nullptr, 0, false);
}

int Physics::OverlapSphereNonAlloc(const Vec3& center, float radius, Collider** results, int capacity,
                                   uint32_t layerMask) {
    // Without this check a null buffer with a positive capacity would be written through.
    if (!results || capacity <= 0) return 0;
    return PhysicsQuery::Overlap(PhysicsWorld::Get(), center, radius, layerMask, nullptr, results, capacity,
                                 false);
}

Vec3 Physics::gravity() {
    return PhysicsWorld::Get().gravity;
}
void Physics::SetGravity(const Vec3& g) {
    // Takes effect at the next step, which hands this value to each body's Integrate; Bullet's own
    // gravity stays zero.
    PhysicsWorld::Get().gravity = g;
}
bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Get().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool on) {
    PhysicsWorld::Get().queriesHitTriggers = on;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsWorld::Get().CheckMatrix(); // the project's matrix first, so this edit is not overwritten
    CollisionMatrix::SetCollides(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // A project matrix not read yet is loaded first, so the answer reflects it.
    PhysicsWorld::Get().CheckMatrix();
    return !CollisionMatrix::Collides(layerA, layerB);
}

bool Physics::LoadCollisionMatrix(const std::string& projectFile) {
    // From then on the world no longer reads the asset root's matrix by itself, whatever this
    // returns.
    return PhysicsWorld::Get().LoadMatrix(projectFile);
}

void Physics::RebuildBroadphaseRegions(const Bounds& worldBounds, int subdivisions) {
    (void)worldBounds;
    (void)subdivisions;
}

uint64_t Physics::tickCount() {
    return PhysicsWorld::Get().tickCount();
}

} // namespace ih
