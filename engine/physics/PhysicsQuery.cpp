/*
 * Answers ray and sphere queries in two stages. Each query first syncs the world, so that pending
 * changes count, then gives the broad phase a callback whose `process` receives candidate objects.
 * There ForEachCollider unpacks the object into colliders, Eligible filters them, and
 * QueryGeometry tests the exact shape at its world pose. The ray callback keeps the closest hit
 * and shortens the ray as it goes; the overlap callback gathers or counts what touches.
 */
#include "engine/physics/PhysicsQuery.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BodyObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QueryGeometry.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace ih {
namespace {
// Longer rays are cut here: the broad phase needs finite ends.
constexpr float kMaxRay = 1e5f;

// End points of a capsule's core segment in world space. With axis 1, half length 0.5, no rotation
// and p = (0, 2, 0), they are (0, 1.5, 0) and (0, 2.5, 0).
void Segment(const Collider* c, const Vec3& p, const Quat& q, Vec3& a, Vec3& b) {
    Vec3 axis(0);
    axis[c->axis()] = c->worldSegmentHalf();
    a = p - q * axis;
    b = p + q * axis;
}

struct RayCallback final : btBroadphaseRayCallback {
    Vec3 origin, dir;
    float limit; // the ray's length
    float best;  // closest hit so far, or the length plus a rounding slack
    uint32_t mask;
    bool triggers;
    RaycastHit* hit;
    bool found = false;

    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        PhysicsQuery::ForEachCollider(o, [&](Collider* c) {
            if (!PhysicsQuery::Eligible(c, mask, triggers)) return;
            Vec3 p, n;
            Quat q;
            PhysicsWorld::ShapeWorldPose(c, p, q);
            float t = 0;
            bool ok = false;
            switch (c->shapeKind()) {
            case ColliderShape::Box:
                ok = QueryGeometry::RayBox(origin, dir, p, q, c->worldHalfExtents(), best, t, n);
                break;
            case ColliderShape::Sphere:
                ok = QueryGeometry::RaySphere(origin, dir, p, c->worldRadius(), best, t, n);
                break;
            case ColliderShape::Capsule: {
                Vec3 a, b;
                Segment(c, p, q, a, b);
                ok = QueryGeometry::RayCapsule(origin, dir, a, b, c->worldRadius(), best, t, n);
                break;
            }
            }
            // Until something is found `hit->distance` means nothing, so only later hits are
            // compared with it; a tie keeps the earlier one.
            if (!ok || (found && t >= hit->distance)) return;
            found = true;
            // For a length of 10, `best` starts near 10.00004, so a hit at 10.00002 is accepted
            // and reported as 10.
            t = std::min(t, limit); // within the rounding slack past the end
            best = t;
            m_lambda_max = t; // nothing beyond it can be closer
            hit->point = origin + dir * t;
            hit->normal = n;
            hit->distance = t;
            hit->collider = c;
            hit->rigidbody = PhysicsWorld::BodyOf(o);
        });
        return true;
    }
};

struct OverlapCallback final : btBroadphaseAabbCallback {
    Vec3 center;
    float radius;
    uint32_t mask;
    bool triggers, firstOnly;
    std::vector<Collider*>* vec;
    Collider** buffer;
    int capacity;
    int count = 0;

    bool process(const btBroadphaseProxy* proxy) override {
        // Once one is found, further candidates cost only this check, even if the tree walk goes
        // on after a false.
        if (firstOnly && count > 0) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        PhysicsQuery::ForEachCollider(o, [&](Collider* c) {
            // One compound body can hand over several colliders in a row, so the first-only test
            // is repeated for each.
            if ((firstOnly && count > 0) || !PhysicsQuery::Eligible(c, mask, triggers)) return;
            Vec3 p;
            Quat q;
            PhysicsWorld::ShapeWorldPose(c, p, q);
            bool touch = false;
            switch (c->shapeKind()) {
            case ColliderShape::Box:
                touch = QueryGeometry::SphereBox(center, radius, p, q, c->worldHalfExtents());
                break;
            case ColliderShape::Sphere:
                touch = QueryGeometry::SphereSphere(center, radius, p, c->worldRadius());
                break;
            case ColliderShape::Capsule: {
                Vec3 a, b;
                Segment(c, p, q, a, b);
                touch = QueryGeometry::SphereCapsule(center, radius, a, b, c->worldRadius());
                break;
            }
            }
            if (!touch) return;
            // A full buffer drops the collider uncounted, so the count matches what was stored.
            // With `firstOnly` it is counted without being stored, which lets a capacity of 0
            // serve as a yes-or-no test.
            if (vec)
                vec->push_back(c);
            else if (count < capacity)
                buffer[count] = c;
            else if (!firstOnly)
                return;
            count++;
        });
        return true;
    }
};
} // namespace

