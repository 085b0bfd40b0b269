// The ray trees on their own: which tree a proxy lives in as it is made, moves and settles, that
// a ray is told about every proxy its segment meets, and that the bounds tree stays a tree.
#include "engine/physics/BoundsTree.h"
#include "engine/physics/QueryBroadphase.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace ih::test {
namespace {

// Records the proxies a ray is told about; with `shrink` it lowers the ray's reach to where it
// entered each one's bounds, as a closest-hit query does.
struct Recorder final : btBroadphaseRayCallback {
    // Kept in the order of the calls with repeats left in, so that comparing its size with a set
    // of the same pointers shows a proxy that was reported twice.
    std::vector<const btBroadphaseProxy*> seen;
    btVector3 from;
    bool shrink = false;
    // Slab test: on each axis the two planes of the bounds give two distances along the ray; the
    // latest entry and the earliest exit are kept. From z = 0 along +z, bounds from z = 4 to 6
    // give 4. A start inside gives 0, because tIn begins at 0, and bounds the ray's line passes by
    // give 1e30f, which is beyond any length used here.
    float EntryOf(const btBroadphaseProxy* p) const {
        float tIn = 0, tOut = 1e30f;
        for (int i = 0; i < 3; ++i) {
            float a = (p->m_aabbMin[i] - from[i]) * m_rayDirectionInverse[i];
            float b = (p->m_aabbMax[i] - from[i]) * m_rayDirectionInverse[i];
            // With a negative direction the max plane comes first, so the pair is put in order
            // before it narrows the interval.
            if (a > b) std::swap(a, b);
            tIn = std::max(tIn, a);
            tOut = std::min(tOut, b);
        }
        return tIn <= tOut ? tIn : 1e30f;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        seen.push_back(proxy);
        // The reach only goes down: a proxy whose bounds the ray misses has an entry of 1e30f, and
        // the min leaves the reach as it was.
        if (shrink) m_lambda_max = std::min(m_lambda_max, EntryOf(proxy));
        return true;
    }
};

// Fills the fields of the callback that a broadphase ray walk reads, so it has to run before
// rayTest and with the same start, direction and length. The direction is normalised first, which
// makes m_lambda_max and the result of EntryOf plain distances.
void Aim(Recorder& r, const btVector3& from, const btVector3& dir, float length) {
    const btVector3 d = dir.normalized();
    r.from = from;
    for (int i = 0; i < 3; ++i) {
        // Dividing by a zero component would give infinity, and infinity times zero is NaN when
        // the start lies on a plane of the bounds. A large finite number keeps the slab test
        // ordered.
        r.m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
        r.m_signs[i] = r.m_rayDirectionInverse[i] < 0;
    }
    r.m_lambda_max = length;
}

class QueryBroadphaseTest : public ::testing::Test {
protected:
    // The dispatcher is built from config, so config is declared before it. TearDown runs while
    // all these members still exist, which lets it hand the proxies back to bp.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    QueryBroadphase bp;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    // Makes a collision object without a shape and a proxy with the given bounds. The fixture owns
    // the object; the proxy belongs to bp and is returned through destroyProxy. The handle set on
    // the object is how TearDown finds the proxy again.
    btBroadphaseProxy* Make(const btVector3& lo, const btVector3& hi, bool isStatic) {
        // Each object has its own allocation, so the pointer given to createProxy stays good when
        // the vector grows.
        objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject* o = objects.back().get();
        o->setCollisionFlags(isStatic ? btCollisionObject::CF_STATIC_OBJECT
                                      : btCollisionObject::CF_KINEMATIC_OBJECT);
        btBroadphaseProxy* p = bp.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, o, 1, -1, &dispatcher);
        o->setBroadphaseHandle(p);
        return p;
    }
    // The pair calculation is the broadphase's clock in these tests: a proxy that keeps its bounds
    // for kSettleTicks of these calls moves from kMoving to kStatic.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            bp.calculateOverlappingPairs(&dispatcher);
    }
    void TearDown() override {
        for (auto& o : objects)
            if (o->getBroadphaseHandle()) bp.destroyProxy(o->getBroadphaseHandle(), &dispatcher);
    }
};

