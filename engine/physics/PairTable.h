#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ih {
using std::size_t;

/// Maps a collider pair (two instance ids) to a list index for one round of contact bookkeeping.
/// Open addressing over a power-of-two table; `Clear` is a generation bump, so a round costs only
/// what it inserts. The table grows (and allocates) only when a round holds more pairs than any
/// before it.
class PairTable {
public:
    /// `capacity`: pairs a round may hold before the table first grows (rounded up to a power of 2).
    explicit PairTable(size_t capacity = 2048);
    /// Forgets every entry (O(1)).
    void Clear();
    /// The value stored for (a, b), or -1.
    int Find(uint64_t a, uint64_t b) const;
    /// Stores `value` for (a, b), which must not be in the table this round.
    void Insert(uint64_t a, uint64_t b, int value);
    size_t size() const { return m_count; }

private:
    struct Slot {
        uint64_t a = 0, b = 0;
        uint32_t stamp = 0;
        int value = -1;
    };
    size_t Home(uint64_t a, uint64_t b) const;
    void Grow();

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_count = 0;
    uint32_t m_stamp = 1;
};

} // namespace ih
