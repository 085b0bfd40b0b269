/*
 * Keeps a second index of Bullet's proxies, used for rays, in step with Bullet's own broad phase.
 * Creating, moving or destroying a proxy goes through the base class and also updates a slot,
 * which records the ray tree holding the proxy and its position there. The slot number lives in
 * the collision object, so a proxy leads to its slot without a search. Place and Unplace do the
 * moves between trees, and the pass over overlapping pairs advances the tick that decides when a
 * moving proxy settles.
 */
#include "engine/physics/QueryBroadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>
#include <utility>

namespace ih {
namespace {
// Moving leaves are kept this much larger than their bounds (metres), and stretched by one more
// tick of their last movement, so most ticks find the new bounds inside and change nothing.
constexpr float kRoom = 0.1f;
constexpr std::size_t kStackRoom = 128;

BoundsTree::Box BoxOf(const btVector3& lo, const btVector3& hi) {
    return {{lo.x(), lo.y(), lo.z()}, {hi.x(), hi.y(), hi.z()}};
}

} // namespace

// The reserve is a starting capacity, not a limit: the stack can still grow past it.
QueryBroadphase::QueryBroadphase() {
    m_stack.reserve(kStackRoom);
}

QueryBroadphase::~QueryBroadphase() = default;

// Doubling the request means a count that rises one at a time reallocates only now and then.
void QueryBroadphase::ReserveProxies(std::size_t proxies) {
    if (proxies <= m_slots.capacity()) return;
    m_slots.reserve(proxies * 2);
    m_freeSlots.reserve(proxies * 2);
    m_movingSlots.reserve(proxies * 2);
    m_static.Reserve(proxies * 2);
    m_large.Reserve(proxies * 2);
}

int QueryBroadphase::Count(Tree t) const {
    switch (t) {
    case kMoving:
        return m_moving.m_leaves;
    case kStatic:
        return m_static.size();
    case kLarge:
        return m_large.size();
    default:
        return 0;
    }
}

// A side of exactly kLargeSide still counts as small, since the comparison is strict.
QueryBroadphase::Tree QueryBroadphase::Classify(const btVector3& aabbMin, const btVector3& aabbMax) {
    const btVector3 size = aabbMax - aabbMin;
    return size.x() > kLargeSide || size.y() > kLargeSide || size.z() > kLargeSide ? kLarge : kStatic;
}

const QueryBroadphase::Slot* QueryBroadphase::SlotOf(const btBroadphaseProxy* proxy) const {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o) return nullptr;
    const int slot = o->getUserIndex3();
    if (slot < 0 || std::size_t(slot) >= m_slots.size()) return nullptr;
    const Slot& s = m_slots[std::size_t(slot)];
    // An index alone proves nothing, as slots are reused; the slot must also point back to this
    // proxy.
    return s.proxy == proxy ? &s : nullptr;
}

QueryBroadphase::Slot* QueryBroadphase::SlotOf(const btBroadphaseProxy* proxy) {
    return const_cast<Slot*>(static_cast<const QueryBroadphase*>(this)->SlotOf(proxy));
}

QueryBroadphase::Tree QueryBroadphase::TreeOf(const btBroadphaseProxy* proxy) const {
    const Slot* s = SlotOf(proxy);
    return s ? s->tree : kTrees;
}

// The slot must be an element of m_slots, because its index comes from pointer arithmetic, and
// must be in no tree yet. Bounds are read from the proxy, so Bullet has to store new ones first.
void QueryBroadphase::Place(Slot& s, Tree t) {
    const int slot = int(&s - m_slots.data());
    s.tree = t;
    if (t == kMoving) {
        s.leaf = m_moving.insert(btDbvtVolume::FromMM(s.proxy->m_aabbMin, s.proxy->m_aabbMax), s.proxy);
        s.item = int(m_movingSlots.size());
        m_movingSlots.push_back(slot);
    } else {
        s.item = Bounds(t).Add(BoxOf(s.proxy->m_aabbMin, s.proxy->m_aabbMax), s.proxy, slot);
        s.leaf = nullptr;
    }
}

