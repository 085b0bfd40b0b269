#pragma once
#include "engine/core/Routine.h"
#include "game/framework/Singleton.h"
#include "game/pools/ObjectPoolerBase.h"

#include <array>
#include <chrono>
#include <memory>

namespace ih {

/// The scene's twelve poolers. Scenes wake only the poolers they use, through one of the two
/// awakening calls; components reach the poolers through Instance(), data assets through
/// Data::objectPoolersHolder().
class ObjectPoolersHolder final : public Singleton<ObjectPoolersHolder> {
    IH_COMPONENT(ObjectPoolersHolder)
public:
    /// Projectiles, tagged by the gun data's battle-unit names.
    std::shared_ptr<ObjectPoolerBase> BattleUnitPooler;
    /// Authored obstacles; nothing takes from it.
    std::shared_ptr<ObjectPoolerBase> ObstaclePooler;
    /// Road tiles, tagged by tile name.
    std::shared_ptr<ObjectPoolerBase> RoadPooler;
    std::shared_ptr<ObjectPoolerBase> EnemyPooler;
    /// "BigExplosion", "SmallExplosion", "RocketTrail".
    std::shared_ptr<ObjectPoolerBase> EffectPooler;
    /// "RoadBlock", "StoneBlockage", "Helicopter".
    std::shared_ptr<ObjectPoolerBase> EventPooler;
    /// Fire points, tagged by fire point type name.
    std::shared_ptr<ObjectPoolerBase> TrucksFirePointPooler;
    std::shared_ptr<ObjectPoolerBase> RoadBlocksFirePointPooler;
    std::shared_ptr<ObjectPoolerBase> HelicoptersFirePointPooler;
    /// Guns, tagged by gun name (None excluded).
    std::shared_ptr<ObjectPoolerBase> GunsPooler;
    /// Truck bodies, tagged by truck name.
    std::shared_ptr<ObjectPoolerBase> TrucksPooler;
    std::shared_ptr<ObjectPoolerBase> StoneBlockagePooler;

    /// The chase scene: registers with Data, then wakes battle units, road, obstacles, stone
    /// blockages, effects, events, the three fire point poolers, guns, trucks and enemies.
    /// The chase scene's preparer (registered with SceneManager for "GeneralGameState"): builds
    /// the chase's pools ahead into the loading scene until `deadline`; true once all are built.
    static bool PrebuildGeneralGameStatePoolers(Scene* staged, std::chrono::steady_clock::time_point deadline);
    /// Pooled objects built ahead stay asleep at first: the chase's first frame wakes only those it
    /// takes, and from the next frame on the rest wake kWakeObjectsPerFrame objects a frame.
    void AwakeGeneralGameStatePoolers();
    /// Objects of sleeping pooled hierarchies woken per chase frame after the first (a count, not a
    /// time, so that a seeded run wakes them in the same frames every time): about a millisecond
    /// here, and all of the chase's pools within the first second.
    static constexpr size_t kWakeObjectsPerFrame = 4000;
    /// The customization scene: registers with Data, then wakes truck fire points, guns, trucks.
    void AwakeCustomizationGameStatePooler();

    void VisitFields(FieldVisitor& v) override;

private:
    void Wake(std::shared_ptr<ObjectPoolerBase>& pooler, const char* name);
    /// The chase's poolers in the order they are woken.
    std::array<std::shared_ptr<ObjectPoolerBase>*, 12> GeneralGameStatePoolers();
    Routine WakeSleepingPools();
};

} // namespace ih
