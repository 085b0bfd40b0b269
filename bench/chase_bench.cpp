// The chase scene as a player meets it after the first minute: the GeneralGameState scene headless,
// the bot driving and tapping targets, three enemy trucks out and in firing range and the guns of
// both sides shooting. One iteration is one EngineLoop::RunFrame (physics and game logic); the
// figure to read is the median thread CPU time per frame, since a few frames that spawn road
// pieces or enemies would pull a mean up. The second case adds the two road events that shoot: a
// helicopter flying with the player and a woken roadblock ahead of him, both kept up for the whole
// measurement. The scale sweep runs that second case with 1, 3, 10 and 30 enemies (the spawner's
// limit and the pools of everything an enemy takes raised for it) and prints one "scale enemies N"
// row per count with the cost each added enemy brings.
#include "bench/ScaleRows.h"
#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/RunReport.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/HeadlessPlatform.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyHandler.h"
#include "game/enemies/Helicopter.h"
#include "game/enemies/RoadBlock.h"
#include "game/enemies/RoadBlockData.h"
#include "game/framework/TargetData.h"
#include "game/pools/ObjectPoolerBase.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/session/ChaseGameStateHandler.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerHandler.h"
#include "game/vehicle/Truck.h"
#include "game/weapons/EntityCondition.h"
#include "game/weapons/FirePoint.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace ih {
namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 30.0;
// Game seconds the warm-up may take before the bench gives up on three firing enemies (the
// spawner needs about 45 s for the third).
constexpr double kWarmUpLimit = 150;
constexpr int kMeasuredFrames = 900;
// The spawner adds one enemy every 15 s while fewer than three are out, and the player's guns
// destroy one in a few seconds, so the scene alone rarely has three at once. From here on the
// bench launches one from the pool whenever fewer than three are listed and keeps the trucks from
// dying (outside the timed part).
constexpr double kTopUpFrom = 20;
constexpr int kEnemies = 3;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The repository root from the working directory upwards (the bench runs from the checkout).
fs::path FindAssets() {
    std::error_code ec;
    for (fs::path p = fs::current_path(ec); !p.empty(); p = p.parent_path()) {
        if (fs::exists(p / "assets" / "project.json", ec)) return p;
        if (p == p.parent_path()) break;
    }
    return {};
}

EnemyHandler* ChaseEnemies() {
    for (GameObject* root : SceneManager::activeScene()->rootObjects())
        if (auto* chase = root->GetComponentInChildren<ChaseGameStateHandler>())
            return chase->enemyHandler.Get();
    return nullptr;
}

int FiringEnemies(const EnemyHandler& handler) {
    Player* player = PlayerHandler::PlayerInstance.Get();
    if (!player) return 0;
    Vec3 at = player->transform()->position();
    int n = 0;
    for (const Handle<Enemy>& e : handler.CurrentSessionEnemies()) {
        Enemy* enemy = e.Get();
        if (enemy && enemy->launched() && enemy->gameObject()->activeInHierarchy() &&
            glm::length(enemy->transform()->position() - at) < Enemy::kAttackDistance)
            n++;
    }
    return n;
}

void Invincible(Truck* truck) {
    if (EntityCondition* c = truck ? truck->trucksCondition.Get() : nullptr) c->invincible = true;
}

// Launches one enemy when fewer than `wanted` are listed, and keeps every truck whole so that the
// frame measured stays the busy one (damage is still dealt and ignored; no game over ends it).
void TopUpEnemies(EnemyHandler& handler, int wanted = kEnemies) {
    if (handler.CurrentSessionEnemiesCount() < wanted) handler.SpawnRandomEnemy();
    for (const Handle<Enemy>& e : handler.CurrentSessionEnemies())
        if (Enemy* enemy = e.Get()) Invincible(enemy->truck.Get());
    if (Player* player = PlayerHandler::PlayerInstance.Get()) Invincible(player->truck.Get());
}

// Whether the player's tracking guns have an enemy to shoot at (the bot's tap gave them one).
bool PlayerHasTarget() {
    Player* p = PlayerHandler::PlayerInstance.Get();
    return p && p->FirstTrackingGroupsTarget && p->FirstTrackingGroupsTarget->target_rigidbody.Get();
}

// Bullets and rockets out of the battle-unit pools (pooled objects switched on are in flight).
int ProjectilesInFlight() {
    ObjectPoolersHolder* holder = ObjectPoolersHolder::Instance();
    if (!holder || !holder->BattleUnitPooler) return 0;
    int n = 0;
    for (const PoolQueue& q : holder->BattleUnitPooler->queues)
        for (size_t i = 0; i < q.size(); ++i)
            if (GameObject* go = q.At(i)) n += go->activeSelf();
    return n;
}

