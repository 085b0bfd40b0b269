// QueryBroadphase: the ray walk through its three trees.
#include "engine/physics/QueryBroadphase.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace ih {
namespace {
// Bounds are grown by this much (metres) before a ray meets them, so that rounding never drops a
// shape the exact test would take: a ray ending on a face, or running along one.
constexpr float kSlack = 1e-3f;

// Four floats worked on at once (x, y, z and a spare lane that stays 0), by the compiler's vector
// extension: the slab test below is the inner loop of every ray.
typedef float Float4 __attribute__((vector_size(16)));
typedef int Int4 __attribute__((vector_size(16)));
static_assert(sizeof(btVector3) == sizeof(Float4), "btVector3 holds four floats");

inline Float4 Load(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline Float4 Load(const btVector3& v) {
    return Load(&v.x());
}

// Where the segment enters a box grown by the slack (and by the sweep's box), clipped to 0..limit;
// false when it misses. `inv` holds 1/direction per axis (a huge number for an axis the ray does
// not move along, and 0 in the spare lane).
struct RaySlab {
    Float4 fromLo, fromHi, inv; // the start moved by the growth below and above
    bool operator()(const float* lo, const float* hi, float limit, float& enter) const {
        const Float4 a = (Load(lo) - fromLo) * inv, b = (Load(hi) - fromHi) * inv;
        const Float4 near = a < b ? a : b, far = a < b ? b : a;
        const float tIn = std::max(std::max(near[0], near[1]), std::max(near[2], 0.f));
        const float tOut = std::min(std::min(far[0], far[1]), std::min(far[2], limit));
        enter = tIn;
        return tIn <= tOut;
    }
    bool operator()(const btVector3& lo, const btVector3& hi, float limit, float& enter) const {
        return (*this)(&lo.x(), &hi.x(), limit, enter);
    }
};
} // namespace

template <class Enter>
void QueryBroadphase::WalkMoving(btBroadphaseRayCallback& cb, float& limit, Enter&& enter) {
    const btDbvtNode* root = m_moving.m_root;
    float at = 0;
    if (!root || !enter(root->volume.Mins(), root->volume.Maxs(), limit, at)) return;
    m_stack.clear();
    m_stack.push_back({root, at, false});
    while (!m_stack.empty()) {
        const Pending p = m_stack.back();
        m_stack.pop_back();
        if (p.enter > limit) continue; // a closer hit came in meanwhile
        auto* node = static_cast<const btDbvtNode*>(p.node);
        if (node->isleaf()) {
            auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
            // The leaf is kept larger than the thing: ask about its own bounds.
            if (!enter(proxy->m_aabbMin, proxy->m_aabbMax, limit, at)) continue;
            cb.process(proxy);
            limit = cb.m_lambda_max;
            continue;
        }
        const btDbvtNode* a = node->childs[0];
        const btDbvtNode* b = node->childs[1];
        float atA = 0, atB = 0;
        const bool hitA = enter(a->volume.Mins(), a->volume.Maxs(), limit, atA);
        const bool hitB = enter(b->volume.Mins(), b->volume.Maxs(), limit, atB);
        if (hitA && hitB && atB < atA) {
            std::swap(a, b);
            std::swap(atA, atB);
        }
        // The nearer child goes on top, to be opened first.
        if (hitB) m_stack.push_back({b, atB, false});
        if (hitA) m_stack.push_back({a, atA, false});
    }
}

template <class Enter>
void QueryBroadphase::WalkBounds(const BoundsTree& tree, btBroadphaseRayCallback& cb, float& limit,
                                 Enter&& enter) {
    const std::vector<BoundsTree::Node>& nodes = tree.nodes();
    if (nodes.empty()) return;
    // Per axis, the ray's start (moved by the growth) and 1/direction in all four lanes.
    Float4 fromLo[3], fromHi[3], inv[3];
    for (int a = 0; a < 3; ++a) {
        fromLo[a] = Float4{} + enter.fromLo[a];
        fromHi[a] = Float4{} + enter.fromHi[a];
        inv[a] = Float4{} + enter.inv[a];
    }
    m_stack.clear();
    const BoundsTree::Node* node = &nodes[0];
    for (;;) {
        if (node) {
            Float4 tIn = Float4{}, tOut = Float4{} + limit;
            for (int a = 0; a < 3; ++a) {
                const Float4 lo = (Load(node->lo[a]) - fromLo[a]) * inv[a];
                const Float4 hi = (Load(node->hi[a]) - fromHi[a]) * inv[a];
                const Float4 near = lo < hi ? lo : hi, far = lo < hi ? hi : lo;
                tIn = tIn < near ? near : tIn;
                tOut = far < tOut ? far : tOut;
            }
            const Int4 hit = tIn <= tOut;
            float at[4];
            int lanes[4];
            std::memcpy(at, &tIn, sizeof at);
            std::memcpy(lanes, &hit, sizeof lanes);
            // The lanes met, farthest first: the nearest is opened next, straight away when it
            // is a branch.
            int met[4], count = 0;
            for (int lane = 0; lane < 4; ++lane) {
                if (!lanes[lane]) continue;
                int i = count++;
                for (; i > 0 && at[met[i - 1]] < at[lane]; --i)
                    met[i] = met[i - 1];
                met[i] = lane;
            }
            const BoundsTree::Node* next = nullptr;
            for (int i = 0; i < count; ++i) {
                const int child = node->child[met[i]];
                if (child >= 0 && i == count - 1)
                    next = &nodes[std::size_t(child)];
                else if (child >= 0)
                    m_stack.push_back({&nodes[std::size_t(child)], at[met[i]], false});
                else
                    m_stack.push_back({&tree.item(BoundsTree::ItemOf(child)), at[met[i]], true});
            }
            node = next;
            if (node) continue;
        }
        if (m_stack.empty()) return;
        const Pending p = m_stack.back();
        m_stack.pop_back();
        if (p.enter > limit) continue; // a closer hit came in meanwhile
        if (p.item) {
            cb.process(static_cast<const BoundsTree::Item*>(p.node)->proxy);
            limit = cb.m_lambda_max;
            continue;
        }
        node = static_cast<const BoundsTree::Node*>(p.node);
    }
}

void QueryBroadphase::rayTest(const btVector3& rayFrom, const btVector3& /*rayTo*/,
                              btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
    m_static.Build();
    m_large.Build();
    RaySlab slab;
    for (int i = 0; i < 3; ++i) {
        slab.fromLo[i] = rayFrom[i] + aabbMax[i] + kSlack;
        slab.fromHi[i] = rayFrom[i] + aabbMin[i] - kSlack;
        slab.inv[i] = rayCallback.m_rayDirectionInverse[i];
    }
    slab.fromLo[3] = slab.fromHi[3] = slab.inv[3] = 0;
    float limit = rayCallback.m_lambda_max;
    // Moving things first, then the static and the large: hits at the same distance go to the
    // first found.
    WalkMoving(rayCallback, limit, slab);
    WalkBounds(m_static, rayCallback, limit, slab);
    WalkBounds(m_large, rayCallback, limit, slab);
}

} // namespace ih