TEST_F(QueryBroadphaseTest, ProxiesLiveInTheTreeTheirShapeAndMovementCallFor) {
    using T = QueryBroadphase;
    btBroadphaseProxy* scenery = Make(btVector3(0, 0, 0), btVector3(1, 1, 1), true);
    btBroadphaseProxy* slab = Make(btVector3(-500, -1, 0), btVector3(500, 0, 100), true);
    btBroadphaseProxy* trigger = Make(btVector3(-20, -1, -50), btVector3(20, 7, 230), false);
    btBroadphaseProxy* body = Make(btVector3(5, 0, 5), btVector3(6, 1, 6), false);
    struct Case {
        const char* what;
        btBroadphaseProxy* proxy;
        // The tree expected right after creation, and the one expected once kSettleTicks ticks
        // have passed without a move.
        T::Tree made, settled;
    } cases[] = {
        {"small scenery", scenery, T::kStatic, T::kStatic},
        {"a slab a kilometre wide", slab, T::kLarge, T::kLarge},
        {"a long trigger on a body", trigger, T::kLarge, T::kLarge},
        {"a small body", body, T::kMoving, T::kStatic},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bp.TreeOf(c.proxy), c.made) << c.what;
    // One tick short of the limit and then one more, which pins the change of tree to exactly
    // kSettleTicks.
    Tick(T::kSettleTicks - 1);
    EXPECT_EQ(bp.TreeOf(body), T::kMoving) << "not settled before its time";
    Tick();
    for (const Case& c : cases)
        EXPECT_EQ(bp.TreeOf(c.proxy), c.settled) << c.what << ", settled";

    // Setting the same bounds again is no movement, so the proxy keeps its place; a shift of 2
    // along z puts it among the moving ones, although its object is flagged static.
    bp.setAabb(scenery, btVector3(0, 0, 0), btVector3(1, 1, 1), &dispatcher);
    EXPECT_EQ(bp.TreeOf(scenery), T::kStatic) << "placed again where it was";
    bp.setAabb(scenery, btVector3(0, 0, 2), btVector3(1, 1, 3), &dispatcher);
    EXPECT_EQ(bp.TreeOf(scenery), T::kMoving) << "moved scenery";
    bp.setAabb(body, btVector3(0, 0, 0), btVector3(200, 1, 1), &dispatcher);
    EXPECT_EQ(bp.TreeOf(body), T::kLarge) << "grown large";
    bp.setAabb(slab, btVector3(-500, -1, 100), btVector3(500, 0, 200), &dispatcher);
    EXPECT_EQ(bp.TreeOf(slab), T::kLarge) << "a large thing moved stays with the large";
    // A proxy that shrinks out of kLarge goes to kMoving and not straight to kStatic, since its
    // bounds have just changed and it has to settle anew.
    bp.setAabb(body, btVector3(0, 0, 0), btVector3(2, 1, 1), &dispatcher);
    EXPECT_EQ(bp.TreeOf(body), T::kMoving) << "shrunk again";
    Tick(T::kSettleTicks);
    EXPECT_EQ(bp.TreeOf(scenery), T::kStatic);
    EXPECT_EQ(bp.TreeOf(body), T::kStatic);
    // Four proxies were made, so a sum other than 4 means that one was left behind in a tree it
    // had moved out of, or was lost on the way.
    EXPECT_EQ(bp.Count(T::kStatic) + bp.Count(T::kLarge) + bp.Count(T::kMoving), 4);
}

