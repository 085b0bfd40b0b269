#pragma once
#include "game/data/Data.h"
#include "game/framework/GameEnums.h"
#include "game/weapons/FirePointData.h"

#include <memory>

namespace ih {

class Truck;

/// A truck as data: body model, fire point and its guns, drive type, steering and power limits,
/// condition. Also the record of the player's own truck, which the save stores and the shop edits.
class TruckData final : public Data {
    IH_ASSET(TruckData)
public:
    /// The guns mounted on this truck's fire point.
    std::shared_ptr<FirePointData> firePointData;
    /// Body model; its name is the body's pool tag.
    GameEnums::Truck truckType = GameEnums::Truck::APACH;
    /// Weapon-slot layout; its name is the fire point's pool tag.
    GameEnums::FirePointType firePointType = GameEnums::FirePointType::D_FPType;
    GameEnums::DriveType driveType = GameEnums::DriveType::FrontWheelDrive;
    /// Degrees of front-wheel angle at full steering input.
    float maxSteerAngle = 30;
    /// Drive force per driven wheel at full drive input.
    float maxMotorTorque = 450;
    /// 0..1: share of the way to the target angle the wheels move on each steering call.
    float wheelSteeringSpeed = 0.7f;
    /// Condition (health) the truck starts with.
    float maxTrucksCondition = 10000;

    void VisitFields(FieldVisitor& v) override;

    /// Copies truck type, fire point type, drive type and condition; not the fire point data and not
    /// the steering and power values.
    void RewriteData(const TruckData& dataToCopy);
    /// The new player's truck: APACH with D_FPType and the starting guns of FirePointData::ResetData.
    void ResetData();

    /// Mounts body model and fire point (with its guns) on `owner`; the shop rebuilds its truck so.
    void SetUpTruck(Truck& owner);
    /// Takes the body model named like truckType from the trucks pool and mounts it on the owner's
    /// first child, then moves the owner's wheels onto its wheel models.
    void PermanentSetUpTruck(Truck& owner);
    /// Takes the fire point named like firePointType from the fire point pool, mounts it on the
    /// owner, merges the body's own gun points into it and mounts the guns of firePointData.
    void PermanentSetUpFirePoint(Truck& owner);
    /// Gives guns, fire point and body model of `owner` back to their pools.
    void ReturnObjectsToPool(Truck& owner);
};

} // namespace ih
