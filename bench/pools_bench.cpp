// Object pools in play: a million cycling spawns, and a million permanent spawn / return pairs.
// (That neither allocates after awakening is checked by tests/game/pools/pools_alloc_test.cpp.)
#include "engine/core/AssetDatabase.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/SceneManager.h"
#include "game/pools/ObjectPoolerBase.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ih {
namespace {

constexpr int kOps = 1'000'000;

// A throw-away assets root with a projectile-like template (root plus two parts).
class PoolBenchWorld {
public:
    PoolBenchWorld()
        : m_dir(fs::temp_directory_path() / ("ironhaul-pools-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(m_dir / "templates");
        // The stream is a temporary, closed at the end of the statement, so the template is
        // complete on disk before the pools awaken.
        std::ofstream(m_dir / "templates" / "Bullet.json")
            << R"({"name": "Bullet", "children": [{"name": "Body"}, {"name": "Trail", "position": [0, 0, -0.5]}]})";
        m_previousRoot = AssetDatabase::root();
        AssetDatabase::SetRoot(m_dir.string());
        SceneManager::CreateEmptyScene("bench");
        for (int i = 0; i < 4; ++i)
            pooler.pools.push_back({"Bullet", TemplateRef{"Bullet"}, 64, 10});
        // The four pools share a template and differ only by tag. These names must match the tags
        // array, whose ready-made strings spare the loops from building one per call.
        for (int i = 0; i < 4; ++i)
            pooler.pools[size_t(i)].tag = "Bullet" + std::to_string(i);
        pooler.AwakePooler();
    }
    ~PoolBenchWorld() {
        // The engine is shut down while its assets root still exists; only then is the old root
        // restored and the directory deleted.
        EngineLoop::Shutdown();
        AssetDatabase::SetRoot(m_previousRoot);
        fs::remove_all(m_dir);
    }
    ObjectPoolerBase pooler;
    const std::string tags[4] = {"Bullet0", "Bullet1", "Bullet2", "Bullet3"};

private:
    fs::path m_dir;
    std::string m_previousRoot;
};

void BM_PoolCyclingSpawn1M(benchmark::State& state) {
    PoolBenchWorld world;
    Quat turn = Math::Euler(0, 30, 0);
    for (auto _ : state)
        for (int i = 0; i < kOps; ++i)
            benchmark::DoNotOptimize(world.pooler.Spawn(world.tags[i & 3], Vec3(float(i & 255), 0, 1), turn));
    // An inverted rate is elapsed time divided by the count, here seconds per spawn over 3 *
    // 1,000,000 calls.
    state.counters["per_op"] = benchmark::Counter(double(state.iterations()) * kOps,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PoolCyclingSpawn1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PoolPermanentSpawnReturn1M(benchmark::State& state) {
    PoolBenchWorld world;
    for (auto _ : state)
        for (int i = 0; i < kOps; ++i) {
            const std::string& tag = world.tags[i & 3];
            GameObject* go = world.pooler.PermanentSpawn(tag);
            // Each object goes back before the next is taken, so no more than one is out at a time
            // and the pools never run dry.
            world.pooler.ReturnToPool(go, tag);
        }
    state.counters["per_pair"] = benchmark::Counter(
        double(state.iterations()) * kOps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PoolPermanentSpawnReturn1M)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace ih
