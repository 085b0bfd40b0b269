// Counts heap allocations with a replaced global operator new: this binary holds only this test.
#include "PoolWorld.h"

#include "engine/core/TypeRegistry.h"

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

namespace ih {
IH_REGISTER_COMPONENT(test::PoolProbe);
namespace {

using PoolsAllocTest = test::PoolWorld;

TEST_F(PoolsAllocTest, SpawnsAndReturnsAfterAwakeningAllocateNothing) {
    auto pooler = MakePooler({P("A", 8, 20), P("B", 8, 60), P("BigExplosion", 4, 30)});
    const std::string a = "A", b = "B", boom = "BigExplosion";
    auto play = [&](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            Vec3 at(float(i), 0, float(i % 7));
            Quat turn = Math::Euler(0, float(i % 360), 0);
            pooler->Spawn(a, at, turn);
            pooler->Spawn(boom);
            pooler->SpawnRandom(at, turn);
            pooler->SpawnWeightedRandom(at, turn);
            GameObject* held = pooler->PermanentSpawn(b);
            GameObject* second = pooler->PermanentSpawn(b);
            pooler->ReturnToPool(held, b);
            pooler->ReturnToPool(second, second->name());
            if (i % 50 == 0) EngineLoop::RunFrame(1.0 / 30.0); // pending starts, ticks
        }
    };
    play(500); // warm-up: the engine's own lists reach their working size
    long before = g_allocations.load();
    play(20000);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(pooler->FindQueue(b)->size(), 8u);
    EXPECT_TRUE(Debug::captured().empty());
}

} // namespace
} // namespace ih
