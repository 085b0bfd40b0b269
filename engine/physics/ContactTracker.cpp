#include "engine/physics/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BodyObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactDispatcher.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <limits>

namespace ih {
namespace {
bool KeyLess(uint64_t a0, uint64_t b0, uint64_t a1, uint64_t b1) {
    return a0 < a1 || (a0 == a1 && b0 < b1);
}
} // namespace

ContactTracker::ContactTracker() {
    m_now.reserve(1024);
    m_prev.reserve(1024);
    m_next.reserve(1024);
    m_queue.reserve(256);
    m_match.reserve(1024);
    m_fresh.reserve(1024);
}

void ContactTracker::Collect(ContactDispatcher* d) {
    // Last step's pairs go into the table first, marked by their place in m_prev (as -2 - index);
    // a found pair then learns in the same look-up whether it was touching before. Only the new
    // ones need sorting before the two lists are merged in key order, as events have always gone
    // out.
    m_now.clear();
    m_index.Clear();
    for (size_t i = 0; i < m_prev.size(); ++i) m_index.Insert(m_prev[i].ka, m_prev[i].kb, -2 - int(i));
    m_match.assign(m_prev.size(), -1);
    m_fresh.clear();
    const int manifolds = d->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        bool trigger = o0->getUserIndex() == kKindTrigger || o1->getUserIndex() == kKindTrigger;
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Note(PhysicsWorld::ColliderOf(o0, pt.m_index0), PhysicsWorld::ColliderOf(o1, pt.m_index1), trigger,
                 &pt);
        }
    }
    // Trigger pairs of boxes and spheres only know whether they overlap.
    for (const TriggerPair* t : d->triggerPairs())
        if (t->Touching())
            Note(PhysicsWorld::ColliderOf(t->object(0), t->childIndex(0)),
                 PhysicsWorld::ColliderOf(t->object(1), t->childIndex(1)), true, nullptr);
    std::sort(m_fresh.begin(), m_fresh.end(), [this](int x, int y) {
        const Pair& px = m_now[size_t(x)];
        const Pair& py = m_now[size_t(y)];
        return KeyLess(px.ka, px.kb, py.ka, py.kb);
    });

    m_next.clear();
    size_t i = 0, f = 0;
    while (i < m_prev.size() || f < m_fresh.size()) {
        const bool takePrev =
            f == m_fresh.size() ||
            (i < m_prev.size() && KeyLess(m_prev[i].ka, m_prev[i].kb, m_now[size_t(m_fresh[f])].ka,
                                          m_now[size_t(m_fresh[f])].kb));
        if (takePrev) {
            const int j = m_match[i];
            if (j < 0) Queue(m_prev[i].trigger ? Kind::TriggerExit : Kind::CollisionExit, m_prev[i], false);
            else m_next.push_back(m_now[size_t(j)]);
            ++i;
        } else {
            const Pair& p = m_now[size_t(m_fresh[f++])];
            if (p.distance > (p.trigger ? kTriggerBegin : kContactBegin)) continue; // not touching yet
            m_next.push_back(p);
            Queue(p.trigger ? Kind::TriggerEnter : Kind::CollisionEnter, p, true);
        }
    }
    m_prev.swap(m_next);
}

