#pragma once
#include <cstddef>
#include <vector>

struct btBroadphaseProxy;

namespace ih {

/// Axis-aligned boxes that seldom change (static scenery), each standing for a broad-phase proxy,
/// in a tree of four-way branches built top-down in one pass: each range of boxes is halved at the
/// median along the longest side of their centres, and each half again. Adding, removing or moving
/// a box only marks the tree; `Build` remakes it. All storage is reserved ahead (`Reserve`), so
/// neither changes nor builds take from the heap.
class BoundsTree {
public:
    struct Box {
        float lo[3], hi[3]; // metres, world axes
    };
    struct Item {
        Box box;
        btBroadphaseProxy* proxy;
        int slot; // the owner's handle for the item
    };
    /// Up to four children side by side, axis by axis (lane i is child i), so that one pass of
    /// four-wide arithmetic meets all of them. `child[i]` is a node index, `Leaf(item)`, or
    /// `kEmpty` (its box then lies out of reach at `kFar` on every axis).
    struct Node {
        float lo[3][4], hi[3][4];
        int child[4];
    };
    static constexpr int kEmpty = -0x7fffffff - 1;
    static constexpr float kFar = 1e30f;
    static constexpr int Leaf(int item) { return -1 - item; }
    static constexpr int ItemOf(int child) { return -1 - child; }

    /// Room for this many items (and their nodes) without growing.
    void Reserve(std::size_t items);
    /// Adds a box and returns its index (until the next removal).
    int Add(const Box& box, btBroadphaseProxy* proxy, int slot);
    /// Removes item `index`; the last item moves into its place. Returns the slot of the item that
    /// moved there, or -1 when none did.
    int Remove(int index);
    void SetBox(int index, const Box& box);
    const Item& item(int index) const { return m_items[std::size_t(index)]; }
    int size() const { return int(m_items.size()); }

    /// Remakes the tree when anything changed since the last build.
    void Build();
    bool built() const { return !m_dirty; }
    /// The root is node 0; empty while there are no items or before a build.
    const std::vector<Node>& nodes() const { return m_nodes; }

private:
    int BuildRange(int begin, int end);
    int Split(int begin, int end);
    Box BoundsOf(int begin, int end) const;

    std::vector<Item> m_items;
    std::vector<int> m_order; // items by position in the tree, while building
    std::vector<Node> m_nodes;
    bool m_dirty = false;
};

} // namespace ih
