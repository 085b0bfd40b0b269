#pragma once
#include <cstddef>
#include <vector>

struct btBroadphaseProxy;

namespace ih {

/// Axis-aligned boxes that seldom change (static scenery), each standing for a broad-phase proxy,
/// in a binary tree built top-down in one pass: split at the median along the longest side of the
/// boxes' centres. Adding, removing or moving a box only marks the tree; `Build` remakes it. All
/// storage is reserved ahead (`Reserve`), so neither changes nor builds take from the heap.
class BoundsTree {
public:
    struct Box {
        float lo[4], hi[4]; // metres, world axes (the fourth is 0: padding for four-wide maths)
    };
    struct Item {
        Box box;
        btBroadphaseProxy* proxy;
        int slot; // the owner's handle for the item
    };
    /// A branch holds the node after it and the node `right`; a leaf holds the item `item`.
    struct Node {
        Box box;
        int item;  // -1 for a branch
        int right; // second child of a branch
    };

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

    std::vector<Item> m_items;
    std::vector<int> m_order; // items by position in the tree, while building
    std::vector<Node> m_nodes;
    bool m_dirty = false;
};

} // namespace ih