// One contact point of a collider pair (none for a trigger pair that only knows it overlaps).
void ContactTracker::Note(Collider* a, Collider* b, bool trigger, const btManifoldPoint* pt) {
    if (!a || !b || a == b) return;
    const bool swapped = a->instanceId() > b->instanceId();
    const uint64_t ka = swapped ? b->instanceId() : a->instanceId();
    const uint64_t kb = swapped ? a->instanceId() : b->instanceId();
    const float distance = pt ? pt->getDistance() : 0.f;
    // The points of one pair mostly come one after another: no look-up for those.
    Pair* target = nullptr;
    if (!m_now.empty() && m_now.back().ka == ka && m_now.back().kb == kb) {
        target = &m_now.back();
    } else if (int* slot = m_index.Find(ka, kb); slot && *slot >= 0) {
        target = &m_now[size_t(*slot)];
    } else {
        const int at = int(m_now.size());
        if (slot) m_match[size_t(-2 - *slot)] = at, *slot = at;
        else m_index.Insert(ka, kb, at), m_fresh.push_back(at);
        m_now.push_back(Pair{});
        target = &m_now.back();
        target->distance = std::numeric_limits<float>::infinity();
    }
    if (!(distance < target->distance)) return; // keep the deepest point of each pair
    Pair& p = *target;
    p.ka = ka;
    p.kb = kb;
    p.a = swapped ? b : a;
    p.b = swapped ? a : b;
    p.trigger = trigger;
    p.distance = distance;
    if (!pt) {
        p.pointOnA = p.pointOnB = p.normalOnB = Vec3(0);
        return;
    }
    p.pointOnA = FromBt(swapped ? pt->getPositionWorldOnB() : pt->getPositionWorldOnA());
    p.pointOnB = FromBt(swapped ? pt->getPositionWorldOnA() : pt->getPositionWorldOnB());
    p.normalOnB = swapped ? -FromBt(pt->m_normalWorldOnB) : FromBt(pt->m_normalWorldOnB);
}

void ContactTracker::Purge(Collider* c, bool deliverNow) {
    size_t w = 0;
    for (size_t i = 0; i < m_prev.size(); ++i) {
        const Pair& p = m_prev[i];
        if (p.a == c || p.b == c)
            Queue(p.trigger ? Kind::TriggerExit : Kind::CollisionExit, p, false);
        else
            m_prev[w++] = p;
    }
    m_prev.resize(w);
    if (deliverNow) Dispatch();
}

void ContactTracker::Queue(Kind kind, const Pair& p, bool beforeStep) {
    // Entering pairs report the velocities the bodies met with, before the solver separated them.
    auto velocity = [beforeStep](Rigidbody* b) {
        return !b ? Vec3(0) : beforeStep ? b->m_preStepVelocity : b->velocity();
    };
    Rigidbody* ba = p.a->m_body;
    Rigidbody* bb = p.b->m_body;
    m_queue.push_back(
        Event{kind, p.a, p.b, ba, bb, velocity(bb) - velocity(ba), p.pointOnA, p.pointOnB, p.normalOnB});
}

void ContactTracker::Dispatch() {
    if (m_dispatching) return; // the running dispatch delivers what callbacks queue
    m_dispatching = true;
    for (size_t i = 0; i < m_queue.size(); ++i) {
        Event e = m_queue[i]; // callbacks may queue more and move the storage
        Deliver(e);
    }
    m_queue.clear();
    m_dispatching = false;
}

void ContactTracker::Deliver(const Event& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) return;
    DeliverSide(e, a, e.bodyA.Get(), b, e.bodyB.Get(), true);
    DeliverSide(e, b, e.bodyB.Get(), a, e.bodyA.Get(), false);
}

void ContactTracker::DeliverSide(const Event& e, Collider* self, Rigidbody* selfBody, Collider* other,
                                 Rigidbody* otherBody, bool sideA) {
    Collision c;
    c.collider = other;
    c.rigidbody = otherBody;
    c.gameObject = otherBody ? otherBody->gameObject() : other->gameObject();
    c.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    c.point = sideA ? e.pointOnB : e.pointOnA;
    c.normal = sideA ? e.normalOnB : -e.normalOnB;
    GameObject* targets[2] = {self->gameObject(), selfBody ? selfBody->gameObject() : nullptr};
    if (targets[1] == targets[0]) targets[1] = nullptr;
    for (GameObject* go : targets) {
        if (!go || !go->activeInHierarchy() || go->destroyPending()) continue;
        // Index loop: a callback may add components to the object.
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* comp = go->components()[i].get();
            if (!comp->enabled()) continue;
            switch (e.kind) {
            case Kind::CollisionEnter:
                comp->OnCollisionEnter(c);
                break;
            case Kind::CollisionExit:
                comp->OnCollisionExit(c);
                break;
            case Kind::TriggerEnter:
                comp->OnTriggerEnter(other);
                break;
            case Kind::TriggerExit:
                comp->OnTriggerExit(other);
                break;
            }
            if (!go->activeInHierarchy()) break; // a callback switched the object off
        }
    }
}

} // namespace ih
