/*
 * Builds a truck's body and weapon mount from pooled objects chosen by the record's enum values,
 * and later hands them back. Setup mounts the body first and the fire point second, because the
 * second step looks for extra gun points on the body that the first step has put under the owner's
 * first child. Return runs the other way: guns, then fire point, then body. Both directions reach
 * the pools through the current holder, which may be absent.
 */
#include "game/vehicle/TruckData.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/vehicle/Truck.h"
#include "game/weapons/FirePoint.h"
#include "game/weapons/FirePointSetUp.h"

#include <algorithm>

namespace ih {

IH_REGISTER_ASSET(TruckData);

namespace {
// Looked up at each use, since the holder may be absent; it keeps ownership, and the callers here
// use the raw pointer at once without storing it.
ObjectPoolerBase* TrucksPool() {
    ObjectPoolersHolder* holder = Data::objectPoolersHolder();
    return holder ? holder->TrucksPooler.get() : nullptr;
}
ObjectPoolerBase* FirePointPool() {
    ObjectPoolersHolder* holder = Data::objectPoolersHolder();
    return holder ? holder->TrucksFirePointPooler.get() : nullptr;
}
// The mount is whichever child stands first, so the order of the truck's children matters: setup
// and return must both find the same one.
Transform* BodyMount(Truck& owner) {
    Transform* t = owner.transform();
    return t->childCount() > 0 ? t->GetChild(0) : nullptr;
}
} // namespace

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

void TruckData::SetUpTruck(Truck& owner) {
    PermanentSetUpTruck(owner);
    PermanentSetUpFirePoint(owner);
}

void TruckData::PermanentSetUpTruck(Truck& owner) {
    const std::string_view tag = EnumToName(truckType);
    ObjectPoolerBase* pool = TrucksPool();
    if (!pool) {
        Debug::LogError("No truck body pool is awake; " + owner.gameObject()->name() + " gets no body");
        return;
    }
    Transform* mount = BodyMount(owner);
    if (!mount) {
        Debug::LogError(owner.gameObject()->name() + " has no child to mount a body on");
        return;
    }
    GameObject* body = pool->PermanentSpawn(tag); // an unknown tag or an empty pool is logged
    if (!body) return;
    body->transform()->SetParent(mount, false);
    // Zero offset and the identity rotation (w first) seat the body exactly on the mount, whatever
    // local pose it had before.
    body->transform()->SetLocalPosition(Vec3(0));
    body->transform()->SetLocalRotation(Quat(1, 0, 0, 0));
    // Comes after the pose is set, so the body's wheel models already stand at their final places.
    owner.SetUpWheelsVisual(body->transform());
}

void TruckData::PermanentSetUpFirePoint(Truck& owner) {
    FirePoint* fp = FirePointSetUp::TakeFirePoint(FirePointPool(), EnumToName(firePointType),
                                                  *owner.transform(), owner.gameObject()->name());
    if (!fp) return;
    owner.firePoint = fp;
    // The body's own gun points (on the body model, the mount's first child) join the fire point's.
    Transform* mount = BodyMount(owner);
    if (mount && mount->childCount() > 0)
        if (FirePoint* bodyPoints = mount->GetChild(0)->gameObject()->GetComponent<FirePoint>())
            fp->MergeFirePoints(*bodyPoints);
    if (firePointData)
        FirePointSetUp::PermanentSetUpFirePoint(*firePointData, *fp);
    else
        fp->CreateFirePointsDictionaries();
}

void TruckData::ReturnObjectsToPool(Truck& owner) {
    FirePoint* fp = owner.firePoint.Get();
    // Only a fire point mounted from the pool goes back to it (not a body's own, found instead).
    if (fp && fp->transform()->parent() == owner.transform()) {
        // The guns leave while the fire point still lists the merged body points; after the erase
        // below, those could no longer be reached through it.
        FirePointSetUp::ReturnObjectsToPool(*fp);
        // The merged body points stay with the body: a fire point reused on another body must not
        // keep pointing into this one.
        Transform* own = fp->transform();
        auto& points = fp->gunsPoints;
        points.erase(std::remove_if(points.begin(), points.end(),
                                    [own](const GunPoint& p) {
                                        GameObject* at = p.gunsLocation.Get();
                                        return !at || !at->transform()->IsChildOf(own);
                                    }),
                     points.end());
        // The erase shifted the remaining points and the lookup holds pointers to them, so it must
        // be rebuilt before the fire point is used again.
        fp->CreateFirePointsDictionaries();
        if (ObjectPoolerBase* pool = FirePointPool())
            pool->ReturnToPool(fp->gameObject(), fp->gameObject()->name());
        owner.firePoint = nullptr;
    }
    Transform* mount = BodyMount(owner);
    ObjectPoolerBase* pool = TrucksPool();
    if (!mount || !pool) return;
    // Done while the body is still mounted; the lists are then emptied so that the owner keeps no
    // entries for a body another truck may take.
    owner.ResetWheelsVisual();
    owner.frontWheelsVisual.clear();
    owner.rearWheelsVisual.clear();
    // Backwards: each returned body leaves the mount's child list.
    for (int i = mount->childCount() - 1; i >= 0; --i) {
        GameObject* body = mount->GetChild(i)->gameObject();
        pool->ReturnToPool(body, body->name());
    }
}

} // namespace ih
