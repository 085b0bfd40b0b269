/*
 * Fills, empties and grows an open-addressed table in which a slot is live only while its stamp
 * equals the table's.
 */
#include "engine/physics/PairTable.h"

namespace ih {

PairTable::PairTable(size_t capacity) {
    size_t n = 16;
    while (n < capacity * 2) n *= 2; // at most half full
    m_slots.resize(n);
    m_mask = n - 1;
}

void PairTable::Clear() {
    m_count = 0;
    if (++m_stamp == 0) { // after 4 billion rounds the stamps wrap: start clean
        for (Slot& s : m_slots) s.stamp = 0;
        m_stamp = 1;
    }
}

void PairTable::Insert(uint64_t a, uint64_t b, int value) {
    // Keeps at least half the slots empty, so probing here and in Find always reaches an unused
    // one and stops.
    if ((m_count + 1) * 2 > m_slots.size()) Grow();
    size_t i = Home(a, b);
    while (m_slots[i].stamp == m_stamp) i = (i + 1) & m_mask;
    m_slots[i] = Slot{a, b, m_stamp, value};
    ++m_count;
}

void PairTable::Grow() {
    std::vector<Slot> old;
    old.swap(m_slots);
    const uint32_t stamp = m_stamp;
    m_slots.assign(old.size() * 2, Slot{});
    m_mask = m_slots.size() - 1;
    m_count = 0;
    // New slots carry stamp 0, so they count as empty under stamp 1.
    m_stamp = 1;
    for (const Slot& s : old)
        if (s.stamp == stamp) Insert(s.a, s.b, s.value);
}

} // namespace ih
