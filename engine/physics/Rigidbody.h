#pragma once
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"

#include <vector>

class btCollisionShape;
class btCompoundShape;
class btTransform;

namespace ih {

class Collider;
class BodyObject;

/// How AddForce and its relatives interpret their vector.
enum class ForceMode : uint8_t {
    Force,          ///< newtons, over the coming tick (mass matters)
    Acceleration,   ///< m/s², over the coming tick (mass ignored)
    Impulse,        ///< N·s, at once (mass matters)
    VelocityChange, ///< m/s, at once (mass ignored)
};

/// Authored settings of a body.
struct RigidbodySettings {
    /// kg, > 0 (smaller values act as 1e-4).
    float mass = 1;
    /// Linear drag, 1/s: each tick, once the tick's forces and gravity are in, the velocity is
    /// divided by (1 + dt × drag) (drag 10 stops a body within a few ticks' travel, drag 0.05
    /// barely slows it); below 0 acts as 0.
    float drag = 0;
    /// Angular drag, 1/s, applied the same way to the angular velocity.
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Moved only by code (transform changes), never by forces or contacts.
    bool isKinematic = false;
    void VisitFields(FieldVisitor& v);
};

/// A simulated body. Its colliders are every enabled collider on its object and below, down to
/// the next body. Moving the object from code teleports the body (velocities kept); after every
/// physics tick the simulated pose is written back to the transform. Forces added during a tick
/// act in the next simulation step. Switched off and on again (pooled), it starts from rest.
class Rigidbody final : public Component {
    IH_COMPONENT(Rigidbody)
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return m_settings.mass; }
    void SetMass(float kg);
    float drag() const { return m_settings.drag; }
    void SetDrag(float perSecond) { m_settings.drag = perSecond; }
    float angularDrag() const { return m_settings.angularDrag; }
    void SetAngularDrag(float perSecond) { m_settings.angularDrag = perSecond; }
    bool useGravity() const { return m_settings.useGravity; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return m_settings.isKinematic; }
    /// Switchable at run time; either way the body starts from rest.
    void SetKinematic(bool on);
    /// rad/s; the angular speed is clamped to it after every tick (default 50).
    float maxAngularVelocity() const { return m_maxAngularVelocity; }
    void SetMaxAngularVelocity(float radPerSecond) { m_maxAngularVelocity = radPerSecond; }

    /// Centre of mass in the object's local space (unscaled metres). Follows the colliders'
    /// volumes until set explicitly.
    Vec3 centerOfMass() const;
    void SetCenterOfMass(const Vec3& local);
    /// Back to the centre of the colliders' volumes.
    void ResetCenterOfMass();
    Vec3 worldCenterOfMass() const;
    /// Diagonal of the inertia tensor about the centre of mass, kg·m².
    Vec3 inertiaTensor() const;

    /// m/s, world space.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    /// rad/s, world space.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    /// Velocity of the body's material at a world point (linear plus angular part), m/s.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;
    /// Pose of the body as simulated.
    Vec3 position() const;
    Quat rotation() const;

    /// Kinematic bodies ignore all of these.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// `force` at world point `position`: the part off the centre of mass also turns the body.
    void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    /// Sum of the forces (N) added since the last tick (accelerations as mass × acceleration);
    /// impulses and gravity are not in it.
    Vec3 pendingForce() const { return m_force; }

    bool IsSleeping() const;
    void WakeUp();

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged() override;

private:
    friend class PhysicsWorld;
    friend class PhysicsQuery;
    friend class ContactTracker;
    friend class Collider;

    /// The Bullet body's frame in the object's frame: at the centre of mass, along its axes.
    btTransform FrameOffset() const;
    void ApplyMassProperties();
    void RebuildCompound();
    void ComputeMass(Vec3& com, Vec3& inertia) const;
    void ReadPoseFromTransform();
    void WritePoseToTransform();
    void PlaceTriggers();
    void ClearAccumulators();
    /// Integrates this tick's forces, gravity and drag into the velocities (before the step).
    void Integrate(float dt, const Vec3& gravity);

    RigidbodySettings m_settings;
    float m_maxAngularVelocity = 50;
    bool m_comExplicit = false;
    Vec3 m_explicitCom{0};

    // Run-time state.
    BodyObject* m_body = nullptr;
    btCompoundShape* m_compound = nullptr;
    std::vector<Collider*> m_solids;   // in compound child order
    std::vector<Collider*> m_triggers; // trigger colliders that follow the body
    Vec3 m_com{0};                     // centre of mass in use, body-local
    Quat m_frameRot{1, 0, 0, 0};       // axes of the Bullet body (its inertia axes), body-local
    Vec3 m_inertia{1};
    Vec3 m_scale{1}; // lossy scale when the compound was built
    Vec3 m_force{0}, m_torque{0}, m_impulse{0}, m_angularImpulse{0};
    Vec3 m_preStepVelocity{0};
    bool m_hasPending = false;
    bool m_registered = false;
    bool m_inWorld = false;
    bool m_shapeDirty = true;
    btCollisionShape* m_shapeInUse = nullptr; // the compound, a lone collider's shape, or a placeholder
    bool m_stepped = false;
    bool m_followsParent = false; // kinematic under another body: follows its transform
    int m_filterLayer = 0;
};

} // namespace ih
