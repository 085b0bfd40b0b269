#include "engine/physics/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BodyObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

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
}

void ContactTracker::Collect(btCollisionDispatcher* d) {
    m_now.clear();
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
            Collider* a = PhysicsWorld::ColliderOf(o0, pt.m_index0);
            Collider* b = PhysicsWorld::ColliderOf(o1, pt.m_index1);
            if (!a || !b || a == b) continue;
            Pair p{a->instanceId(),
                   b->instanceId(),
                   a,
                   b,
                   trigger,
                   pt.getDistance(),
                   FromBt(pt.getPositionWorldOnA()),
                   FromBt(pt.getPositionWorldOnB()),
                   FromBt(pt.m_normalWorldOnB)};
            if (p.ka > p.kb) {
                std::swap(p.ka, p.kb);
                std::swap(p.a, p.b);
                std::swap(p.pointOnA, p.pointOnB);
                p.normalOnB = -p.normalOnB;
            }
            Pair* last = m_now.empty() ? nullptr : &m_now.back();
            if (last && last->ka == p.ka && last->kb == p.kb) {
                if (p.distance < last->distance) *last = p;
            } else {
                m_now.push_back(p);
            }
        }
    }
    std::sort(m_now.begin(), m_now.end(), [](const Pair& x, const Pair& y) {
        return KeyLess(x.ka, x.kb, y.ka, y.kb) || (x.ka == y.ka && x.kb == y.kb && x.distance < y.distance);
    });
    // Keep the deepest entry of each pair.
    m_now.erase(std::unique(m_now.begin(), m_now.end(),
                            [](const Pair& x, const Pair& y) { return x.ka == y.ka && x.kb == y.kb; }),
                m_now.end());

    m_next.clear();
    size_t i = 0, j = 0;
    while (i < m_prev.size() || j < m_now.size()) {
        bool takePrev = j == m_now.size() ||
                        (i < m_prev.size() && KeyLess(m_prev[i].ka, m_prev[i].kb, m_now[j].ka, m_now[j].kb));
        bool takeNow = i == m_prev.size() ||
                       (j < m_now.size() && KeyLess(m_now[j].ka, m_now[j].kb, m_prev[i].ka, m_prev[i].kb));
        if (takePrev) {
            const Pair& p = m_prev[i++];
            Queue(p.trigger ? Kind::TriggerExit : Kind::CollisionExit, p, false);
        } else if (takeNow) {
            const Pair& p = m_now[j++];
            if (p.distance > (p.trigger ? kTriggerBegin : kContactBegin)) continue; // not touching yet
            m_next.push_back(p);
            Queue(p.trigger ? Kind::TriggerEnter : Kind::CollisionEnter, p, true);
        } else {
            m_next.push_back(m_now[j]);
            ++i;
            ++j;
        }
    }
    m_prev.swap(m_next);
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
