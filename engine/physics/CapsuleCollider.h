#pragma once
#include "engine/physics/Collider.h"

namespace ih {

/// A capsule around `center`: `height` long from tip to tip along a local axis, `radius` thick.
class CapsuleCollider final : public Collider {
    IH_COMPONENT(CapsuleCollider)
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    /// Metres, > 0.
    float radius() const { return m_radiusSetting; }
    void SetRadius(float r);
    /// Metres tip to tip; a height below twice the radius makes a sphere.
    float height() const { return m_height; }
    void SetHeight(float h);
    /// Local axis along the capsule: 0 = x, 1 = y, 2 = z.
    int direction() const { return m_direction; }
    void SetDirection(int axis);
    void VisitFields(FieldVisitor& v) override;

protected:
    btCollisionShape* CreateShape(const Vec3& scale) override;

private:
    float m_radiusSetting = 0.5f;
    float m_height = 2;
    int m_direction = 1;
};

} // namespace ih
