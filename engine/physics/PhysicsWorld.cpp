#include "engine/physics/PhysicsWorld.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BodyObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/ContactDispatcher.h"
#include "engine/physics/PhysicsAllocator.h"
#include "engine/physics/QueryBroadphase.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <filesystem>

namespace ih {
namespace {
// Enough for every contact of a busy chase; beyond this Bullet would fall back to the heap.
constexpr int kManifoldPool = 4096;
constexpr int kAlgorithmPool = 4096;

// The solver's work arrays start at the size of a busy scene, so a pile-up larger than any seen
// before does not reach the heap in the middle of play.
constexpr int kSolverBodies = 512;
constexpr int kSolverContacts = 1024;

class PooledSolver final : public btSequentialImpulseConstraintSolver {
public:
    PooledSolver() {
        m_tmpSolverBodyPool.reserve(kSolverBodies);
        m_tmpSolverContactConstraintPool.reserve(kSolverContacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(2 * kSolverContacts);
        m_orderTmpConstraintPool.reserve(kSolverContacts);
        m_orderFrictionConstraintPool.reserve(2 * kSolverContacts);
    }
};

// The pair cache's list and hash tables grow only when pairs come in, a doubling each time the
// pairs outnumber any count before. Growing them once here, by adding and removing pairs of
// placeholder proxies, keeps a crowd of contacts larger than any before from reaching the heap in
// play.
constexpr int kPairProxies = 92; // 92 x 91 / 2 = 4186 pairs
void GrowPairCache(btOverlappingPairCache* cache) {
    std::vector<btBroadphaseProxy> proxies(kPairProxies);
    for (int i = 0; i < kPairProxies; ++i) {
        proxies[size_t(i)].m_uniqueId = i + 1;
        proxies[size_t(i)].m_collisionFilterGroup = -1;
        proxies[size_t(i)].m_collisionFilterMask = -1;
    }
    for (int i = 0; i < kPairProxies; ++i)
        for (int j = i + 1; j < kPairProxies; ++j)
            cache->addOverlappingPair(&proxies[size_t(i)], &proxies[size_t(j)]);
    for (int i = 0; i < kPairProxies; ++i)
        for (int j = i + 1; j < kPairProxies; ++j)
            cache->removeOverlappingPair(&proxies[size_t(i)], &proxies[size_t(j)], nullptr);
}

template <class T> void EraseValue(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}
} // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components may outlive static destruction order at exit.
    static PhysicsWorld* w = [] {
        auto* world = new PhysicsWorld();
        EngineLoop::AddSystem(world);
        return world;
    }();
    return *w;
}

PhysicsWorld::PhysicsWorld() {
    PhysicsAllocator::Install();
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
    info.m_customCollisionAlgorithmMaxElementSize = int(sizeof(TriggerPair));
    m_config = new btDefaultCollisionConfiguration(info);
    m_dispatcher = new ContactDispatcher(m_config);
    m_broadphase = new QueryBroadphase();
    m_solver = new PooledSolver();
    m_world = new btDiscreteDynamicsWorld(m_dispatcher, m_broadphase, m_solver, m_config);
    m_world->setGravity(btVector3(0, 0, 0)); // gravity and drag are integrated by Rigidbody
    m_world->setForceUpdateAllAabbs(false);
    GrowPairCache(m_world->getPairCache()); // before the filter: it would ask about the placeholders
    m_world->getPairCache()->setOverlapFilterCallback(&m_filter);
    m_bodies.reserve(256);
    m_pending.reserve(256);
    m_dirtyBodies.reserve(64);
}

bool PhysicsWorld::LoadMatrix(const std::string& projectFile) {
    m_matrixExplicit = true;
    bool ok = CollisionMatrix::Load(projectFile);
    m_dirty = true;
    return ok;
}

void PhysicsWorld::CheckMatrix() {
    if (!m_matrixExplicit && (!m_matrixChecked || m_matrixRoot != AssetDatabase::root())) {
        m_matrixChecked = true;
        m_matrixRoot = AssetDatabase::root();
        std::error_code ec;
        std::string file = m_matrixRoot + "/project.json";
        if (!m_matrixRoot.empty() && std::filesystem::exists(file, ec))
            CollisionMatrix::Load(file);
        else
            CollisionMatrix::Reset();
    }
    if (m_matrixRevision != CollisionMatrix::revision()) {
        m_matrixRevision = CollisionMatrix::revision();
        Refilter();
    }
}

// New masks for every object; pairs the matrix now forbids are dropped, allowed ones form again.
void PhysicsWorld::Refilter() {
    btCollisionObjectArray& objects = m_world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
        if (!proxy || proxy->m_collisionFilterGroup == 0) continue;
        int layer = 0;
        while (layer < 31 && !(proxy->m_collisionFilterGroup & (1 << layer)))
            layer++;
        proxy->m_collisionFilterMask = int(CollisionMatrix::Mask(layer));
        m_world->getPairCache()->removeOverlappingPairsContainingProxy(proxy, m_dispatcher);
    }
    // The tree only pairs proxies that move; one full pass finds the pairs now allowed.
    m_fullPairPass = true;
}