// A body's triggers are not among its solids: they have Bullet objects of their own and arrive as
// separate candidates, through the user pointer.
template <class F> void PhysicsQuery::ForEachCollider(const btCollisionObject* o, F&& f) {
    if (o->getUserIndex() == kKindBody) {
        for (Collider* c : static_cast<const BodyObject*>(o)->owner->m_solids)
            f(c);
    } else if (auto* c = static_cast<Collider*>(o->getUserPointer())) {
        f(c);
    }
}

bool PhysicsQuery::Eligible(const Collider* c, uint32_t layerMask, bool hitTriggers) {
    if (!c->m_registered || (c->m_attachedAsTrigger && !hitTriggers)) return false;
    // Mask 12 selects layers 2 and 3: 12 >> 3 = 1 passes, 12 >> 1 = 6 fails. The layer must lie in
    // 0 to 31, since a wider shift is undefined.
    return (layerMask >> c->gameObject()->layer()) & 1u;
}

bool PhysicsQuery::Raycast(PhysicsWorld& w, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask) {
    hit = RaycastHit{};
    float len = glm::length(direction);
    // The negated comparisons also refuse NaN, and a direction too short to normalise ends here,
    // with `hit` already reset.
    if (!(len > 1e-12f) || !(maxDistance > 0) || layerMask == 0) return false;
    w.Sync();
    RayCallback cb;
    cb.origin = origin;
    cb.dir = direction / len;
    // An infinite distance is allowed and becomes kMaxRay.
    cb.limit = std::isfinite(maxDistance) ? std::min(maxDistance, kMaxRay) : kMaxRay;
    // Ground exactly at the end of a ray must count whatever the rounding of the ray's direction.
    cb.best = cb.limit * (1 + 4e-6f);
    cb.mask = layerMask;
    cb.triggers = w.queriesHitTriggers;
    cb.hit = &hit;
    btVector3 from = ToBt(origin), to = ToBt(origin + cb.dir * cb.best);
    btVector3 d = ToBt(cb.dir);
    for (int i = 0; i < 3; ++i) {
        // A zero component gets a huge inverse instead of a division by zero. Straight down, (0,
        // -1, 0), gives signs 0, 1, 0.
        cb.m_rayDirectionInverse[i] = d[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
    }
    // The direction has length 1, so this is the ray's length in metres, the same unit as `t`;
    // `process` can therefore lower it to a hit's distance directly.
    cb.m_lambda_max = d.dot(to - from);
    w.broadphase()->rayTest(from, to, cb);
    return cb.found;
}

int PhysicsQuery::Overlap(PhysicsWorld& w, const Vec3& center, float radius, uint32_t layerMask,
                          std::vector<Collider*>* vec, Collider** buffer, int capacity, bool firstOnly) {
    // Cleared before the early return, so a refused query leaves no results from an earlier one.
    if (vec) vec->clear();
    // Radius 0 is allowed and tests a single point; negative and NaN radii are refused.
    if (!(radius >= 0) || layerMask == 0) return 0;
    w.Sync();
    OverlapCallback cb;
    cb.center = center;
    cb.radius = radius;
    cb.mask = layerMask;
    cb.triggers = w.queriesHitTriggers;
    cb.firstOnly = firstOnly;
    cb.vec = vec;
    cb.buffer = buffer;
    cb.capacity = capacity;
    // Candidates come from the sphere's bounding box: centre (1, 2, 3) and radius 0.5 give (0.5,
    // 1.5, 2.5) to (1.5, 2.5, 3.5). The exact tests then drop those that only reach its corners.
    Vec3 r(radius);
    w.broadphase()->aabbTest(ToBt(center - r), ToBt(center + r), cb);
    return cb.count;
}

} // namespace ih
