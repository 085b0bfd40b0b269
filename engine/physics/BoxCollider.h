#pragma once
#include "engine/physics/Collider.h"

namespace ih {

/// A box around `center`, `size` long along the object's local axes (scaled with the object).
class BoxCollider final : public Collider {
    IH_COMPONENT(BoxCollider)
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    /// Metres, local axes; each > 0.
    Vec3 size() const { return m_size; }
    void SetSize(const Vec3& s);
    void VisitFields(FieldVisitor& v) override;

protected:
    btCollisionShape* CreateShape(const Vec3& scale) override;

private:
    Vec3 m_size{1};
};

} // namespace ih
