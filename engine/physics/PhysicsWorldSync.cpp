// PhysicsWorld: the structure pass that attaches colliders to bodies or to the static world.
#include "engine/core/GameObject.h"
#include "engine/physics/BodyObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace ih {
namespace {
// A body without solid colliders still moves; it takes this shape and pairs with nothing.
btCollisionShape* Placeholder() {
    static btSphereShape* s = new btSphereShape(0.05f);
    return s;
}

bool Near(const Vec3& a, const Vec3& b) {
    return glm::dot(a - b, a - b) < 1e-10f;
}
bool Near(const Quat& a, const Quat& b) {
    return std::abs(glm::dot(a, b)) > 1.f - 1e-7f;
}

void ShapeWorld(const Collider* c, Vec3& p, Quat& q) {
    const Transform* t = c->transform();
    q = t->rotation();
    p = t->position() + q * (c->center() * t->lossyScale());
}
} // namespace

// Matches Rigidbody::RebuildCompound: a lone collider (centre of mass not set) is the body's shape.
btCollisionShape* PhysicsWorld::ShapeFor(const Rigidbody* b) {
    if (b->m_solids.empty()) return Placeholder();
    if (b->m_solids.size() == 1 && !b->m_comExplicit) return b->m_solids[0]->m_shape;
    return b->m_compound;
}

void PhysicsWorld::DoSync() {
    m_dirty = false;
    // Colliders first (they fill the bodies' child lists), then the bodies they changed.
    for (size_t i = 0; i < m_pending.size(); ++i) {
        Collider* c = m_pending[i];
        c->m_pending = false;
        if (c->m_registered) Attach(c);
    }
    m_pending.clear();
    for (size_t i = 0; i < m_dirtyBodies.size(); ++i)
        if (m_dirtyBodies[i]->m_registered) RebuildBody(m_dirtyBodies[i]);
    m_dirtyBodies.clear();
}

void PhysicsWorld::ComputeRelativePose(Collider* c, const Rigidbody* b) const {
    Vec3 p;
    Quat q;
    ShapeWorld(c, p, q);
    Quat inv = glm::conjugate(b->transform()->rotation());
    c->m_relPos = inv * (p - b->transform()->position());
    c->m_relRot = glm::normalize(inv * q);
}

bool PhysicsWorld::RelativePoseChanged(const Collider* c, const Rigidbody* b) const {
    Vec3 p;
    Quat q;
    ShapeWorld(c, p, q);
    Quat inv = glm::conjugate(b->transform()->rotation());
    return !Near(c->m_relPos, inv * (p - b->transform()->position())) || !Near(c->m_relRot, inv * q);
}

void PhysicsWorld::PlaceStatic(Collider* c) {
    ShapeWorld(c, c->m_relPos, c->m_relRot);
    c->m_object->setWorldTransform(ToBt(c->m_relPos, c->m_relRot));
    if (c->m_objectInWorld) m_world->updateSingleAabb(c->m_object);
}

void PhysicsWorld::Attach(Collider* c) {
    Rigidbody* body = FindBodyFor(c);
    const bool asTrigger = c->m_isTrigger;
    const Vec3 scale = c->transform()->lossyScale();
    const bool attached = c->m_body || c->m_objectInWorld;
    const bool sameTarget = attached && c->m_body == body && c->m_attachedAsTrigger == asTrigger;
    const bool newShape = c->m_shapeDirty || !c->m_shape || scale != c->m_scale;
    if (sameTarget && !newShape) { // only its pose changed
        if (!body) {
            PlaceStatic(c);
        } else {
            ComputeRelativePose(c, body);
            if (asTrigger)
                body->PlaceTriggers();
            else
                QueueBody(body); // child transforms and mass follow in RebuildBody
        }
        return;
    }
    if (attached && !sameTarget) m_contacts.Purge(c, false); // it turns into another kind of thing
    Detach(c);
    if (newShape) RebuildShape(c, scale);
    c->m_attachedAsTrigger = asTrigger;
    if (body && !asTrigger) {
        ComputeRelativePose(c, body);
        c->m_body = body;
        c->m_childIndex = int(body->m_solids.size());
        body->m_solids.push_back(c);
        body->m_compound->addChildShape(body->FrameOffset().inverse() * ToBt(c->m_relPos, c->m_relRot),
                                        c->m_shape);
        QueueBody(body);
    } else {
        AttachStandalone(c, body);
    }
}

void PhysicsWorld::Detach(Collider* c) {
    if (Rigidbody* b = c->m_body) {
        if (b->m_shapeInUse == c->m_shape && c->m_shape) {
            // The body is simulated with this very shape: take it out until it is rebuilt.
            RemoveBulletBody(b);
            b->m_shapeInUse = Placeholder();
            b->m_body->setCollisionShape(b->m_shapeInUse);
        }
        if (!c->m_attachedAsTrigger && c->m_childIndex >= 0) {
            // Bullet swaps the last child into the hole; mirror that in the child list.
            size_t idx = size_t(c->m_childIndex), last = b->m_solids.size() - 1;
            b->m_compound->removeChildShapeByIndex(int(idx));
            b->m_solids[idx] = b->m_solids[last];
            b->m_solids[idx]->m_childIndex = int(idx);
            b->m_solids.pop_back();
            QueueBody(b);
        } else {
            auto it = std::find(b->m_triggers.begin(), b->m_triggers.end(), c);
            if (it != b->m_triggers.end()) b->m_triggers.erase(it);
        }
    }
    if (c->m_objectInWorld) RemoveFromWorld(c->m_object);
    c->m_objectInWorld = false;
    c->m_body = nullptr;
    c->m_childIndex = -1;
}

