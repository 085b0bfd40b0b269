/*
 * Keeps boxes in a list and builds over them a tree whose nodes have up to four children. Add,
 * Remove and SetBox change the list and mark the tree dirty; the nodes stay as they were until
 * Build makes them all anew. Build reorders the indexes in m_order and leaves the items in place,
 * so item indexes survive it. BuildRange cuts that order into ranges with Split and recurses,
 * storing the box from BoundsOf for each child.
 */
#include "engine/physics/BoundsTree.h"

#include <algorithm>

namespace ih {
namespace {
// This is twice the centre; halving is not needed because the values are only compared with each
// other.
float Centre(const BoundsTree::Box& b, int axis) {
    return b.lo[axis] + b.hi[axis];
}
} // namespace

void BoundsTree::Reserve(std::size_t items) {
    if (items <= m_items.capacity()) return;
    m_items.reserve(items);
    m_order.reserve(items);
    m_nodes.reserve(items); // a branch holds two children at least
}

int BoundsTree::Add(const Box& box, btBroadphaseProxy* proxy, int slot) {
    m_items.push_back({box, proxy, slot});
    m_dirty = true;
    return int(m_items.size()) - 1;
}

// The last item fills the gap. With five items, removing index 1 moves item 4 there and returns
// its slot, which tells the caller whose index changed; -1 means none did. The index must be that
// of an existing item.
int BoundsTree::Remove(int index) {
    m_dirty = true;
    const std::size_t i = std::size_t(index), last = m_items.size() - 1;
    int moved = -1;
    if (i != last) {
        m_items[i] = m_items[last];
        moved = m_items[i].slot;
    }
    m_items.pop_back();
    return moved;
}

void BoundsTree::SetBox(int index, const Box& box) {
    m_items[std::size_t(index)].box = box;
    m_dirty = true;
}

void BoundsTree::Build() {
    if (!m_dirty) return;
    m_dirty = false;
    m_nodes.clear();
    m_order.clear();
    for (int i = 0; i < size(); ++i)
        m_order.push_back(i);
    // BuildRange adds its own node first, so the root is node 0. An empty list leaves no nodes.
    if (!m_items.empty()) BuildRange(0, size());
}

// The range must hold at least one item, whose box starts the union.
BoundsTree::Box BoundsTree::BoundsOf(int begin, int end) const {
    Box box = m_items[std::size_t(m_order[std::size_t(begin)])].box;
    for (int i = begin + 1; i < end; ++i) {
        const Box& b = m_items[std::size_t(m_order[std::size_t(i)])].box;
        for (int a = 0; a < 3; ++a) {
            box.lo[a] = std::min(box.lo[a], b.lo[a]);
            box.hi[a] = std::max(box.hi[a], b.hi[a]);
        }
    }
    return box;
}

// Orders the range about its median along the longest side of its boxes' centres; returns the
// median's position.
int BoundsTree::Split(int begin, int end) {
    float lo[3], hi[3];
    for (int a = 0; a < 3; ++a)
        lo[a] = hi[a] = Centre(m_items[std::size_t(m_order[std::size_t(begin)])].box, a);
    for (int i = begin + 1; i < end; ++i)
        for (int a = 0; a < 3; ++a) {
            const float c = Centre(m_items[std::size_t(m_order[std::size_t(i)])].box, a);
            lo[a] = std::min(lo[a], c);
            hi[a] = std::max(hi[a], c);
        }
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (hi[a] - lo[a] > hi[axis] - lo[axis]) axis = a;
    const int mid = begin + (end - begin) / 2;
    // Ties broken by index, so the same boxes always make the same tree.
    std::nth_element(m_order.begin() + begin, m_order.begin() + mid, m_order.begin() + end,
                     [&](int x, int y) {
                         const float cx = Centre(m_items[std::size_t(x)].box, axis),
                                     cy = Centre(m_items[std::size_t(y)].box, axis);
                         return cx < cy || (cx == cy && x < y);
                     });
    return mid;
}

int BoundsTree::BuildRange(int begin, int end) {
    const int at = int(m_nodes.size());
    m_nodes.push_back({});
    int bounds[5] = {begin, 0, 0, 0, end}, lanes = 0;
    // Up to four items get a lane each: begin 4 and end 7 fill `bounds` with 4, 5, 6, 7, and the
    // decrement leaves 3 lanes.
    if (end - begin <= 4) {
        for (int i = begin; i <= end; ++i)
            bounds[lanes++] = i;
        lanes--;
    } else {
        // The middle comes first, as splitting a half reorders only that half. Ten items from 0
        // give bounds 0, 2, 5, 7, 10. With five or more items each range is non-empty and smaller
        // than the whole, so the recursion ends.
        const int mid = Split(begin, end);
        bounds[1] = Split(begin, mid);
        bounds[2] = mid;
        bounds[3] = Split(mid, end);
        lanes = 4;
    }
    for (int lane = 0; lane < 4; ++lane) {
        // Unused lanes keep this kFar box and kEmpty.
        Box box{{kFar, kFar, kFar}, {kFar, kFar, kFar}};
        int child = kEmpty;
        if (lane < lanes) {
            const int from = bounds[lane], to = bounds[lane + 1];
            box = BoundsOf(from, to);
            child = to - from == 1 ? Leaf(m_order[std::size_t(from)]) : BuildRange(from, to);
        }
        Node& n = m_nodes[std::size_t(at)]; // after the build below it: the list may have moved
        for (int a = 0; a < 3; ++a) {
            n.lo[a][lane] = box.lo[a];
            n.hi[a][lane] = box.hi[a];
        }
        n.child[lane] = child;
    }
    return at;
}

} // namespace ih
