/*
 * Checks the order of path nodes and the fixed-capacity heap that hands them out best first. The
 * heap holds pointers to items owned by the tests and keeps each item's slot in the item itself,
 * which lets it find an item again for UpdateItem and Contains. Nodes are sifted by a key and
 * plain items through CompareTo, so both routes are covered and the key is checked against
 * CompareTo.
 */
#include "game/pathfinding/Heap.h"
#include "game/pathfinding/Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>
#include <tuple>
#include <vector>

namespace ih {
namespace {

// Only the two costs matter to the order, so all nodes share one position and grid cell; fCost is
// their sum.
Node MakeNode(int g, int h) {
    Node n(true, Vec3(0), 0, 0);
    n.gCost = g;
    n.hCost = h;
    return n;
}

// A positive result means the left node ranks higher, that is, it is cheaper. Swapping the
// operands must flip the sign, or sifting up and sifting down would disagree.
TEST(NodeOrder, LowerFCostThenLowerHCostRanksHigher) {
    struct Case {
        int g1, h1, g2, h2, expected;
    } cases[] = {
        {10, 10, 10, 20, 1},  // lower f
        {10, 30, 10, 20, -1}, // higher f
        {30, 10, 20, 20, 1},  // equal f, lower h
        {10, 30, 20, 20, -1}, // equal f, higher h
        {15, 15, 15, 15, 0},  // equal in both
    };
    for (auto& c : cases) {
        Node a = MakeNode(c.g1, c.h1), b = MakeNode(c.g2, c.h2);
        EXPECT_EQ(a.CompareTo(b), c.expected)
            << a.gCost << "+" << a.hCost << " vs " << b.gCost << "+" << b.hCost;
        EXPECT_EQ(b.CompareTo(a), -c.expected);
    }
}

// The heap sifts nodes by their key; the key must order exactly as CompareTo does, negative and
// stale costs included.
TEST(NodeOrder, HeapKeyAgreesWithCompareTo) {
    // The extremes are halved so that g + h still fits in 32 bits: twice INT32_MIN / 2 is exactly
    // INT32_MIN.
    const int values[] = {INT32_MIN / 2, -1000, -14, -1, 0, 1, 10, 14, 1000, INT32_MAX / 2};
    for (int g1 : values)
        for (int h1 : values)
            for (int g2 : values)
                for (int h2 : values) {
                    Node a = MakeNode(g1, h1), b = MakeNode(g2, h2);
                    // A smaller key means a better node, so the comparison is turned round to
                    // match CompareTo's sign.
                    int byKey = (a.heapKey() < b.heapKey()) - (a.heapKey() > b.heapKey());
                    ASSERT_EQ(byKey, a.CompareTo(b)) << g1 << "+" << h1 << " vs " << g2 << "+" << h2;
                }
}

// An item without a key: the heap orders it through CompareTo alone.
class Job final : public IHeapItem<Job> {
public:
    int priority = 0;
    int CompareTo(const Job& other) const override {
        return (priority > other.priority) - (priority < other.priority);
    }
    int32_t heapIndex() const override { return m_index; }
    // Called by the heap whenever it puts the item in a slot; an item must store the value
    // unchanged.
    void SetHeapIndex(int32_t i) override { m_index = i; }

private:
    int32_t m_index = 0;
};
// These pin which ordering route each type takes; if Job gained a key, the CompareTo route would
// no longer be tested.
static_assert(!KeyedHeapItem<Job>);
static_assert(KeyedHeapItem<Node>);

TEST(HeapTest, OrdersPlainItemsByCompareTo) {
    std::mt19937 rng(3);
    std::deque<Job> jobs(40);
    Heap<Job> heap(40);
    for (Job& j : jobs) {
        j.priority = int(rng() % 25);
        heap.Add(&j);
    }
    // Random priorities stop at 24, so adding 30 makes this job the sole maximum. UpdateItem must
    // follow the change, because the heap cannot see it by itself.
    jobs[5].priority += 30;
    heap.UpdateItem(&jobs[5]);
    EXPECT_EQ(heap.RemoveFirst(), &jobs[5]);
    int last = INT32_MAX;
    while (heap.count() > 0) {
        int p = heap.RemoveFirst()->priority;
        // Forty jobs share 25 possible priorities, so ties are certain and equal neighbours must
        // be accepted.
        EXPECT_LE(p, last);
        last = p;
    }
}

TEST(HeapTest, EqualFCostComesOutByLowerHCost) {
    std::deque<Node> nodes;
    nodes.push_back(MakeNode(20, 10)); // f 30, h 10
    nodes.push_back(MakeNode(0, 30));  // f 30, h 30
    nodes.push_back(MakeNode(10, 20)); // f 30, h 20
    nodes.push_back(MakeNode(25, 0));  // f 25
    Heap<Node> heap(4);
    for (Node& n : nodes)
        heap.Add(&n);
    EXPECT_EQ(heap.RemoveFirst(), &nodes[3]);
    EXPECT_EQ(heap.RemoveFirst(), &nodes[0]);
    EXPECT_EQ(heap.RemoveFirst(), &nodes[2]);
    EXPECT_EQ(heap.RemoveFirst(), &nodes[1]);
    EXPECT_EQ(heap.count(), 0);
    EXPECT_EQ(heap.RemoveFirst(), nullptr);
}

// Random fills, cost drops of held items and removals must always hand out the best item left.
TEST(HeapTest, AlwaysHandsOutTheBestItemLeft) {
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        // Growing a deque at its end leaves existing elements where they are, which suits a heap
        // that stores their addresses.
        std::deque<Node> nodes;
        int n = 1 + int(rng() % 60);
        for (int i = 0; i < n; ++i)
            nodes.push_back(MakeNode(int(rng() % 50), int(rng() % 50)));
        Heap<Node> heap(n);
        for (Node& node : nodes)
            ASSERT_TRUE(heap.Add(&node));
        for (int i = 0; i < n / 3; ++i) {
            Node& node = nodes[rng() % size_t(n)];
            // Costs only fall, as in a search that finds a cheaper way to an open node. The same
            // node may be drawn twice, and its cost may go below zero.
            node.gCost -= int(rng() % 20);
            heap.UpdateItem(&node);
        }
        std::vector<std::tuple<int, int>> out;
        while (heap.count() > 0) {
            Node* first = heap.RemoveFirst();
            EXPECT_FALSE(heap.Contains(first));
            out.emplace_back(first->fCost(), first->hCost);
        }
        EXPECT_EQ(int(out.size()), n);
        // Tuples compare fCost first and hCost second, the same order as CompareTo, so a sorted
        // list proves each removal gave the best item left.
        EXPECT_TRUE(std::is_sorted(out.begin(), out.end())) << "round " << round;
    }
}

TEST(HeapTest, ContainsOnlyWhatItHoldsNowEvenWhenReused) {
    Node a = MakeNode(1, 0), b = MakeNode(2, 0), c = MakeNode(3, 0);
    Heap<Node> heap(3);
    heap.Add(&a);
    heap.Add(&b);
    EXPECT_TRUE(heap.Contains(&a));
    EXPECT_TRUE(heap.Contains(&b));
    EXPECT_FALSE(heap.Contains(&c));
    heap.RemoveFirst();
    heap.RemoveFirst(); // slot 0 keeps a stale pointer to b
    // The slot b remembers still points at b, so Contains must also check that the slot lies below
    // the current count.
    EXPECT_FALSE(heap.Contains(&b));
    heap.Clear();
    heap.Add(&c);
    // Slot 0 is in use again but holds c, so a's old index alone must not count as membership.
    EXPECT_FALSE(heap.Contains(&a));
    EXPECT_TRUE(heap.Contains(&c));
}

// A refused Add returns false and leaves the held items as they were. A default-constructed heap
// has no capacity and refuses even its first item.
TEST(HeapTest, RefusesItemsBeyondItsCapacity) {
    Node a = MakeNode(1, 0), b = MakeNode(2, 0);
    Heap<Node> heap(1);
    EXPECT_TRUE(heap.Add(&a));
    EXPECT_FALSE(heap.Add(&b));
    EXPECT_EQ(heap.count(), 1);
    EXPECT_EQ(heap.RemoveFirst(), &a);
    Heap<Node> none;
    EXPECT_FALSE(none.Add(&a));
}

} // namespace
} // namespace ih
