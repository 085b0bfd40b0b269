/*
 * Turns an authored size into a Bullet box; edits only mark the shape dirty, and CreateShape
 * applies the object's scale when it is rebuilt.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BodyObject.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

namespace ih {

IH_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::SetSize(const Vec3& s) {
    m_size = s;
    ShapeChanged();
}

void BoxCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("size", m_size);
}

btCollisionShape* BoxCollider::CreateShape(const Vec3& scale) {
    // Negative sizes and mirrored scales become positive, with 0.001 as the least half extent: 2
    // at scale -3 gives 3.
    m_halfExtents = glm::max(glm::abs(m_size * scale) * 0.5f, Vec3(1e-3f));
    auto* box = new btBoxShape(ToBt(m_halfExtents));
    // Bullet keeps its margin inside the box; thin boxes need a thinner one.
    float smallest = std::min(m_halfExtents.x, std::min(m_halfExtents.y, m_halfExtents.z));
    box->setMargin(std::min(0.04f, 0.25f * smallest));
    return box;
}

} // namespace ih