void QueryBroadphase::Unplace(Slot& s) {
    if (s.tree == kMoving) {
        m_moving.remove(s.leaf);
        const int last = m_movingSlots.back();
        m_movingSlots[std::size_t(s.item)] = last;
        // The last entry fills the hole, so its slot must learn the new position. If the removed
        // slot is itself last, this write is harmless because item is reset below.
        m_slots[std::size_t(last)].item = s.item;
        m_movingSlots.pop_back();
    } else if (s.tree != kTrees) {
        const int moved = Bounds(s.tree).Remove(s.item);
        if (moved >= 0) m_slots[std::size_t(moved)].item = s.item;
    }
    s.tree = kTrees;
    s.leaf = nullptr;
    s.item = -1;
}

btBroadphaseProxy* QueryBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr, int collisionFilterGroup,
                                                int collisionFilterMask, btDispatcher* dispatcher) {
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(
        aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
    auto* o = static_cast<btCollisionObject*>(userPtr);
    if (!o) return proxy; // rays ask only about collision objects
    int slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        slot = int(m_slots.size());
        m_slots.emplace_back();
    }
    o->setUserIndex3(slot);
    // Taken only after emplace_back, which may reallocate the slots.
    Slot& s = m_slots[std::size_t(slot)];
    s.proxy = proxy;
    s.movedAt = m_tick;
    // Static scenery is built where it stays; anything else is taken for moving until it settles.
    const Tree t = Classify(aabbMin, aabbMax);
    // Reads the object's collision flags, so they must be set before it is added. A small
    // kinematic object starts in the moving tree.
    Place(s, t == kStatic && !o->isStaticObject() ? kMoving : t);
    return proxy;
}

void QueryBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (Slot* s = SlotOf(proxy)) {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Must come before the base call, which frees the proxy that the slot lookup and this
        // cleanup read.
        Unplace(*s);
        s->proxy = nullptr;
        m_freeSlots.push_back(o->getUserIndex3());
        o->setUserIndex3(-1);
    }
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void QueryBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    // Both values compare against the old bounds, which the base call overwrites.
    const btVector3 moved = aabbMin - proxy->m_aabbMin;
    const bool same = aabbMin == proxy->m_aabbMin && aabbMax == proxy->m_aabbMax;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    Slot* s = SlotOf(proxy);
    if (!s || same) return; // placed again where it was: every tree holds it as it is
    if (Classify(aabbMin, aabbMax) == kLarge) {
        if (s->tree == kLarge) {
            m_large.SetBox(s->item, BoxOf(aabbMin, aabbMax));
        } else {
            Unplace(*s);
            Place(*s, kLarge);
        }
        return;
    }
    // Restarts the settling count; large proxies returned above and never settle.
    s->movedAt = m_tick;
    if (s->tree != kMoving) {
        Unplace(*s);
        Place(*s, kMoving);
        return;
    }
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    if (Intersect(volume, s->leaf->volume)) {
        // Bullet leaves the tree alone while the leaf contains the new bounds. Otherwise it grows
        // them by kRoom and stretches them along the movement: a box at x 0..1 moved by 0.3 gets a
        // leaf of about 0.2..1.7, so the next equal step to 0.6..1.6 costs nothing.
        m_moving.update(s->leaf, volume, moved, kRoom);
    } else { // taken somewhere else (out of a pool, say): no movement to stretch the leaf by
        volume.Expand(btVector3(kRoom, kRoom, kRoom));
        m_moving.update(s->leaf, volume);
    }
}

void QueryBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    m_tick++;
    for (std::size_t i = 0; i < m_movingSlots.size();) {
        Slot& s = m_slots[std::size_t(m_movingSlots[i])];
        // With kSettleTicks at 10, a proxy last moved at tick 5 settles when m_tick reaches 15.
        if (m_tick - s.movedAt < uint64_t(kSettleTicks)) {
            ++i;
            continue;
        }
        // The index stays put here, so the entry swapped into this position is checked next.
        Unplace(s); // the last moving one takes its place in the list
        Place(s, kStatic);
    }
}

} // namespace ih
