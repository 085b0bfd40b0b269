// Counts heap allocations with a replaced global operator new: this binary holds only this test.
#include "TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"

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
void* operator new(std::size_t n, std::align_val_t a) {
    g_allocations++;
    std::size_t al = std::size_t(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace ih {
namespace {

class Spawner final : public Component {
    IH_COMPONENT(Spawner)
public:
    int done = 0;
    Routine Short(int frames) {
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        co_await WaitForSecondsRealtime{0.05f};
        done++;
    }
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
        for (int i = 0; i < 200; ++i) s->StartCoroutine(s->Short(i % 5));
        Frames(10);
    };
    for (int i = 0; i < 5; ++i) cycle(); // warm-up grows pools and lists
    long before = g_allocations.load();
    for (int i = 0; i < 20; ++i) cycle();
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_GT(s->done, 4000);
}

} // namespace
} // namespace ih
