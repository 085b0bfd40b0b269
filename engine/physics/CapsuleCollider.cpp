/*
 * Turns a radius, a tip-to-tip height and an axis into a Bullet capsule. Setters store the value
 * and mark the shape dirty; CreateShape later scales the settings and picks the class for the
 * axis.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

namespace ih {

IH_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::SetRadius(float r) {
    m_radiusSetting = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    m_height = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    m_direction = axis < 0 || axis > 2 ? 1 : axis;
    ShapeChanged();
}

void CapsuleCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("radius", m_radiusSetting);
    v.Field("height", m_height);
    v.Field("direction", m_direction);
    if (m_direction < 0 || m_direction > 2) {
        if (v.reading()) v.Error("direction", "expected 0 (x), 1 (y) or 2 (z)");
        m_direction = 1;
    }
}

btCollisionShape* CapsuleCollider::CreateShape(const Vec3& scale) {
    Vec3 s = glm::abs(scale);
    m_axis = m_direction;
    // The cross-section stays round, so the larger of the two cross scales sets the radius. Radius
    // 0.5, height 2, axis 1 and scale (1, 2, 3) give radius 1.5, length 4, segment 1.
    float across = std::max(s[(m_axis + 1) % 3], s[(m_axis + 2) % 3]);
    m_radius = std::max(std::abs(m_radiusSetting) * across, 1e-3f);
    // At least two radii, so the segment cannot go negative.
    float length = std::max(std::abs(m_height) * s[m_axis], 2.f * m_radius);
    m_segmentHalf = 0.5f * length - m_radius;
    float segment = 2.f * m_segmentHalf;
    switch (m_axis) {
    case 0:
        return new btCapsuleShapeX(m_radius, segment);
    case 2:
        return new btCapsuleShapeZ(m_radius, segment);
    default:
        return new btCapsuleShape(m_radius, segment);
    }
}

} // namespace ih
