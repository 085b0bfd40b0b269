#include "game/vehicle/TruckData.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace ih {

IH_REGISTER_ASSET(TruckData);

void TruckData::VisitFields(FieldVisitor& v) {
    v.Field("firePointData", firePointData);
    v.Field("truckType", truckType);
    v.Field("firePointType", firePointType);
    v.Field("driveType", driveType);
    v.Field("maxSteerAngle", maxSteerAngle);
    v.Field("maxMotorTorque", maxMotorTorque);
    v.Field("wheelSteeringSpeed", wheelSteeringSpeed);
    v.Field("maxTrucksCondition", maxTrucksCondition);
}

void TruckData::RewriteData(const TruckData& dataToCopy) {
    truckType = dataToCopy.truckType;
    firePointType = dataToCopy.firePointType;
    driveType = dataToCopy.driveType;
    maxTrucksCondition = dataToCopy.maxTrucksCondition;
}

void TruckData::ResetData() {
    truckType = GameEnums::Truck::APACH;
    firePointType = GameEnums::FirePointType::D_FPType;
    if (firePointData) firePointData->ResetData();
}

} // namespace ih
