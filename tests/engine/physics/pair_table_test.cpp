#include "engine/physics/PairTable.h"

#include <gtest/gtest.h>

namespace ih::test {
namespace {

int Value(PairTable& t, uint64_t a, uint64_t b) {
    int* v = t.Find(a, b);
    return v ? *v : -1;
}

// A value changed through Find is what the next Find sees.
TEST(PairTableTest, AValueChangedInPlaceStays) {
    PairTable table(4);
    table.Insert(3, 9, -5);
    *table.Find(3, 9) = 12;
    EXPECT_EQ(Value(table, 3, 9), 12);
    table.Clear();
    EXPECT_EQ(table.Find(3, 9), nullptr);
}

// Rounds of several sizes, some past the starting capacity: every pair of the round is found
// with its value, its mirror and pairs of earlier rounds are not.
TEST(PairTableTest, ARoundFindsExactlyItsOwnPairsAtAnySize) {
    PairTable table(8);
    const int rounds[] = {0, 1, 7, 8, 9, 100, 3000, 5};
    uint64_t base = 1;
    for (int n : rounds) {
        table.Clear();
        for (int i = 0; i < n; ++i) table.Insert(base + uint64_t(i), base + uint64_t(i) + 7, i);
        ASSERT_EQ(table.size(), size_t(n));
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(Value(table, base + uint64_t(i), base + uint64_t(i) + 7), i) << n;
            EXPECT_EQ(Value(table, base + uint64_t(i) + 7, base + uint64_t(i)), -1) << n;
        }
        // The last round's keys are gone.
        EXPECT_EQ(Value(table, base - 1, base + 6), -1) << n;
        base += uint64_t(n) + 1;
    }
}

// Keys that share one id, as the contacts of one truck with everything around it do.
TEST(PairTableTest, PairsSharingOneIdStayApart) {
    PairTable table(4);
    for (int i = 0; i < 64; ++i) table.Insert(42, uint64_t(i), i);
    for (int i = 0; i < 64; ++i)
        if (i != 42) table.Insert(uint64_t(i), 42, 100 + i);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(Value(table, 42, uint64_t(i)), i);
        EXPECT_EQ(Value(table, uint64_t(i), 42), i == 42 ? 42 : 100 + i);
    }
}

} // namespace
} // namespace ih::test
