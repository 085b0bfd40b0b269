// Counts heap allocations with a replaced global operator new: this binary holds only this test.
#include "tests/support/CountingAllocator.h"
#include "GunneryScenario.h"

#include "engine/core/Debug.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>


namespace ih::test {
namespace {

TEST(WeaponsAllocTest, TwentyGunsAndTwoHundredBulletsAllocateNothingPerFrame) {
    Debug::SetEchoToStderr(false);
    {
        GunneryScenario s;
        for (int i = 0; i < 120; ++i)
            s.Frame(); // warm-up: lists, routine frames and scratch reach size
        EXPECT_GE(s.BulletsInFlight(), 180);
        const long before = ih::test::HeapAllocations();
        for (int i = 0; i < 600; ++i)
            s.Frame();
        EXPECT_EQ(ih::test::HeapAllocations() - before, 0);
        EXPECT_GE(s.BulletsInFlight(), 180);
    }
    Debug::SetEchoToStderr(true);
}

} // namespace
} // namespace ih::test
