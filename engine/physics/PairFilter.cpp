/*
 * Answers Bullet's pair cache when two bounding boxes overlap: layer masks are tested first, then
 * the owning bodies, and a refused pair never reaches the narrow phase.
 */
#include "engine/physics/PairFilter.h"

#include "engine/physics/BodyObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace ih {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    Rigidbody* bodyA = PhysicsWorld::BodyOf(a);
    Rigidbody* bodyB = PhysicsWorld::BodyOf(b);
    // Two objects without a body both give null here, which must not count as sharing one.
    if (bodyA && bodyA == bodyB) return false;
    if (a->getUserIndex() == kKindTrigger || b->getUserIndex() == kKindTrigger) return bodyA || bodyB;
    // A kinematic body does not count as dynamic, so against a static collider it forms no solid
    // pair.
    bool dynamicA = a->getUserIndex() == kKindBody && !a->isStaticOrKinematicObject();
    bool dynamicB = b->getUserIndex() == kKindBody && !b->isStaticOrKinematicObject();
    return dynamicA || dynamicB;
}

} // namespace ih
