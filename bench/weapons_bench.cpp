// Twenty two-barrel turrets aiming and firing with about two hundred bullets in flight: time per
// frame (one iteration is one frame) of the guns, the bullets' flight and ray casts and the engine frame
// around them. (That this allocates nothing per frame is checked by tests/game/weapons/alloc_test.cpp.)
#include "engine/core/Debug.h"
#include "tests/game/weapons/GunneryScenario.h"

#include <benchmark/benchmark.h>

namespace ih {
namespace {

void BM_WeaponsFrame(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    {
        test::GunneryScenario s;
        for (int i = 0; i < 120; ++i)
            s.Frame();
        long inFlight = 0, frames = 0;
        for (auto _ : state) {
            s.Frame();
            if (++frames % 30 == 0) inFlight += s.BulletsInFlight();
        }
        state.counters["bullets_in_flight"] = frames >= 30 ? double(inFlight) / double(frames / 30) : 0.0;
        state.counters["guns"] = test::GunneryScenario::kGuns;
    }
    Debug::SetEchoToStderr(true);
}
BENCHMARK(BM_WeaponsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ih
