#pragma once
#include "engine/core/Object.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/PairTable.h"

#include <cstdint>
#include <vector>

class btManifoldPoint;

namespace ih {

class Collider;
class ContactDispatcher;
class Rigidbody;

/// Turns Bullet's contact manifolds and trigger pairs into begin and end events, once per collider
/// pair: a solid pair begins when its colliders come within 1 cm and ends when Bullet drops the
/// last contact point (2 cm apart); a trigger pair begins when the shapes overlap and ends when
/// they are 2 cm apart (see TriggerPair). A collider that is switched off or changes between solid
/// and trigger ends its pairs at once. Events reach the enabled components of each collider's
/// object and of its body's object (when that is another object), in the order the pairs were
/// found; callbacks may switch physics objects on and off.
class ContactTracker {
public:
    ContactTracker();

    /// After a simulation step: compares the touching pairs with the last step's and queues the
    /// differences. `Dispatch` delivers them.
    void Collect(ContactDispatcher* dispatcher);
    /// Ends every pair of `c` (its side is told only if its object is still active). With
    /// `deliverNow` the events go out at once, otherwise with the next Dispatch.
    void Purge(Collider* c, bool deliverNow);
    void Dispatch();
    /// Pairs touching after the last step.
    size_t pairCount() const { return m_prev.size(); }

    /// Within this distance (m) a new solid pair begins.
    static constexpr float kContactBegin = 0.01f;
    /// A trigger pair begins at this distance (m; 0 = touching).
    static constexpr float kTriggerBegin = 0.0f;

private:
    struct Pair {
        uint64_t ka, kb; // instance ids, ka < kb
        Collider* a;
        Collider* b;
        bool trigger;
        float distance;
        Vec3 pointOnA, pointOnB, normalOnB; // normalOnB points from b towards a
    };
    enum class Kind : uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
    struct Event {
        Kind kind;
        Handle<Collider> a, b;
        Handle<Rigidbody> bodyA, bodyB;
        Vec3 relativeVelocity; // b's body velocity minus a's
        Vec3 pointOnA, pointOnB, normalOnB;
    };
    void Note(Collider* a, Collider* b, bool trigger, const btManifoldPoint* pt);
    void Queue(Kind kind, const Pair& p, bool beforeStep);
    void Deliver(const Event& e);
    void DeliverSide(const Event& e, Collider* self, Rigidbody* selfBody, Collider* other,
                     Rigidbody* otherBody, bool sideA);

    std::vector<Pair> m_now, m_prev, m_next;
    std::vector<Event> m_queue;
    PairTable m_index;        // pair -> index in m_now, or -2 - index in m_prev while not yet found
    std::vector<int> m_match; // per m_prev entry: its index in m_now, or -1
    std::vector<int> m_fresh; // m_now entries that were not touching last step
    bool m_dispatching = false;
};

} // namespace ih
