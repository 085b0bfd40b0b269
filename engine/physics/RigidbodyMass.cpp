// Rigidbody: mass, centre of mass and inertia from the colliders' shapes.
#include "engine/core/Transform.h"
#include "engine/physics/BodyObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>

namespace ih {
namespace {
constexpr float kPi = 3.14159265358979f;

float Volume(const Collider* c) {
    switch (c->shapeKind()) {
    case ColliderShape::Box: {
        Vec3 h = c->worldHalfExtents();
        return 8.f * h.x * h.y * h.z;
    }
    case ColliderShape::Sphere:
        return 4.f / 3.f * kPi * c->worldRadius() * c->worldRadius() * c->worldRadius();
    case ColliderShape::Capsule: {
        float r = c->worldRadius();
        return kPi * r * r * (2.f * c->worldSegmentHalf()) + 4.f / 3.f * kPi * r * r * r;
    }
    }
    return 0;
}

// Diagonal inertia of a solid shape of mass m about its centre, in its own axes.
Vec3 ShapeInertia(const Collider* c, float m) {
    switch (c->shapeKind()) {
    case ColliderShape::Box: {
        Vec3 s = c->worldHalfExtents() * c->worldHalfExtents();
        return m / 3.f * Vec3(s.y + s.z, s.x + s.z, s.x + s.y);
    }
    case ColliderShape::Sphere:
        return Vec3(0.4f * m * c->worldRadius() * c->worldRadius());
    case ColliderShape::Capsule: { // as a cylinder over the whole length
        float r = c->worldRadius(), l = 2.f * (c->worldSegmentHalf() + r);
        float along = 0.5f * m * r * r, across = m * (3.f * r * r + l * l) / 12.f;
        Vec3 i(across);
        i[c->axis()] = along;
        return i;
    }
    }
    return Vec3(0);
}
} // namespace

void Rigidbody::ComputeMass(Vec3& com, Vec3& inertia) const {
    float total = 0;
    Vec3 weighted(0);
    for (const Collider* c : m_solids) {
        float v = Volume(c);
        total += v;
        weighted += c->m_relPos * v;
    }
    const float mass = std::max(m_settings.mass, 1e-4f);
    if (total <= 0) { // no solid volume: a unit sphere's inertia scaled to the mass
        com = m_comExplicit ? m_explicitCom : Vec3(0);
        inertia = Vec3(0.4f * mass);
        return;
    }
    com = m_comExplicit ? m_explicitCom : weighted / total;
    glm::mat3 sum(0);
    for (const Collider* c : m_solids) {
        float m = mass * Volume(c) / total;
        glm::mat3 r = glm::mat3_cast(c->m_relRot);
        Vec3 d = c->m_relPos - com;
        Vec3 i = ShapeInertia(c, m);
        glm::mat3 own = r * glm::mat3(Vec3(i.x, 0, 0), Vec3(0, i.y, 0), Vec3(0, 0, i.z)) * glm::transpose(r);
        sum += own + m * (glm::dot(d, d) * glm::mat3(1) - glm::outerProduct(d, d));
    }
    // Bullet keeps a diagonal tensor; the products of inertia of lopsided bodies are dropped.
    inertia = glm::max(Vec3(sum[0][0], sum[1][1], sum[2][2]), Vec3(1e-6f));
}

btTransform Rigidbody::FrameOffset() const {
    return btTransform(ToBt(m_frameRot), ToBt(m_com));
}

void Rigidbody::RebuildCompound() {
    m_scale = transform()->lossyScale();
    if (m_solids.size() == 1 && !m_comExplicit) {
        // A lone collider is the body's shape itself: its centre and axes are the body's frame,
        // which spares a compound in every contact and gives the exact inertia.
        const Collider* c = m_solids[0];
        m_com = c->m_relPos;
        m_frameRot = c->m_relRot;
        m_inertia = glm::max(ShapeInertia(c, std::max(m_settings.mass, 1e-4f)), Vec3(1e-6f));
    } else {
        ComputeMass(m_com, m_inertia);
        m_frameRot = Quat(1, 0, 0, 0);
    }
    const btTransform toFrame = FrameOffset().inverse();
    for (size_t i = 0; i < m_solids.size(); ++i) {
        const Collider* c = m_solids[i];
        m_compound->updateChildTransform(int(i), toFrame * ToBt(c->m_relPos, c->m_relRot), false);
    }
    m_compound->recalculateLocalAabb();
    m_body->setUserPointer(m_solids.empty() ? nullptr : m_solids[0]);
    ApplyMassProperties();
    m_shapeDirty = false;
}

void Rigidbody::ApplyMassProperties() {
    int flags = m_body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (m_settings.isKinematic) {
        m_body->setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        m_body->setMassProps(std::max(m_settings.mass, 1e-4f), ToBt(m_inertia));
    }
    m_body->setCollisionFlags(flags);
    m_body->updateInertiaTensor();
}

} // namespace ih
