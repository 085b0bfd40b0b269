/*
 * The live entries are the m_count slots from m_head on, wrapping round at the vector's size,
 * which is the capacity.
 */
#include "game/pools/PoolQueue.h"

namespace ih {

void PoolQueue::Reserve(size_t capacity) {
    if (capacity <= m_items.size()) return;
    std::vector<Handle<GameObject>> grown(capacity);
    // Unrolls the ring so that the front lands in slot 0: with 4 slots, head 3 and count 2, slots
    // 3 and 0 become 0 and 1.
    for (size_t i = 0; i < m_count; ++i)
        grown[i] = m_items[(m_head + i) % m_items.size()];
    m_items = std::move(grown);
    m_head = 0;
}

void PoolQueue::PushBack(GameObject* go) {
    // Only a pool given back more than it handed out grows (objects returned twice, say).
    if (m_count == m_items.size()) Reserve(m_items.empty() ? 4 : m_items.size() * 2);
    m_items[(m_head + m_count) % m_items.size()] = go;
    m_count++;
}

void PoolQueue::PopFront() {
    if (!m_count) return;
    m_items[m_head] = nullptr;
    m_head = (m_head + 1) % m_items.size();
    m_count--;
}

void PoolQueue::Rotate() {
    if (m_count < 2) return;
    Handle<GameObject> front = m_items[m_head];
    PopFront();
    // PopFront has just freed a slot, so this fits even in a full ring.
    m_items[(m_head + m_count) % m_items.size()] = front;
    m_count++;
}

} // namespace ih
