// Counts heap allocations with a replaced global operator new: this binary holds only this test.
#include "tests/support/CountingAllocator.h"
#include "PoolWorld.h"

#include "engine/core/TypeRegistry.h"

#include <atomic>
#include <cstdlib>
#include <new>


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
    long before = ih::test::HeapAllocations();
    play(20000);
    EXPECT_EQ(ih::test::HeapAllocations() - before, 0);
    EXPECT_EQ(pooler->FindQueue(b)->size(), 8u);
    EXPECT_TRUE(Debug::captured().empty());
}

} // namespace
} // namespace ih
