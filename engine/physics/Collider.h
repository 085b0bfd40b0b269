#pragma once
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"

class btCollisionObject;
class btCollisionShape;

namespace ih {

class Rigidbody;

enum class ColliderShape : uint8_t { Box, Sphere, Capsule };

/// Base of the box, sphere and capsule colliders. A collider moves with the nearest enabled
/// Rigidbody on its object or above it (all such colliders form one compound body); without one
/// it is static scenery. A trigger reports what enters and leaves it and pushes nothing.
/// Contacts and triggers reach the components of the collider's object and of its body's object.
class Collider : public Component {
public:
    ~Collider() override;

    /// The body this collider moves with, or null for static scenery.
    Rigidbody* attachedRigidbody() const;
    bool isTrigger() const { return m_isTrigger; }
    /// Switches between solid and trigger at run time; current contacts of the collider end.
    void SetTrigger(bool on);
    /// Centre of the shape in the object's local space, metres (scaled with the object).
    Vec3 center() const { return m_center; }
    void SetCenter(const Vec3& c);
    ColliderShape shapeKind() const { return m_kind; }

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged() override;

    // Scaled dimensions as the physics world holds them (set when the shape is built), metres.
    /// Box: half size along the local axes.
    Vec3 worldHalfExtents() const { return m_halfExtents; }
    /// Sphere and capsule radius.
    float worldRadius() const { return m_radius; }
    /// Capsule: half the length of the segment between the two cap centres.
    float worldSegmentHalf() const { return m_segmentHalf; }
    /// Capsule: axis of the segment, 0 = x, 1 = y, 2 = z.
    int axis() const { return m_axis; }

protected:
    explicit Collider(ColliderShape kind) : m_kind(kind) {}
    /// A dimension changed: the shape is rebuilt before the next query or tick.
    void ShapeChanged();
    /// Builds the Bullet shape for the current dimensions and the object's lossy `scale`, and sets
    /// the scaled dimensions above.
    virtual btCollisionShape* CreateShape(const Vec3& scale) = 0;

    // The scaled dimensions, written by CreateShape.
    Vec3 m_halfExtents{0};
    float m_radius = 0, m_segmentHalf = 0;
    int m_axis = 1;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class PhysicsQuery;
    friend class ContactTracker;

    // Authored.
    bool m_isTrigger = false;
    Vec3 m_center{0};

    // Run-time state, owned by the physics world.
    ColliderShape m_kind;
    bool m_registered = false;    // enabled and known to the world
    bool m_pending = false;       // queued for (re)attachment at the next sync
    bool m_shapeDirty = true;     // shape must be rebuilt before use
    bool m_objectInWorld = false; // m_object is in the Bullet world
    bool m_attachedAsTrigger = false;
    bool m_prepared = false; // counted by the world as a collision object to make room for
    btCollisionShape* m_shape = nullptr;
    btCollisionObject* m_object = nullptr; // own object when static or a trigger
    Rigidbody* m_body = nullptr;           // the body it is attached to
    int m_childIndex = -1;                 // index in the body's compound (solid colliders)
    int m_filterLayer = 0;                 // layer its own object was filtered with
    Vec3 m_scale{1};                       // lossy scale the shape was built with
    // Shape frame relative to the body's frame (attached) or to the world (static).
    Vec3 m_relPos{0};
    Quat m_relRot{1, 0, 0, 0};
};

} // namespace ih