void PhysicsWorld::AddToWorld(btCollisionObject* o, int layer) {
    int group = 1 << layer;
    int mask = int(CollisionMatrix::Mask(layer));
    if (auto* rb = btRigidBody::upcast(o))
        m_world->addRigidBody(rb, group, mask);
    else
        m_world->addCollisionObject(o, group, mask);
}

void PhysicsWorld::RemoveFromWorld(btCollisionObject* o) {
    if (auto* rb = btRigidBody::upcast(o))
        m_world->removeRigidBody(rb);
    else
        m_world->removeCollisionObject(o);
}

void PhysicsWorld::FixedStep(float dt) {
    CheckMatrix();
    Sync();
    m_ticks++;
    for (Rigidbody* b : m_bodies)
        b->Integrate(dt, gravity);
    auto* tree = static_cast<btDbvtBroadphase*>(m_broadphase);
    tree->m_deferedcollide = m_fullPairPass;
    m_world->stepSimulation(dt, 0, dt);
    tree->m_deferedcollide = false;
    m_fullPairPass = false;
    for (Rigidbody* b : m_bodies) {
        if (!b->m_stepped) continue;
        b->WritePoseToTransform();
        m_world->updateSingleAabb(b->m_body); // queries until the next tick see the new pose
        b->PlaceTriggers();
    }
    m_contacts.Collect(m_dispatcher);
    m_contacts.Dispatch();
}

// ---- registration ----

void PhysicsWorld::ReserveObject() {
    // What adding one collision object takes from Bullet: its broad-phase proxy and the two tree
    // nodes it brings (a leaf and the branch above it), twice (the pair tree and the ray tree).
    // Blocks freed when objects leave the world are reused anyway; this covers a working set
    // larger than any seen before. Only objects beyond the most that ever lived at once need new
    // blocks: a scene loaded again finds those its predecessor gave back on the free lists.
    // Bullet's aligned allocation asks the hooks for a pointer and the alignment more than it needs.
    constexpr size_t kAlignExtra = sizeof(void*) + 15;
    m_objectsLive++;
    if (m_objectsLive > m_objectsReserved) {
        m_objectsReserved = m_objectsLive;
        PhysicsAllocator::Reserve(sizeof(btDbvtProxy) + kAlignExtra, 1);
        PhysicsAllocator::Reserve(sizeof(btDbvtNode) + kAlignExtra, 4);
        // And two of the smallest blocks, which the narrow phase's pair tables of compound bodies
        // draw on (these once came from a node reservation that named the wrong block size).
        PhysicsAllocator::Reserve(1, 2);
        static_cast<QueryBroadphase*>(m_broadphase)->ReserveProxies(m_objectsReserved);
    }
    auto& all = m_world->getCollisionObjectArray();
    if (int(m_objectsLive) > all.capacity()) all.reserve(int(m_objectsLive) * 2);
}

void PhysicsWorld::ObjectGone() {
    if (m_objectsLive > 0) m_objectsLive--;
}

void PhysicsWorld::BodyMade(Rigidbody* b) {
    m_bodiesLive++;
    // Doubling, so that a scene of many bodies does not copy the lists at every one.
    if (m_bodiesLive > m_bodies.capacity()) m_bodies.reserve(m_bodiesLive * 2);
    if (m_bodiesLive > m_dirtyBodies.capacity()) m_dirtyBodies.reserve(m_bodiesLive * 2);
    auto& moving = m_world->getNonStaticRigidBodies();
    if (int(m_bodiesLive) > moving.capacity()) moving.reserve(int(m_bodiesLive) * 2);
    b->m_triggers.reserve(4);
    ReserveObject();
}

void PhysicsWorld::BodyGone() {
    if (m_bodiesLive > 0) m_bodiesLive--;
    ObjectGone();
}

void PhysicsWorld::ColliderGone(Collider* c) {
    if (!c->m_prepared) return;
    c->m_prepared = false;
    if (m_collidersLive > 0) m_collidersLive--;
    ObjectGone();
}

void PhysicsWorld::RebuildShape(Collider* c, const Vec3& scale) {
    delete c->m_shape;
    c->m_shape = c->CreateShape(scale);
    c->m_shape->setUserPointer(c);
    c->m_scale = scale;
    c->m_shapeDirty = false;
    if (c->m_object) c->m_object->setCollisionShape(c->m_shape);
}

