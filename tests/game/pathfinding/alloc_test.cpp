// Counts heap allocations with a replaced global operator new: this binary holds only this test.
#include "PathGridFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
    g_allocations++;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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
    long before = g_allocations.load();
    for (int i = 0; i < 20; ++i)
        cycle();
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_GT(found, 1000);
}

} // namespace
} // namespace ih
