/*
 * Keeps a body's settings and pending forces on this side and its pose and velocities in a Bullet
 * body. Setters store a value and queue a registered body with PhysicsWorld, while getters of
 * derived mass data call Sync first. The Add methods only accumulate; Integrate turns the sums
 * into velocities before the step and then clears them. Bullet's frame sits at the centre of mass
 * along the inertia axes, so FrameOffset converts every pose that passes between the transform and
 * the body.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BodyObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace ih {

IH_REGISTER_COMPONENT(Rigidbody);

namespace {
// Floor for the mass that turns accelerations into forces, so a zero or negative mass setting
// cannot cancel or reverse them.
constexpr float kMinMass = 1e-4f;
} // namespace

void RigidbodySettings::VisitFields(FieldVisitor& v) {
    v.Field("mass", mass);
    v.Field("drag", drag);
    v.Field("angularDrag", angularDrag);
    v.Field("useGravity", useGravity);
    v.Field("isKinematic", isKinematic);
}

Rigidbody::Rigidbody() {
    PhysicsWorld::Get(); // the allocator hooks and the world exist before the first Bullet object
    m_compound = new btCompoundShape(
        false, 4); // few children: a plain list beats a tree, and never allocates per query
    m_body = new BodyObject(this, m_compound);
    m_body->setSleepingThresholds(0.1f, 0.1f);
    m_solids.reserve(4);
    PhysicsWorld::Get().BodyMade(this);
}

// The world lets go of the body before it is deleted, and the body goes before the compound shape
// it was built on.
Rigidbody::~Rigidbody() {
    if (m_registered) PhysicsWorld::Get().RemoveBody(this);
    PhysicsWorld::Get().BodyGone();
    delete m_body;
    delete m_compound;
}

// The old kinematic flag is taken before the visit because reading may overwrite it. A registered
// body is then queued after any read, and the world also hears of a kinematic switch.
void Rigidbody::VisitFields(FieldVisitor& v) {
    bool wasKinematic = m_settings.isKinematic;
    m_settings.VisitFields(v);
    if (v.reading() && m_registered) {
        PhysicsWorld::Get().QueueBody(this);
        if (wasKinematic != m_settings.isKinematic) PhysicsWorld::Get().KinematicChanged(this);
    }
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().AddBody(this);
}
void Rigidbody::OnDisable() {
    PhysicsWorld::Get().RemoveBody(this);
}
void Rigidbody::OnTransformChanged() {
    PhysicsWorld::Get().TeleportBody(this);
}

void Rigidbody::SetMass(float kg) {
    m_settings.mass = kg;
    if (m_registered) PhysicsWorld::Get().QueueBody(this);
}

// Wakes the body because Integrate skips a sleeping one with nothing pending, which would leave a
// body asleep in mid-air after gravity is switched on.
void Rigidbody::SetUseGravity(bool on) {
    m_settings.useGravity = on;
    WakeUp();
}

// Setting the same value again returns early, so it does not disturb a moving body.
void Rigidbody::SetKinematic(bool on) {
    if (m_settings.isKinematic == on) return;
    m_settings.isKinematic = on;
    if (m_registered)
        PhysicsWorld::Get().KinematicChanged(this);
    else
        ApplyMassProperties();
}

// An explicit centre is returned as set, without a Sync; otherwise the Sync comes first so that
// queued changes are reflected in m_com.
Vec3 Rigidbody::centerOfMass() const {
    if (m_comExplicit) return m_explicitCom;
    PhysicsWorld::Get().Sync();
    return m_com;
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
    m_comExplicit = true;
    m_explicitCom = local;
    if (m_registered) PhysicsWorld::Get().QueueBody(this);
}

void Rigidbody::ResetCenterOfMass() {
    m_comExplicit = false;
    if (m_registered) PhysicsWorld::Get().QueueBody(this);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    PhysicsWorld::Get().Sync();
    // Bullet's body origin is the centre of mass itself. Outside the world that pose may be stale,
    // so the point is worked out from the transform, without its scale.
    if (m_inWorld) return FromBt(m_body->getCenterOfMassPosition());
    return transform()->position() + transform()->rotation() * m_com;
}

Vec3 Rigidbody::inertiaTensor() const {
    PhysicsWorld::Get().Sync();
    return m_inertia;
}

Vec3 Rigidbody::velocity() const {
    return FromBt(m_body->getLinearVelocity());
}
Vec3 Rigidbody::angularVelocity() const {
    return FromBt(m_body->getAngularVelocity());
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (m_settings.isKinematic) return;
    m_body->setLinearVelocity(ToBt(v));
    WakeUp();
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (m_settings.isKinematic) return;
    m_body->setAngularVelocity(ToBt(w));
    WakeUp();
}

// Adds angular velocity cross lever arm: turning at 2 rad/s about z, a point 1 m along x from the
// centre gains 2 m/s along y.
Vec3 Rigidbody::GetPointVelocity(const Vec3& p) const {
    return velocity() + glm::cross(angularVelocity(), p - worldCenterOfMass());
}

Vec3 Rigidbody::position() const {
    if (!m_inWorld) return transform()->position();
    // The body's pose is object pose times FrameOffset, so multiplying by the inverse on the right
    // gives back the object's pose.
    return FromBt((m_body->getWorldTransform() * FrameOffset().inverse()).getOrigin());
}

Quat Rigidbody::rotation() const {
    if (!m_inWorld) return transform()->rotation();
    return FromBt((m_body->getWorldTransform() * FrameOffset().inverse()).getRotation());
}

// Every mode ends up in one of two sums: m_force, which Integrate multiplies by dt, and m_impulse,
// which it does not. Mass-independent modes are multiplied by the mass here because Integrate
// applies the inverse mass to both: 3 m/s² on 2 kg is stored as 6 N.
void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
    if (m_settings.isKinematic) return;
    float m = std::max(m_settings.mass, kMinMass);
    switch (mode) {
    case ForceMode::Force:
        m_force += f;
        break;
    case ForceMode::Acceleration:
        m_force += f * m;
        break;
    case ForceMode::Impulse:
        m_impulse += f;
        break;
    case ForceMode::VelocityChange:
        m_impulse += f * m;
        break;
    }
    // Lets Integrate wake a sleeping body; nothing is activated here.
    m_hasPending = true;
}

void Rigidbody::AddRelativeForce(const Vec3& f, ForceMode mode) {
    AddForce(rotation() * f, mode);
}

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
    if (m_settings.isKinematic) return;
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // An angular acceleration or velocity change: scale by the inertia tensor about each axis.
        PhysicsWorld::Get().Sync();
        // m_inertia is a diagonal, valid only along these axes, so the vector is turned into them,
        // scaled per axis and turned back. With inertia (2, 4, 4), a local (1, 1, 0) becomes (2,
        // 4, 0).
        Quat q = FromBt(m_body->getWorldTransform().getRotation()); // the inertia axes
        Vec3 local = glm::conjugate(q) * t;
        Vec3 scaled = q * (local * m_inertia);
        if (mode == ForceMode::Acceleration)
            m_torque += scaled;
        else
            m_angularImpulse += scaled;
    } else if (mode == ForceMode::Force) {
        m_torque += t;
    } else {
        m_angularImpulse += t;
    }
    m_hasPending = true;
}

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
    if (m_settings.isKinematic) return;
    // Adds the linear part and sets the pending flag; the switch below adds only the turning part.
    // A force of 10 N along y, 1 m along x from the centre, gives 10 N·m about z.
    AddForce(f, mode);
    float m = std::max(m_settings.mass, kMinMass);
    Vec3 r = p - worldCenterOfMass();
    switch (mode) {
    case ForceMode::Force:
        m_torque += glm::cross(r, f);
        break;
    case ForceMode::Acceleration:
        m_torque += glm::cross(r, f * m);
        break;
    case ForceMode::Impulse:
        m_angularImpulse += glm::cross(r, f);
        break;
    case ForceMode::VelocityChange:
        m_angularImpulse += glm::cross(r, f * m);
        break;
    }
}

bool Rigidbody::IsSleeping() const {
    return m_inWorld && !m_body->isActive();
}

void Rigidbody::WakeUp() {
    if (!m_settings.isKinematic) m_body->activate(true);
}

void Rigidbody::ClearAccumulators() {
    m_force = m_torque = m_impulse = m_angularImpulse = Vec3(0);
    m_hasPending = false;
}

// m_stepped becomes true only when the body reaches the end, so kinematic, sleeping and absent
// bodies leave it false with a zero pre-step velocity.
void Rigidbody::Integrate(float dt, const Vec3& gravity) {
    m_stepped = false;
    m_preStepVelocity = Vec3(0);
    // Forces added while out of the world are dropped, not saved for its return.
    if (!m_inWorld) return ClearAccumulators();
    if (m_settings.isKinematic) {
        // A kinematic body below another body is carried by its parent's (silent) write-back.
        if (m_followsParent && (glm::distance(position(), transform()->position()) > 1e-5f ||
                                std::abs(glm::dot(rotation(), transform()->rotation())) < 1.f - 1e-7f)) {
            // Reached only when the poses differ by more than a tiny tolerance. The quaternion dot
            // is taken absolute because q and -q are the same rotation. The bounds and triggers
            // must follow the moved body.
            ReadPoseFromTransform();
            PhysicsWorld::Get().bullet()->updateSingleAabb(m_body);
            PlaceTriggers();
        }
        return ClearAccumulators();
    }
    // A sleeping body gets no gravity, which would otherwise build up speed; a pending force or
    // impulse wakes it.
    if (!m_body->isActive()) {
        if (!m_hasPending) return;
        m_body->activate(true);
    }
    // Forces first, then drag on the result, like the engines players know: with drag d a body
    // loses the share dt·d/(1 + dt·d) of its speed per tick, never more than all of it.
    const float invMass = m_body->getInvMass();
    // On 2 kg with a 0.02 s tick, a force of 10 N adds 0.1 m/s, while an impulse of 10 N·s adds 5
    // m/s whatever the tick.
    Vec3 v = velocity() + (m_force * invMass + (m_settings.useGravity ? gravity : Vec3(0))) * dt +
             m_impulse * invMass;
    v /= 1.f + dt * std::max(m_settings.drag, 0.f);
    btVector3 dw = m_body->getInvInertiaTensorWorld() * ToBt(m_torque * dt + m_angularImpulse);
    Vec3 w = (angularVelocity() + FromBt(dw)) / (1.f + dt * std::max(m_settings.angularDrag, 0.f));
    float speed = glm::length(w);
    // Shortens the vector but keeps its axis: at a limit of 50, a speed of 100 is halved. A
    // negative limit acts as 0, and the speed test then prevents a division by zero.
    if (speed > m_maxAngularVelocity && speed > 0) w *= std::max(m_maxAngularVelocity, 0.f) / speed;
    m_body->setLinearVelocity(ToBt(v));
    m_body->setAngularVelocity(ToBt(w));
    // Keeps the velocity from before the step, with this tick's forces and drag already in it.
    m_preStepVelocity = v;
    ClearAccumulators();
    m_stepped = true;
}

void Rigidbody::ReadPoseFromTransform() {
    // The inverse of the conversion in WritePoseToTransform; both must use the same FrameOffset or
    // the object would drift from its body.
    btTransform t = ToBt(transform()->position(), transform()->rotation()) * FrameOffset();
    m_body->setCenterOfMassTransform(t);
    m_body->setInterpolationWorldTransform(t); // a teleport: no velocity from the jump
    m_body->activate(true);
}

void Rigidbody::WritePoseToTransform() {
    btTransform t = m_body->getWorldTransform() * FrameOffset().inverse();
    // Normalized because a rotation taken from multiplied matrices picks up rounding error.
    transform()->SetWorldPoseSilently(FromBt(t.getOrigin()), glm::normalize(FromBt(t.getRotation())));
}

void Rigidbody::PlaceTriggers() {
    if (m_triggers.empty()) return;
    // Triggers are placed relative to the object's frame, not the centre of mass, so the offset is
    // removed first.
    btTransform frame = m_body->getWorldTransform() * FrameOffset().inverse();
    bool active = m_body->isActive();
    for (Collider* c : m_triggers) {
        btCollisionObject* o = c->m_object;
        o->setWorldTransform(frame * ToBt(c->m_relPos, c->m_relRot));
        // Triggers share the body's sleep state, so they rest and wake with it.
        o->forceActivationState(active ? ACTIVE_TAG : ISLAND_SLEEPING);
        // Only an object in the Bullet world has broadphase bounds to refresh.
        if (c->m_objectInWorld) PhysicsWorld::Get().bullet()->updateSingleAabb(o);
    }
}

} // namespace ih
