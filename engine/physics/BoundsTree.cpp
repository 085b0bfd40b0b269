#include "engine/physics/BoundsTree.h"

#include <algorithm>

namespace ih {
namespace {
float Centre(const BoundsTree::Box& b, int axis) {
    return b.lo[axis] + b.hi[axis];
}
} // namespace

void BoundsTree::Reserve(std::size_t items) {
    if (items <= m_items.capacity()) return;
    m_items.reserve(items);
    m_order.reserve(items);
    m_nodes.reserve(items * 2);
}

int BoundsTree::Add(const Box& box, btBroadphaseProxy* proxy, int slot) {
    m_items.push_back({box, proxy, slot});
    m_dirty = true;
    return int(m_items.size()) - 1;
}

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
    if (!m_items.empty()) BuildRange(0, size());
}

int BoundsTree::BuildRange(int begin, int end) {
    const int at = int(m_nodes.size());
    m_nodes.push_back({});
    Box box = m_items[std::size_t(m_order[std::size_t(begin)])].box, centres;
    for (int a = 0; a < 3; ++a)
        centres.lo[a] = centres.hi[a] = Centre(box, a);
    for (int i = begin + 1; i < end; ++i) {
        const Box& b = m_items[std::size_t(m_order[std::size_t(i)])].box;
        for (int a = 0; a < 3; ++a) {
            box.lo[a] = std::min(box.lo[a], b.lo[a]);
            box.hi[a] = std::max(box.hi[a], b.hi[a]);
            centres.lo[a] = std::min(centres.lo[a], Centre(b, a));
            centres.hi[a] = std::max(centres.hi[a], Centre(b, a));
        }
    }
    m_nodes[std::size_t(at)].box = box;
    if (end - begin == 1) {
        m_nodes[std::size_t(at)].item = m_order[std::size_t(begin)];
        m_nodes[std::size_t(at)].right = -1;
        return at;
    }
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (centres.hi[a] - centres.lo[a] > centres.hi[axis] - centres.lo[axis]) axis = a;
    const int mid = begin + (end - begin) / 2;
    // Ties broken by index, so the same boxes always make the same tree.
    std::nth_element(m_order.begin() + begin, m_order.begin() + mid, m_order.begin() + end,
                     [&](int x, int y) {
                         const float cx = Centre(m_items[std::size_t(x)].box, axis),
                                     cy = Centre(m_items[std::size_t(y)].box, axis);
                         return cx < cy || (cx == cy && x < y);
                     });
    m_nodes[std::size_t(at)].item = -1;
    BuildRange(begin, mid);
    const int right = BuildRange(mid, end);
    m_nodes[std::size_t(at)].right = right;
    return at;
}

} // namespace ih
