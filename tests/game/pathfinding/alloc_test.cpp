// Counts heap allocations with a replaced global operator new: this binary holds only this test.
#include "tests/support/CountingAllocator.h"
#include "PathGridFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>


namespace ih {
namespace {

using PathAllocTest = test::PathGridFixture;

TEST_F(PathAllocTest, SearchesAndGridMovesAllocateNothingAfterWarmUp) {
    Build(10, 60);
    for (int y = 5; y < 55; y += 7)
        for (int x = (y / 7) % 3; x < 10; x += 3)
            Block(x, y);
    float z = 0;
    int found = 0;
    auto cycle = [&] {
        for (int i = 0; i < 50; ++i) {
            if (grid->FindPath(At(i % 10, 59), At((i * 7) % 10, 0))) found++;
        }
        z += 100;
        grid->StartTranslateGrid(Vec3(0, 0, z));
        Frames(2);
    };
    for (int i = 0; i < 3; ++i)
        cycle(); // warm-up: routine frames, scheduler lists
    long before = ih::test::PlainHeapAllocations();
    for (int i = 0; i < 20; ++i)
        cycle();
    EXPECT_EQ(ih::test::PlainHeapAllocations() - before, 0);
    EXPECT_GT(found, 1000);
}

} // namespace
} // namespace ih
