#pragma once
#include "engine/core/GameObject.h"

#include <cstddef>
#include <vector>

namespace ih {

/// First-in-first-out queue of pooled objects on a ring buffer: once it has room for everything
/// its pool ever holds at one time, moving objects through it allocates nothing.
class PoolQueue {
public:
    /// Room for `capacity` objects before the first growth.
    void Reserve(size_t capacity);
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    /// The object at the front; null when empty or when that object was destroyed.
    GameObject* Front() const { return m_count ? m_items[m_head].Get() : nullptr; }
    GameObject* At(size_t i) const { return m_items[(m_head + i) % m_items.size()].Get(); }
    void PushBack(GameObject* go);
    void PopFront();
    /// Moves the front object to the back (a cycling spawn).
    void Rotate();

private:
    std::vector<Handle<GameObject>> m_items; // ring storage; its size is the capacity
    size_t m_head = 0, m_count = 0;
};

} // namespace ih
