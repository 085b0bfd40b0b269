#pragma once
#include "engine/physics/BoundsTree.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ih {

/// Bullet's two-tree broad phase, which finds the contact pairs, with trees of its own for rays.
///
/// A road tile's terrain slab is a kilometre wide and its trigger a few hundred metres long: in a
/// tree shared with the small things on the road every branch around them grows as large, so a
/// one-metre wheel ray used to open dozens of branches. Here every proxy also sits in one of three
/// ray trees, by the shape of its bounds and whether it moves: large ones (any side longer than
/// `kLargeSide`) apart, static ones in a tree rebuilt top-down after a change (both `BoundsTree`s),
/// moving ones in a Bullet tree updated in place with a little room to move. Rays walk them nearest
/// branch first and stop opening branches beyond the closest hit found so far (the callback's
/// `m_lambda_max`). Contact pairs are Bullet's business alone and come out as before.
///
/// Each proxy's slot in the ray trees is kept in its collision object's third user index.
class QueryBroadphase final : public btDbvtBroadphase {
public:
    /// Bounds with a side longer than this (metres) go to the tree of large things.
    static constexpr float kLargeSide = 64;
    /// Whatever has not moved for this many ticks is asked about in the static tree (a body at
    /// rest, a road piece placed after it was switched on); one that moves again goes back to the
    /// moving tree. Static scenery starts there.
    static constexpr int kSettleTicks = 10;
    enum Tree { kMoving, kStatic, kLarge, kTrees };

    QueryBroadphase();
    ~QueryBroadphase() override;

    /// Bullet's proxy, placed in a ray tree too (when it stands for a collision object).
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    /// Takes the proxy out of its ray tree and Bullet's.
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    /// New bounds for Bullet and the ray trees; a change moves small things to the moving tree.
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    /// Bullet's pair pass, once a tick; things that have stayed put long enough settle.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    /// Calls the callback for each proxy whose bounds the ray meets (bounds grown by
    /// -aabbMax..-aabbMin, as Bullet's sweeps expect), nearest branch first. As in Bullet the ray
    /// runs from `rayFrom` along the callback's direction for `m_lambda_max` metres; branches
    /// entered beyond `m_lambda_max` (re-read after every call) are skipped.
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;

    /// Room for `proxies` proxies at once in the slot table, so adding them later takes nothing
    /// from the heap.
    void ReserveProxies(std::size_t proxies);
    /// The ray tree holding the proxy (for tests and diagnostics).
    Tree TreeOf(const btBroadphaseProxy* proxy) const;
    /// Proxies in one ray tree.
    int Count(Tree t) const;

private:
    // Where a proxy sits: its leaf in the moving tree, or its item in a bounds tree.
    struct Slot {
        btBroadphaseProxy* proxy = nullptr;
        Tree tree = kTrees;
        btDbvtNode* leaf = nullptr;
        int item = -1;        // index in the bounds tree, or in m_movingSlots
        uint64_t movedAt = 0; // tick of its last move
    };
    struct Pending {
        const void* node; // a btDbvtNode, a BoundsTree::Node, or (with `item`) a BoundsTree::Item
        float enter;      // where the ray enters its bounds, metres along it
        bool item;
    };
    /// Large, or static (meaning small: whether it moves is not a matter of its bounds).
    static Tree Classify(const btVector3& aabbMin, const btVector3& aabbMax);
    Slot* SlotOf(const btBroadphaseProxy* proxy);
    const Slot* SlotOf(const btBroadphaseProxy* proxy) const;
    BoundsTree& Bounds(Tree t) { return t == kStatic ? m_static : m_large; }
    void Place(Slot& s, Tree t);
    void Unplace(Slot& s);
    template <class Enter> void WalkMoving(btBroadphaseRayCallback& cb, float& limit, Enter&& enter);
    template <class Enter>
    void WalkBounds(const BoundsTree& tree, btBroadphaseRayCallback& cb, float& limit, Enter&& enter);

    btDbvt m_moving;
    BoundsTree m_static, m_large;
    std::vector<Slot> m_slots; // by the index kept in the collision object
    std::vector<int> m_freeSlots;
    std::vector<int> m_movingSlots; // slots in the moving tree
    std::vector<Pending> m_stack;
    uint64_t m_tick = 0;
};

} // namespace ih