// One measured frame, kept out of line so that a profiler can count only these (callgrind's
// --toggle-collect=*MeasuredFrame*).
[[gnu::noinline]] void MeasuredFrame() {
    EngineLoop::RunFrame(kFrame);
}

// The road events of the second case, taken from the event pool the way the generator does.
struct ShootingEvents {
    Handle<Helicopter> helicopter;
    Handle<RoadBlock> roadBlock;
};

// Keeps a helicopter with the player and a woken roadblock 60..160 m ahead of him, neither of
// which can be destroyed (their guns fire; their damage is ignored).
void KeepEventsUp(ShootingEvents& events) {
    ObjectPoolersHolder* holder = ObjectPoolersHolder::Instance();
    Player* player = PlayerHandler::PlayerInstance.Get();
    if (!holder || !holder->EventPooler || !player) return;
    const Vec3 at = player->transform()->position();
    Helicopter* heli = events.helicopter.Get();
    if (!heli || !heli->isActive()) {
        GameObject* go = holder->EventPooler->Spawn("Helicopter", Vec3(0), Quat(1, 0, 0, 0));
        heli = go ? go->GetComponent<Helicopter>() : nullptr;
        if (heli) heli->AwakeEvent(at);
        events.helicopter = heli;
    }
    if (heli)
        if (auto* c = heli->GetComponent<EntityCondition>()) c->invincible = true;
    RoadBlock* block = events.roadBlock.Get();
    const float ahead = block && block->isActive() ? block->transform()->position().z - at.z : -1;
    if (ahead < 60 || ahead > 200) {
        if (!block) {
            GameObject* go = holder->EventPooler->Spawn("RoadBlock", Vec3(0), Quat(1, 0, 0, 0));
            block = go ? go->GetComponent<RoadBlock>() : nullptr;
            events.roadBlock = block;
        }
        if (!block || !block->roadBlockData) return;
        block->AwakeEvent(at + Vec3(0, 0, 160 - float(block->roadBlockData->zSpawnOffset)));
        // As if the player had driven into its trigger.
        if (Collider* c = player->GetComponentInChildren<Collider>()) block->OnTriggerEnter(c);
    }
    if (FirePoint* fp = block->firePoint.Get())
        for (GunPoint& point : fp->gunsPoints)
            if (GameObject* location = point.gunsLocation.Get())
                if (auto* c = location->GetComponent<EntityCondition>()) c->invincible = true;
}

// Every pool an enemy takes from (its truck, body, fire point, guns, and the projectiles and
// effects they make) at least `perPool` objects, so that thirty enemies can be out at once. The
// poolers are shared assets, so this reaches the scene loaded next; it only ever raises sizes.
void RaiseEnemyPools(int perPool) {
    const char* names[] = {"EnemyPooler", "TrucksPooler",     "TrucksFirePointPooler",
                           "GunsPooler",  "BattleUnitPooler", "EffectPooler"};
    for (const char* name : names)
        if (auto pooler = AssetDatabase::Load<ObjectPoolerBase>(name))
            for (ObjectPoolerBase::Pool& pool : pooler->pools)
                pool.size = std::max(pool.size, perPool);
}

