#include "engine/physics/Collider.h"

#include "engine/core/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace ih {

Collider::~Collider() {
    if (m_registered) PhysicsWorld::Get().RemoveCollider(this);
    PhysicsWorld::Get().ColliderGone(this);
    delete m_object;
    delete m_shape;
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!m_registered) return nullptr;
    PhysicsWorld::Get().Sync();
    return m_body;
}

void Collider::SetTrigger(bool on) {
    if (m_isTrigger == on) return;
    m_isTrigger = on;
    if (m_registered) PhysicsWorld::Get().QueueCollider(this);
}

void Collider::SetCenter(const Vec3& c) {
    m_center = c;
    if (m_registered) PhysicsWorld::Get().QueueCollider(this);
}

void Collider::ShapeChanged() {
    m_shapeDirty = true;
    if (m_registered) PhysicsWorld::Get().QueueCollider(this);
}

void Collider::VisitFields(FieldVisitor& v) {
    v.Field("isTrigger", m_isTrigger);
    v.Field("center", m_center);
    if (v.reading()) ShapeChanged();
}

// A pool wakes its clones when the scene starts: what the collider needs in the world is made
// then, not when the pooled object is first taken out in play.
void Collider::Awake() {
    PhysicsWorld::Get().Prepare(this);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().AddCollider(this);
}
void Collider::OnDisable() {
    PhysicsWorld::Get().RemoveCollider(this);
}
void Collider::OnTransformChanged() {
    PhysicsWorld::Get().ObjectMoved(gameObject());
}

} // namespace ih
