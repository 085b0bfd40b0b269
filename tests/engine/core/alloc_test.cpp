// Counts heap allocations with a replaced global operator new: this binary holds only this test.
#include "tests/support/CountingAllocator.h"
#include "TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"

#include <atomic>
#include <cstdlib>
#include <new>


namespace ih {
namespace {

class Spawner final : public Component {
    IH_COMPONENT(Spawner)
public:
    int done = 0;
    // With 0 frames the loop is skipped and just the timed wait remains.
    Routine Short(int frames) {
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        co_await WaitForSecondsRealtime{0.05f};
        done++;
    }
    // Has no end: after each wait it hands over to a new call of itself, so the replacement path
    // runs during the measured cycles too.
    Routine Periodic() {
        co_await WaitForSecondsRealtime{0.1f};
        co_await ReplaceWith{Periodic()};
    }
};

using AllocTest = test::TestWorld;

TEST_F(AllocTest, StartingAndFinishingRoutinesInSteadyStateAllocatesNothing) {
    auto* s = GameObject::Create("spawner")->AddComponent<Spawner>();
    s->StartCoroutine(s->Periodic());
    auto cycle = [&] {
        // Waits of 0 to 4 frames make the routines finish at different times.
        for (int i = 0; i < 200; ++i) s->StartCoroutine(s->Short(i % 5));
        Frames(10);
    };
    for (int i = 0; i < 5; ++i) cycle(); // warm-up grows pools and lists
    long before = ih::test::HeapAllocations();
    for (int i = 0; i < 20; ++i) cycle();
    EXPECT_EQ(ih::test::HeapAllocations() - before, 0);
    // 25 cycles start 5000 routines. Some may still be in their timed wait, but over 4000 finished
    // ones show that the count covered real work.
    EXPECT_GT(s->done, 4000);
}

} // namespace
} // namespace ih