TEST_F(QueryBroadphaseTest, ARayIsToldAboutEveryProxyItsSegmentMeets) {
    // The fixed seed makes a failing ray come back on the next run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0, 1);
    // Draws the low corner within the spread and adds edges between 0.1 and size + 0.1, so no box
    // is flat.
    auto box = [&](float spread, float size) {
        btVector3 lo(u(rng) * spread - spread / 2, u(rng) * 10 - 2, u(rng) * spread);
        return std::make_pair(lo,
                              lo + btVector3(u(rng), u(rng), u(rng)) * size + btVector3(0.1f, 0.1f, 0.1f));
    };
    std::vector<btBroadphaseProxy*> proxies;
    for (int i = 0; i < 200; ++i) {
        auto [lo, hi] = box(100, 4);
        // Indices divisible by three are kinematic and the others static; the loops further down
        // pick their indices by this pattern.
        proxies.push_back(Make(lo, hi, i % 3 != 0));
    }
    for (int i = 0; i < 8; ++i) {
        auto [lo, hi] = box(100, 400);
        proxies.push_back(Make(lo, hi, true));
    }
    // The generator is shared by reference, so each phase casts new rays, not those of the phase
    // before.
    auto rays = [&](const char* phase) {
        SCOPED_TRACE(phase);
        EXPECT_EQ(bp.Count(QueryBroadphase::kMoving) + bp.Count(QueryBroadphase::kStatic) +
                      bp.Count(QueryBroadphase::kLarge),
                  int(proxies.size()));
        for (int r = 0; r < 300; ++r) {
            SCOPED_TRACE(r);
            btVector3 from(u(rng) * 120 - 60, u(rng) * 14 - 4, u(rng) * 120 - 10);
            btVector3 dir(u(rng) * 2 - 1, u(rng) * 2 - 1, u(rng) * 2 - 1);
            // Every tenth ray has two zero components, which takes the large finite inverse set in
            // Aim through the walk.
            if (r % 10 == 0) dir = btVector3(0, -1, 0); // along two axes exactly
            const float length = r % 2 ? 5 : 150;
            Recorder all;
            Aim(all, from, dir, length);
            bp.rayTest(from, from + dir.normalized() * length, all);
            std::set<const btBroadphaseProxy*> seen(all.seen.begin(), all.seen.end());
            EXPECT_EQ(seen.size(), all.seen.size()) << "told twice about one";
            Recorder nearest;
            Aim(nearest, from, dir, length);
            nearest.shrink = true;
            bp.rayTest(from, from + dir.normalized() * length, nearest);

            const btBroadphaseProxy* first = nullptr;
            float firstAt = 1e30f;
            for (btBroadphaseProxy* p : proxies) {
                const float at = all.EntryOf(p);
                // Proxies beyond the ray's end, or missed altogether, need not be reported.
                // Reporting one is no failure either: the walk may be generous but must not leave
                // out a proxy the segment enters.
                if (at > length) continue;
                EXPECT_TRUE(seen.count(p)) << "missed a proxy the ray enters at " << at;
                if (at < firstAt) {
                    firstAt = at;
                    first = p;
                }
            }
            // Shrinking never takes the reach below the nearest entry, so that proxy must be
            // reported in whatever order the walk goes. With entries at 4 and 9, meeting 9 first
            // still leaves 4 within reach, while meeting 4 first may skip 9. A start inside
            // several boxes gives several entries of 0, and an entry equal to the reach still has
            // to count.
            if (first) {
                EXPECT_NE(std::find(nearest.seen.begin(), nearest.seen.end(), first), nearest.seen.end())
                    << "a closest-hit walk skipped the nearest";
            }
            EXPECT_LE(nearest.seen.size(), all.seen.size());
        }
    };
    rays("as made");
    Tick(QueryBroadphase::kSettleTicks);
    rays("settled");
    // Some move after settling, some are removed and their slots reused.
    for (int i = 0; i < 200; i += 9) {
        // Steps of nine land on multiples of three, so the ones moved here are kinematic.
        auto [lo, hi] = box(100, 4);
        bp.setAabb(proxies[size_t(i)], lo, hi, &dispatcher);
    }
    for (int i = 1; i < 200; i += 17) {
        bp.destroyProxy(proxies[size_t(i)], &dispatcher);
        // Without this TearDown would destroy the same proxy a second time. Make appends a new
        // object, so from here on proxies[i] no longer belongs to objects[i] for these indices.
        objects[size_t(i)]->setBroadphaseHandle(nullptr);
        auto [lo, hi] = box(100, 4);
        proxies[size_t(i)] = Make(lo, hi, true);
    }
    rays("moved and remade");
    // A third walk in small steps, as bodies do from tick to tick, without settling.
    for (int step = 0; step < 30; ++step)
        for (int i = 2; i < 200; i += 3) {
            btBroadphaseProxy* p = proxies[size_t(i)];
            const btVector3 by(0.25f, 0.05f * float(i % 5) - 0.1f, -0.2f);
            // Each step starts from the bounds stored in the proxy, so setAabb must have updated
            // them. Thirty steps add up to 7.5 along x and -6 along z.
            bp.setAabb(p, p->m_aabbMin + by, p->m_aabbMax + by, &dispatcher);
        }
    rays("walked");
    Tick(QueryBroadphase::kSettleTicks);
    // Everything moves once more: each leaves whatever tree it had settled in.
    for (btBroadphaseProxy* p : proxies) {
        const btVector3 by(0, 0.5f, 1);
        bp.setAabb(p, p->m_aabbMin + by, p->m_aabbMax + by, &dispatcher);
    }
    rays("all moved");
}

