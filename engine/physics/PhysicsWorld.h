#pragma once
#include "engine/core/EngineLoop.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PairFilter.h"

#include <cstdint>
#include <string>
#include <vector>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace ih {

class Collider;
class GameObject;
class Rigidbody;

/// The one Bullet world behind the physics components, and its place in the main loop. Each
/// physics tick: apply pending structure changes, integrate the tick's forces, gravity and drag,
/// simulate, write poses back to the transforms, then deliver contacts and triggers.
///
/// Structure changes (colliders or bodies switched on or off, a trigger flag, a collider moved
/// on its body, a shape resized) are queued and applied in one pass before the next tick or
/// query, so a template that builds a body and its colliders in any order costs one rebuild.
class PhysicsWorld final : public EngineSystem {
public:
    /// Created on first use and added to the main loop; lives until the process ends.
    static PhysicsWorld& Get();

    void FixedStep(float dt) override;
    /// Applies queued structure changes now.
    void Sync() {
        if (m_dirty) DoSync();
    }

    Vec3 gravity = Vec3(0, -9.81f, 0);
    bool queriesHitTriggers = true;
    uint64_t tickCount() const { return m_ticks; }
    btDiscreteDynamicsWorld* bullet() const { return m_world; }
    btBroadphaseInterface* broadphase() const { return m_broadphase; }
    ContactTracker& contacts() { return m_contacts; }
    /// Reads the collision matrix from this file from now on (instead of following the asset root).
    bool LoadMatrix(const std::string& projectFile);
    /// Reads the asset root's project file when the root changed, and re-filters pairs after
    /// matrix edits. Every tick does this; matrix readers and editors call it first.
    void CheckMatrix();

    // Called by the components.
    /// A body was made (a scene's or a pool's object): room in the world's lists and in the
    /// allocator for it being switched on later.
    void BodyMade(Rigidbody* b);
    /// A collider's object woke (made, or first switched on): builds its shape and its own
    /// collision object now and makes room for it in the world, so that switching a pooled object
    /// on in play allocates nothing.
    void Prepare(Collider* c);
    /// A body or a prepared collider is destroyed: the room kept for it serves the next one made.
    void BodyGone();
    void ColliderGone(Collider* c);
    void AddBody(Rigidbody* b);
    void RemoveBody(Rigidbody* b);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void QueueCollider(Collider* c);
    void QueueBody(Rigidbody* b);
    /// The body's object moved from code.
    void TeleportBody(Rigidbody* b);
    /// An object carrying colliders (and no body) moved from code.
    void ObjectMoved(GameObject* go);
    void KinematicChanged(Rigidbody* b);
    /// Gives the object's change listener to its body, else to one of its colliders, else nobody.
    void RefreshListener(GameObject* go);

    /// The nearest enabled body on the collider's object or above, or null.
    static Rigidbody* FindBodyFor(const Collider* c);
    /// World pose of the collider's shape as simulated.
    static void ShapeWorldPose(const Collider* c, Vec3& position, Quat& rotation);
    /// The collider behind a Bullet object (`childIndex`: compound child of a body).
    static Collider* ColliderOf(const btCollisionObject* o, int childIndex);
    /// The body a Bullet object belongs to, or null.
    static Rigidbody* BodyOf(const btCollisionObject* o);

private:
    PhysicsWorld();
    void DoSync();
    void Refilter();
    void Attach(Collider* c);
    void Detach(Collider* c);
    void AttachStandalone(Collider* c, Rigidbody* followed);
    void AddToWorld(btCollisionObject* o, int layer);
    void RemoveFromWorld(btCollisionObject* o);
    void RebuildBody(Rigidbody* b);
    /// A fresh shape for the collider at `scale`, given to its collision object if it has one.
    static void RebuildShape(Collider* c, const Vec3& scale);
    static btCollisionShape* ShapeFor(const Rigidbody* b);
    void AddBulletBody(Rigidbody* b);
    void RemoveBulletBody(Rigidbody* b);
    bool RelativePoseChanged(const Collider* c, const Rigidbody* b) const;
    void ComputeRelativePose(Collider* c, const Rigidbody* b) const;
    void PlaceStatic(Collider* c);
    /// Room for one more collision object that may be in the world at the same time as all others.
    void ReserveObject();
    void ObjectGone();

    btDefaultCollisionConfiguration* m_config = nullptr;
    ContactDispatcher* m_dispatcher = nullptr;
    btBroadphaseInterface* m_broadphase = nullptr;
    btSequentialImpulseConstraintSolver* m_solver = nullptr;
    btDiscreteDynamicsWorld* m_world = nullptr;
    PairFilter m_filter;
    ContactTracker m_contacts;

    std::vector<Rigidbody*> m_bodies; // enabled bodies, in the order they were enabled
    std::vector<Collider*> m_pending;
    std::vector<Rigidbody*> m_dirtyBodies;
    // Bodies and prepared colliders alive now; collision objects alive now and the most that were
    // ever alive at once (the allocator holds blocks for that many).
    size_t m_bodiesLive = 0, m_collidersLive = 0;
    size_t m_objectsLive = 0, m_objectsReserved = 0;
    bool m_dirty = false;
    uint64_t m_ticks = 0;
    uint64_t m_matrixRevision = 0;
    std::string m_matrixRoot;
    bool m_matrixExplicit = false;
    bool m_matrixChecked = false;
    bool m_fullPairPass = false;
};

} // namespace ih
