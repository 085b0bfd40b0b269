/*
 * Times two per-frame costs of the engine core: starting and finishing coroutines through
 * EngineLoop::RunFrame, and one UpdateManager pass over a thousand components. Each benchmark
 * builds an empty scene with its own objects, repeats the work in the timed loop and ends with
 * EngineLoop::Shutdown, so the scene has to be created anew by the next one. The counters the
 * components raise go to DoNotOptimize, which gives the work a result the optimizer must keep.
 */
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "game/framework/MonoCached.h"
#include "game/framework/UpdateManager.h"

#include <benchmark/benchmark.h>

namespace ih {
namespace {

class RoutineHost final : public Component {
    IH_COMPONENT(RoutineHost)
public:
    int finished = 0;
    Routine OneFrame() {
        co_await NextFrame{};
        finished++;
    }
};

// Start 10,000 routines that each wait one frame, then run the frame that finishes them all.
void BM_StartAndFinish10kRoutines(benchmark::State& state) {
    SceneManager::CreateEmptyScene("bench");
    auto* host = GameObject::Create("host")->AddComponent<RoutineHost>();
    for (auto _ : state) {
        // The starts lie inside the timed loop, so the figure covers creating the routines as well
        // as resuming them.
        for (int i = 0; i < 10000; ++i) host->StartCoroutine(host->OneFrame());
        EngineLoop::RunFrame(1.0 / 30.0);
    }
    benchmark::DoNotOptimize(host->finished);
    EngineLoop::Shutdown();
}
BENCHMARK(BM_StartAndFinish10kRoutines)->Unit(benchmark::kMicrosecond);

class Ticker final : public MonoCached {
    IH_COMPONENT(Ticker)
public:
    int ticks = 0;
    void CustomUpdate() override { ticks++; }
};

// One UpdateManager frame pass over 1,000 MonoCached components.
void BM_UpdateManagerPass1000(benchmark::State& state) {
    SceneManager::CreateEmptyScene("bench");
    auto* manager = GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 1000; ++i) tickers.push_back(GameObject::Create("t")->AddComponent<Ticker>());
    // Update is called directly, not through RunFrame, which keeps the rest of a frame out of the
    // figure.
    for (auto _ : state) manager->Update();
    benchmark::DoNotOptimize(tickers[0]->ticks);
    EngineLoop::Shutdown();
}
BENCHMARK(BM_UpdateManagerPass1000)->Unit(benchmark::kNanosecond);

} // namespace
} // namespace ih