// A static collider, or a trigger that follows its body: an object of its own.
void PhysicsWorld::AttachStandalone(Collider* c, Rigidbody* followed) {
    if (!c->m_object) {
        c->m_object = new btCollisionObject();
        c->m_object->setUserPointer(c);
    }
    btCollisionObject* o = c->m_object;
    o->setCollisionShape(c->m_shape);
    int flags = followed ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c->m_isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    o->setUserIndex(c->m_isTrigger ? kKindTrigger : kKindStatic);
    c->m_body = followed;
    if (followed) {
        ComputeRelativePose(c, followed);
        followed->m_triggers.push_back(c);
        o->forceActivationState(ACTIVE_TAG);
    } else {
        o->forceActivationState(ISLAND_SLEEPING); // moved only by code, which updates its bounds
    }
    c->m_filterLayer = c->gameObject()->layer();
    if (followed)
        followed->PlaceTriggers();
    else
        PlaceStatic(c);
    AddToWorld(o, c->m_filterLayer);
    c->m_objectInWorld = true;
    if (followed) followed->PlaceTriggers(); // bounds now that it has a proxy
}

void PhysicsWorld::RebuildBody(Rigidbody* b) {
    b->RebuildCompound();
    if (!b->m_inWorld) {
        AddBulletBody(b);
        return;
    }
    if (ShapeFor(b) != b->m_shapeInUse || b->gameObject()->layer() != b->m_filterLayer) {
        RemoveBulletBody(b);
        AddBulletBody(b);
        return;
    }
    b->ReadPoseFromTransform();
    m_world->updateSingleAabb(b->m_body);
    b->PlaceTriggers();
}

void PhysicsWorld::AddBulletBody(Rigidbody* b) {
    b->m_shapeInUse = ShapeFor(b);
    b->m_body->setCollisionShape(b->m_shapeInUse);
    b->ApplyMassProperties();
    b->ReadPoseFromTransform();
    b->m_filterLayer = b->gameObject()->layer();
    const bool solid = !b->m_solids.empty();
    int group = solid ? 1 << b->m_filterLayer : 0;
    int mask = solid ? int(CollisionMatrix::Mask(b->m_filterLayer)) : 0;
    m_world->addRigidBody(b->m_body, group, mask);
    b->m_inWorld = true;
    const Transform* parent = b->transform()->parent();
    b->m_followsParent = false;
    for (const Transform* t = parent; t && !b->m_followsParent; t = t->parent())
        b->m_followsParent = t->gameObject()->GetComponent<Rigidbody>() != nullptr;
    b->m_body->activate(true);
    b->PlaceTriggers();
}

void PhysicsWorld::RemoveBulletBody(Rigidbody* b) {
    if (!b->m_inWorld) return;
    m_world->removeRigidBody(b->m_body);
    b->m_inWorld = false;
}

void PhysicsWorld::KinematicChanged(Rigidbody* b) {
    if (!b->m_inWorld) return;
    // Bullet sorts bodies into static, kinematic and dynamic when they are added; pairs are
    // filtered by that too, so the body goes out and comes back.
    RemoveBulletBody(b);
    b->m_body->setLinearVelocity(btVector3(0, 0, 0));
    b->m_body->setAngularVelocity(btVector3(0, 0, 0));
    b->ClearAccumulators();
    AddBulletBody(b);
}

void PhysicsWorld::TeleportBody(Rigidbody* b) {
    if (!b->m_inWorld) return;
    if (b->transform()->lossyScale() != b->m_scale) { // shapes are built scaled
        for (Collider* c : b->m_solids)
            c->m_shapeDirty = true;
        for (Collider* c : b->m_triggers)
            c->m_shapeDirty = true;
        for (Collider* c : b->m_solids)
            QueueCollider(c);
        for (Collider* c : b->m_triggers)
            QueueCollider(c);
        QueueBody(b);
        return;
    }
    b->ReadPoseFromTransform();
    m_world->updateSingleAabb(b->m_body);
    b->PlaceTriggers();
}

void PhysicsWorld::ObjectMoved(GameObject* go) {
    for (size_t i = 0; i < go->components().size(); ++i) {
        auto* c = dynamic_cast<Collider*>(go->components()[i].get());
        if (!c || !c->m_registered || c->m_pending) continue;
        Rigidbody* body = FindBodyFor(c);
        if (body != c->m_body || c->transform()->lossyScale() != c->m_scale)
            QueueCollider(c);
        else if (!body && c->m_objectInWorld)
            PlaceStatic(c);
        else if (body && RelativePoseChanged(c, body))
            QueueCollider(c);
    }
}

} // namespace ih
