#include "game/pools/ObjectPoolersHolder.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "game/data/Data.h"

#include <algorithm>
#include <cstdint>

namespace ih {

IH_REGISTER_COMPONENT(ObjectPoolersHolder);

namespace {
// The chase's poolers by asset name, in the order its start-up wakes them.
constexpr const char* kGeneralGameStatePoolers[] = {
    "BattleUnitPooler",           "RoadPooler",      "ObstaclePooler", "StoneBlockagePooler",
    "EffectPooler",               "EventPooler",     "TrucksFirePointPooler", "RoadBlocksFirePointPooler",
    "HelicoptersFirePointPooler", "GunsPooler",      "TrucksPooler",   "EnemyPooler"};

const bool kPrebuildRegistered = [] {
    SceneManager::SetScenePreparer("GeneralGameState", ObjectPoolersHolder::PrebuildGeneralGameStatePoolers);
    return true;
}();
} // namespace

// While the chase scene loads behind the menu, its pools are built ahead into it a few
// milliseconds a frame, so that pressing Play starts a chase whose objects only need waking.
bool ObjectPoolersHolder::PrebuildGeneralGameStatePoolers(Scene* staged,
                                                          std::chrono::steady_clock::time_point deadline) {
    for (const char* name : kGeneralGameStatePoolers) {
        std::shared_ptr<ObjectPoolerBase> pooler = AssetDatabase::Load<ObjectPoolerBase>(name);
        if (pooler && !pooler->Prebuild(staged, deadline)) return false;
    }
    return true;
}

void ObjectPoolersHolder::VisitFields(FieldVisitor& v) {
    v.Field("BattleUnitPooler", BattleUnitPooler);
    v.Field("ObstaclePooler", ObstaclePooler);
    v.Field("RoadPooler", RoadPooler);
    v.Field("EnemyPooler", EnemyPooler);
    v.Field("EffectPooler", EffectPooler);
    v.Field("EventPooler", EventPooler);
    v.Field("TrucksFirePointPooler", TrucksFirePointPooler);
    v.Field("RoadBlocksFirePointPooler", RoadBlocksFirePointPooler);
    v.Field("HelicoptersFirePointPooler", HelicoptersFirePointPooler);
    v.Field("GunsPooler", GunsPooler);
    v.Field("TrucksPooler", TrucksPooler);
    v.Field("StoneBlockagePooler", StoneBlockagePooler);
}

void ObjectPoolersHolder::Wake(std::shared_ptr<ObjectPoolerBase>& pooler, const char* name) {
    // A holder made on demand (Singleton::Instance) has nothing authored: use the asset by name.
    if (!pooler) pooler = AssetDatabase::Load<ObjectPoolerBase>(name);
    if (pooler) pooler->AwakePooler();
}

std::array<std::shared_ptr<ObjectPoolerBase>*, 12> ObjectPoolersHolder::GeneralGameStatePoolers() {
    return {&BattleUnitPooler,
            &RoadPooler,
            &ObstaclePooler,
            &StoneBlockagePooler,
            &EffectPooler,
            &EventPooler,
            &TrucksFirePointPooler,
            &RoadBlocksFirePointPooler,
            &HelicoptersFirePointPooler,
            &GunsPooler,
            &TrucksPooler,
            &EnemyPooler};
}

void ObjectPoolersHolder::AwakeGeneralGameStatePoolers() {
    Data::SetObjectPoolersHolder(this);
    const auto poolers = GeneralGameStatePoolers();
    size_t asleep = 0;
    for (size_t i = 0; i < poolers.size(); ++i) {
        Wake(*poolers[i], kGeneralGameStatePoolers[i]);
        if (*poolers[i]) asleep += (*poolers[i])->asleepCount();
    }
    if (asleep == 0) return;
    // Everything must be awake long before steady play, whose frames allocate nothing: a holder
    // that cannot run a routine wakes it all now.
    if (!StartCoroutine(WakeSleepingPools()).running())
        for (auto* p : poolers)
            if (*p) (*p)->WakeAsleep(SIZE_MAX);
}

Routine ObjectPoolersHolder::WakeSleepingPools() {
    for (bool asleep = true; asleep;) {
        co_await NextFrame{};
        size_t budget = kWakeObjectsPerFrame;
        asleep = false;
        for (auto* p : GeneralGameStatePoolers()) {
            if (!*p) continue;
            budget -= std::min(budget, (*p)->WakeAsleep(budget));
            asleep |= (*p)->asleepCount() > 0;
        }
    }
}

void ObjectPoolersHolder::AwakeCustomizationGameStatePooler() {
    Data::SetObjectPoolersHolder(this);
    Wake(TrucksFirePointPooler, "TrucksFirePointPooler");
    Wake(GunsPooler, "GunsPooler");
    Wake(TrucksPooler, "TrucksPooler");
}

} // namespace ih
