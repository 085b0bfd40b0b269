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
    /// The value stored for (a, b), which the caller may change; null when (a, b) is not in the
    /// table this round.
    int* Find(uint64_t a, uint64_t b) {
        for (size_t i = Home(a, b);; i = (i + 1) & m_mask) {
            Slot& s = m_slots[i];
            if (s.stamp != m_stamp) return nullptr;
            if (s.a == a && s.b == b) return &s.value;
        }
    }
    /// Stores `value` for (a, b), which must not be in the table this round.
    void Insert(uint64_t a, uint64_t b, int value);
    size_t size() const { return m_count; }

private:
    struct Slot {
        uint64_t a = 0, b = 0;
        uint32_t stamp = 0;
        int value = -1;
    };
    size_t Home(uint64_t a, uint64_t b) const {
        const uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
        return size_t(h ^ (h >> 29)) & m_mask;
    }
    void Grow();

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_count = 0;
    uint32_t m_stamp = 1;
};

} // namespace ih
