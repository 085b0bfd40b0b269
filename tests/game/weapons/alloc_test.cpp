// Counts heap allocations with a replaced global operator new: this binary holds only this test.
#include "GunneryScenario.h"

#include "engine/core/Debug.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
    g_allocations++;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
    g_allocations++;
    std::size_t al = std::size_t(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace ih::test {
namespace {

TEST(WeaponsAllocTest, TwentyGunsAndTwoHundredBulletsAllocateNothingPerFrame) {
    Debug::SetEchoToStderr(false);
    {
        GunneryScenario s;
        for (int i = 0; i < 120; ++i)
            s.Frame(); // warm-up: lists, routine frames and scratch reach size
        EXPECT_GE(s.BulletsInFlight(), 180);
        const long before = g_allocations.load();
        for (int i = 0; i < 600; ++i)
            s.Frame();
        EXPECT_EQ(g_allocations.load() - before, 0);
        EXPECT_GE(s.BulletsInFlight(), 180);
    }
    Debug::SetEchoToStderr(true);
}

} // namespace
} // namespace ih::test
