/*
 * Wakes the scene's three data returners and makes them reachable through Data. Awake leads to
 * AwakeDataReturners, which passes each returner slot to Wake by reference, so an asset loaded by
 * name also stays in the slot.
 */
#include "game/data/DataReturnersHolder.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace ih {

IH_REGISTER_COMPONENT(DataReturnersHolder);

namespace {
void Wake(std::shared_ptr<DataReturnerBase>& returner, const char* name) {
    // A holder made on demand (Singleton::Instance) has nothing authored: use the asset by name.
    if (!returner) returner = AssetDatabase::Load<DataReturnerBase>(name);
    // If the load by name gave nothing either, the slot stays null and the other returners are
    // still woken.
    if (returner) returner->AwakeDataHolder();
}
} // namespace

void DataReturnersHolder::AwakeDataReturners() {
    Data::SetDataReturnersHolder(this);
    Wake(TurretGunDataReturner, "TurretGunDataReturner");
    Wake(RocketGunDataReturner, "RocketGunDataReturner");
    Wake(TaskDataReturner, "TaskDataReturner");
}

void DataReturnersHolder::VisitFields(FieldVisitor& v) {
    v.Field("TurretGunDataReturner", TurretGunDataReturner);
    v.Field("RocketGunDataReturner", RocketGunDataReturner);
    v.Field("TaskDataReturner", TaskDataReturner);
}

} // namespace ih
