/*
 * Turns the stored radius and the object's scale into a Bullet sphere; a changed radius only takes
 * effect through ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace ih {

IH_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::SetRadius(float r) {
    m_radiusSetting = r;
    ShapeChanged();
}

void SphereCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("radius", m_radiusSetting);
}

btCollisionShape* SphereCollider::CreateShape(const Vec3& scale) {
    Vec3 s = glm::abs(scale);
    // Negative scales count by size: 0.5 under scale (1, -3, 2) gives 1.5.
    m_radius = std::max(std::abs(m_radiusSetting) * std::max(s.x, std::max(s.y, s.z)), 1e-3f);
    return new btSphereShape(m_radius);
}

} // namespace ih