// Every lane of a branch holds its child's boxes, empty lanes lie out of reach, every node but the
// root is some branch's child once, and every item sits in exactly one lane.
void ExpectSoundTree(const BoundsTree& tree) {
    const auto& nodes = tree.nodes();
    if (tree.size() == 0) {
        EXPECT_TRUE(nodes.empty());
        return;
    }
    ASSERT_FALSE(nodes.empty());
    // When every branch has at least two children, n items need at most n - 1 nodes: 5 items, 4
    // nodes. A single item still needs its root, hence the max with 1.
    ASSERT_LE(nodes.size(), size_t(std::max(1, tree.size() - 1)));
    auto laneHolds = [](const BoundsTree::Node& n, int lane, const BoundsTree::Box& b) {
        for (int a = 0; a < 3; ++a)
            if (b.lo[a] < n.lo[a][lane] || b.hi[a] > n.hi[a][lane]) return false;
        return true;
    };
    std::vector<int> items(size_t(tree.size()), 0), parents(nodes.size(), 0);
    for (const BoundsTree::Node& n : nodes) {
        for (int lane = 0; lane < 4; ++lane) {
            // A lane holds kEmpty, a negative code for an item, or the index of another node.
            // kEmpty is tested first so that it is never decoded as one of the other two.
            const int child = n.child[lane];
            if (child == BoundsTree::kEmpty) {
                EXPECT_EQ(n.lo[0][lane], BoundsTree::kFar);
                continue;
            }
            if (child < 0) {
                const int item = BoundsTree::ItemOf(child);
                ASSERT_LT(item, tree.size());
                items[size_t(item)]++;
                EXPECT_TRUE(laneHolds(n, lane, tree.item(item).box));
                continue;
            }
            ASSERT_LT(size_t(child), nodes.size());
            ASSERT_GT(child, 0) << "the root is no child";
            parents[size_t(child)]++;
            // Only the next level down is compared, but every node gets its turn, so containment
            // carries on from each branch to the items under it.
            for (int inner = 0; inner < 4; ++inner) {
                const BoundsTree::Node& c = nodes[size_t(child)];
                if (c.child[inner] == BoundsTree::kEmpty) continue;
                BoundsTree::Box b;
                for (int a = 0; a < 3; ++a) {
                    b.lo[a] = c.lo[a][inner];
                    b.hi[a] = c.hi[a][inner];
                }
                EXPECT_TRUE(laneHolds(n, lane, b));
            }
        }
    }
    // A count of 0 is an item no ray could reach, and 2 is one that would be reported twice.
    for (int count : items)
        EXPECT_EQ(count, 1);
    for (size_t i = 1; i < parents.size(); ++i)
        EXPECT_EQ(parents[i], 1) << "node " << i;
}

TEST(BoundsTreeTest, StaysATreeOverEveryItemThroughAddsRemovesAndMoves) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-50, 50);
    auto box = [&] {
        BoundsTree::Box b;
        for (int a = 0; a < 3; ++a) {
            b.lo[a] = u(rng);
            b.hi[a] = b.lo[a] + (u(rng) + 50) / 10;
        }
        return b;
    };
    BoundsTree tree;
    tree.Reserve(64);
    // Mirrors the tree's own order: entry i is the slot of item i, and it goes through the same
    // removal by swapping in the last element.
    std::vector<int> slotAt; // the slot each item index holds
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // Three adds in each of twenty rounds and one in each of the next twenty, less 13
        // removals, end at 67 items, past the 64 reserved.
        const int adds = round < 20 ? 3 : 1;
        for (int i = 0; i < adds; ++i) {
            slotAt.push_back(100 + round * 10 + i);
            EXPECT_EQ(tree.Add(box(), nullptr, slotAt.back()), int(slotAt.size()) - 1);
        }
        if (round % 3 == 2 && tree.size() > 0) {
            const int index = int(rng() % unsigned(tree.size()));
            // Remove fills the hole with the last item and returns that item's slot, so the caller
            // can correct its index. Removing the last item moves nothing and returns -1, which no
            // slot equals because they start at 100.
            const int moved = tree.Remove(index);
            if (index != int(slotAt.size()) - 1) {
                EXPECT_EQ(moved, slotAt.back()) << "the last item moved into the hole";
                slotAt[size_t(index)] = slotAt.back();
            } else {
                EXPECT_EQ(moved, -1);
            }
            slotAt.pop_back();
        }
        if (round % 4 == 1 && tree.size() > 0) tree.SetBox(int(rng() % unsigned(tree.size())), box());
        // Each round adds at least one item, so the tree built in the round before must count as
        // out of date.
        EXPECT_EQ(tree.built(), false);
        tree.Build();
        EXPECT_TRUE(tree.built());
        ASSERT_EQ(tree.size(), int(slotAt.size()));
        for (int i = 0; i < tree.size(); ++i)
            EXPECT_EQ(tree.item(i).slot, slotAt[size_t(i)]);
        ExpectSoundTree(tree);
    }
    // Taking index 0 each time makes the last item fill the hole until one is left; building the
    // empty tree must then leave no nodes behind.
    while (tree.size() > 0)
        tree.Remove(0);
    tree.Build();
    ExpectSoundTree(tree);
}

} // namespace
} // namespace ih::test