void PhysicsWorld::Prepare(Collider* c) {
    if (c->m_registered) return; // already in use: the structure pass owns it now
    const bool counted = c->m_prepared;
    if (!counted) {
        c->m_prepared = true;
        m_collidersLive++;
    }
    if (m_collidersLive > m_pending.capacity()) m_pending.reserve(m_collidersLive * 2);
    if (c->m_shapeDirty || !c->m_shape) RebuildShape(c, c->transform()->lossyScale());
    if (!c->m_object) {
        c->m_object = new btCollisionObject();
        c->m_object->setUserPointer(c);
        c->m_object->setCollisionShape(c->m_shape);
    }
    if (!counted) ReserveObject();
}

void PhysicsWorld::AddBody(Rigidbody* b) {
    if (b->m_registered) return;
    b->m_registered = true;
    m_bodies.push_back(b);
    QueueBody(b);
    // Colliders below that were static or on a body further up now belong to this one.
    static std::vector<Collider*> below;
    below.clear();
    b->gameObject()->GetComponentsInChildren<Collider>(below);
    for (Collider* c : below)
        if (c->m_registered) QueueCollider(c);
    RefreshListener(b->gameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
    if (!b->m_registered) return;
    b->m_registered = false;
    EraseValue(m_bodies, b);
    EraseValue(m_dirtyBodies, b);
    RemoveBulletBody(b);
    // Its colliders fall to the next body up, or become static, at the next sync.
    for (Collider* c : b->m_solids) {
        c->m_body = nullptr;
        c->m_childIndex = -1;
        QueueCollider(c);
    }
    b->m_solids.clear();
    while (b->m_compound->getNumChildShapes() > 0)
        b->m_compound->removeChildShapeByIndex(b->m_compound->getNumChildShapes() - 1);
    for (Collider* c : b->m_triggers) {
        if (c->m_objectInWorld) RemoveFromWorld(c->m_object);
        c->m_objectInWorld = false;
        c->m_body = nullptr;
        QueueCollider(c);
    }
    b->m_triggers.clear();
    b->m_shapeDirty = true;
    b->ClearAccumulators();
    // Switched on again (a pooled object taken out) it starts from rest, like a new body.
    b->m_body->setLinearVelocity(btVector3(0, 0, 0));
    b->m_body->setAngularVelocity(btVector3(0, 0, 0));
    RefreshListener(b->gameObject());
}

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->m_registered) return;
    c->m_registered = true;
    QueueCollider(c);
    RefreshListener(c->gameObject());
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (!c->m_registered) return;
    c->m_registered = false;
    if (c->m_pending) {
        c->m_pending = false;
        EraseValue(m_pending, c);
    }
    Detach(c);
    m_contacts.Purge(c, true);
    RefreshListener(c->gameObject());
}

void PhysicsWorld::QueueCollider(Collider* c) {
    m_dirty = true;
    if (c->m_pending) return;
    c->m_pending = true;
    m_pending.push_back(c);
}

void PhysicsWorld::QueueBody(Rigidbody* b) {
    m_dirty = true;
    b->m_shapeDirty = true;
    if (std::find(m_dirtyBodies.begin(), m_dirtyBodies.end(), b) == m_dirtyBodies.end())
        m_dirtyBodies.push_back(b);
}

void PhysicsWorld::RefreshListener(GameObject* go) {
    Component* listener = nullptr;
    for (auto& comp : go->components()) {
        if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->m_registered) {
            listener = b;
            break;
        }
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->m_registered && !listener) listener = c;
    }
    go->transform()->SetChangeListener(listener);
}

Rigidbody* PhysicsWorld::FindBodyFor(const Collider* c) {
    for (const Transform* t = c->transform(); t; t = t->parent())
        for (auto& comp : t->gameObject()->components())
            if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->m_registered) return b;
    return nullptr;
}

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* o) {
    switch (o->getUserIndex()) {
    case kKindBody:
        return static_cast<const BodyObject*>(o)->owner;
    case kKindTrigger:
    case kKindStatic:
        return static_cast<Collider*>(o->getUserPointer())->m_body;
    default:
        return nullptr;
    }
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() != kKindBody) return static_cast<Collider*>(o->getUserPointer());
    const auto& solids = static_cast<const BodyObject*>(o)->owner->m_solids;
    if (childIndex >= 0 && childIndex < int(solids.size())) return solids[size_t(childIndex)];
    return solids.size() == 1 ? solids[0] : nullptr;
}

void PhysicsWorld::ShapeWorldPose(const Collider* c, Vec3& position, Quat& rotation) {
    btTransform w;
    if (c->m_body && !c->m_attachedAsTrigger)
        w = c->m_body->m_body->getWorldTransform() * c->m_body->FrameOffset().inverse() *
            ToBt(c->m_relPos, c->m_relRot);
    else if (c->m_object)
        w = c->m_object->getWorldTransform();
    else
        w.setIdentity();
    position = FromBt(w.getOrigin());
    rotation = FromBt(w.getRotation());
}

} // namespace ih