// One chase measurement: `enemies` enemies topped up (with the spawner's limit set to that count
// when `ownLimit`), the shooting road events kept up when `withEvents`. Fills the counters and
// gives back the sorted CPU times per frame.
std::vector<double> RunChase(benchmark::State& state, bool withEvents, int wantedEnemies, bool ownLimit) {
    std::vector<double> cpuMs;
    fs::path root = FindAssets();
    if (root.empty()) {
        state.SkipWithError("run from the repository: no assets/project.json above the working directory");
        return cpuMs;
    }
    fs::path data = fs::temp_directory_path() / "ih-chase-bench";
    std::error_code ec;
    fs::remove_all(data, ec);
    Debug::SetEchoToStderr(false);
    Debug::SetCaptureEnabled(false);
    Application::SetAssetsPath((root / "assets").string());
    AssetDatabase::SetRoot((root / "assets").string());
    Settings::Load((root / "config" / "settings.json").string());
    Application::SetPersistentDataPath(data.string());
    Application::SetHeadless(true);
    LayerMask::LoadNames((root / "assets" / "project.json").string());
    Random::InitState(7);
    RunOptions::Get().autoplay = true;
    HeadlessPlatform platform;
    std::string error;
    platform.Open(error);
    if (ownLimit) RaiseEnemyPools(wantedEnemies + 6);

    const uint64_t errorsBefore = Debug::count(LogLevel::Error);
    EnemyHandler* enemies = nullptr;
    if (SceneManager::LoadSceneNow("GeneralGameState")) {
        while (Time::timeAsDouble() < kWarmUpLimit) {
            EngineLoop::RunFrame(kFrame);
            enemies = ChaseEnemies();
            if (enemies && ownLimit) enemies->maxCurrentSessionEnemiesCount = wantedEnemies;
            if (enemies && Time::timeAsDouble() > kTopUpFrom) TopUpEnemies(*enemies, wantedEnemies);
            if (enemies && FiringEnemies(*enemies) >= wantedEnemies && ProjectilesInFlight() > 0) break;
        }
    }
    if (!enemies) {
        state.SkipWithError("the chase scene did not start");
    } else {
        // Two more seconds so the guns that just came into range fill the air.
        for (int i = 0; i < 60; ++i)
            EngineLoop::RunFrame(kFrame);
        ShootingEvents events;
        if (withEvents) {
            KeepEventsUp(events);
            for (int i = 0; i < 60; ++i)
                EngineLoop::RunFrame(kFrame);
        }
        cpuMs.reserve(size_t(kMeasuredFrames));
        long firing = 0, projectiles = 0, targeted = 0, samples = 0, eventsShooting = 0;
        for (auto _ : state) {
            double t0 = ThreadCpuSeconds();
            MeasuredFrame();
            double t1 = ThreadCpuSeconds();
            if (cpuMs.size() < cpuMs.capacity()) cpuMs.push_back((t1 - t0) * 1e3);
            if (cpuMs.size() % 30 == 0) {
                state.PauseTiming();
                if ((enemies = ChaseEnemies())) {
                    firing += FiringEnemies(*enemies);
                    if (ownLimit) enemies->maxCurrentSessionEnemiesCount = wantedEnemies;
                    TopUpEnemies(*enemies, wantedEnemies);
                }
                if (withEvents) {
                    Helicopter* heli = events.helicopter.Get();
                    RoadBlock* block = events.roadBlock.Get();
                    eventsShooting += (heli && heli->isActive()) + (block && block->activated);
                    KeepEventsUp(events);
                }
                projectiles += ProjectilesInFlight();
                targeted += PlayerHasTarget();
                samples++;
                state.ResumeTiming();
            }
        }
        std::sort(cpuMs.begin(), cpuMs.end());
        state.counters["median_cpu_ms"] = cpuMs.empty() ? 0.0 : cpuMs[cpuMs.size() / 2];
        state.counters["p90_cpu_ms"] = cpuMs.empty() ? 0.0 : cpuMs[cpuMs.size() * 9 / 10];
        state.counters["enemies_firing"] = samples ? double(firing) / double(samples) : 0.0;
        state.counters["player_targeting"] = samples ? double(targeted) / double(samples) : 0.0;
        state.counters["projectiles"] = samples ? double(projectiles) / double(samples) : 0.0;
        if (withEvents)
            state.counters["events_shooting"] = samples ? double(eventsShooting) / double(samples) : 0.0;
        state.counters["warm_up_s"] = Time::timeAsDouble() - double(cpuMs.size()) * kFrame;
        state.counters["errors"] = double(Debug::count(LogLevel::Error) - errorsBefore);
    }
    EngineLoop::Shutdown();
    platform.Close();
    RunOptions::Get().autoplay = false;
    Debug::SetEchoToStderr(true);
    fs::remove_all(data, ec);
    return cpuMs;
}

void BM_ChaseFrame(benchmark::State& state) {
    RunChase(state, state.range(0) != 0, kEnemies, false);
}
BENCHMARK(BM_ChaseFrame)
    ->ArgName("road_events")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

// The busy chase with a helicopter and a roadblock, by number of enemies firing.
void BM_ChaseScale(benchmark::State& state) {
    const int enemies = int(state.range(0));
    std::vector<double> cpuMs = RunChase(state, true, enemies, true);
    if (!cpuMs.empty()) bench::RecordScale(enemies, cpuMs[cpuMs.size() / 2], cpuMs[cpuMs.size() * 9 / 10]);
}
BENCHMARK(BM_ChaseScale)
    ->ArgName("enemies")
    ->Arg(1)
    ->Arg(3)
    ->Arg(10)
    ->Arg(30)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ih
