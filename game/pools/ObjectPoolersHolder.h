#pragma once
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
    void AwakeGeneralGameStatePoolers();
    /// The customization scene: registers with Data, then wakes truck fire points, guns, trucks.
    void AwakeCustomizationGameStatePooler();

    void VisitFields(FieldVisitor& v) override;

private:
    void Wake(std::shared_ptr<ObjectPoolerBase>& pooler, const char* name);
};

} // namespace ih
