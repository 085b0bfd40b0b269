#pragma once
#include "engine/physics/Collider.h"

namespace ih {

/// A ball around `center`; its radius scales with the largest axis of the object's scale.
class SphereCollider final : public Collider {
    IH_COMPONENT(SphereCollider)
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    /// Metres, > 0.
    float radius() const { return m_radiusSetting; }
    void SetRadius(float r);
    void VisitFields(FieldVisitor& v) override;

protected:
    btCollisionShape* CreateShape(const Vec3& scale) override;

private:
    float m_radiusSetting = 0.5f;
};

} // namespace ih
