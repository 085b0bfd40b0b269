/*
 * Builds a roadblock's armament from the pools and later takes it apart again. Set-up stores the
 * fire point it took in the owner's handle, and the return path reads that handle to learn what to
 * give back. A missing pool holder is passed on as a null pool.
 */
#include "game/enemies/RoadBlockData.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/enemies/RoadBlock.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/weapons/FirePoint.h"
#include "game/weapons/FirePointData.h"
#include "game/weapons/FirePointSetUp.h"

namespace ih {

IH_REGISTER_ASSET(RoadBlockData);

namespace {
ObjectPoolersHolder* Holder() {
    return Data::objectPoolersHolder();
}
} // namespace

void RoadBlockData::VisitFields(FieldVisitor& v) {
    v.Field("damageable", damageable);
    v.Field("obstacle", obstacle);
    v.Field("firePointType", firePointType);
    v.Field("firePointData", firePointData);
    v.Field("zSpawnOffset", zSpawnOffset);
    v.Field("conditionPerGun", conditionPerGun);
    v.Field("conditionPerWall", conditionPerWall);
}

void RoadBlockData::PermanentSetUpRoadBlock(RoadBlock& owner) {
    ObjectPoolersHolder* holder = Holder();
    // The enumeration member's name serves as the pool tag, so value 1 asks for DM_FPType.
    FirePoint* fp = FirePointSetUp::TakeFirePoint(holder ? holder->RoadBlocksFirePointPooler.get() : nullptr,
                                                  EnumToName(firePointType), *owner.transform(),
                                                  owner.gameObject()->name());
    // Stored even when null, so a failed take leaves no handle to an earlier fire point.
    owner.firePoint = fp;
    if (fp && firePointData) FirePointSetUp::PermanentSetUpFirePoint(*firePointData, *fp);
}

void RoadBlockData::ReturnObjectsToPool(RoadBlock& owner) {
    ObjectPoolersHolder* holder = Holder();
    if (FirePoint* fp = owner.firePoint.Get())
        FirePointSetUp::GiveBackFirePoint(holder ? holder->RoadBlocksFirePointPooler.get() : nullptr, *fp);
    owner.firePoint = nullptr;
    // The roadblock goes last, since the fire point was mounted on its transform and must come off
    // first.
    if (ObjectPoolerBase* events = holder ? holder->EventPooler.get() : nullptr)
        events->GiveBack(owner.gameObject(), "RoadBlock"); // taken by cycling spawn
    else
        owner.gameObject()->SetActive(false);
}

} // namespace ih
