#include "game/pools/ObjectPoolersHolder.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "game/data/Data.h"

namespace ih {

IH_REGISTER_COMPONENT(ObjectPoolersHolder);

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

void ObjectPoolersHolder::AwakeGeneralGameStatePoolers() {
    Data::SetObjectPoolersHolder(this);
    Wake(BattleUnitPooler, "BattleUnitPooler");
    Wake(RoadPooler, "RoadPooler");
    Wake(ObstaclePooler, "ObstaclePooler");
    Wake(StoneBlockagePooler, "StoneBlockagePooler");
    Wake(EffectPooler, "EffectPooler");
    Wake(EventPooler, "EventPooler");
    Wake(TrucksFirePointPooler, "TrucksFirePointPooler");
    Wake(RoadBlocksFirePointPooler, "RoadBlocksFirePointPooler");
    Wake(HelicoptersFirePointPooler, "HelicoptersFirePointPooler");
    Wake(GunsPooler, "GunsPooler");
    Wake(TrucksPooler, "TrucksPooler");
    Wake(EnemyPooler, "EnemyPooler");
}

void ObjectPoolersHolder::AwakeCustomizationGameStatePooler() {
    Data::SetObjectPoolersHolder(this);
    Wake(TrucksFirePointPooler, "TrucksFirePointPooler");
    Wake(GunsPooler, "GunsPooler");
    Wake(TrucksPooler, "TrucksPooler");
}

} // namespace ih
