#include "game/enemies/RoadBlockData.h"

#include "engine/core/Debug.h"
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
    ObjectPoolerBase* pool = holder ? holder->RoadBlocksFirePointPooler.get() : nullptr;
    if (!pool) {
        Debug::LogError("RoadBlockData " + name() +
                        ": no RoadBlocksFirePointPooler; the roadblock has no guns");
        return;
    }
    const std::string_view tag = EnumToName(firePointType);
    GameObject* go = pool->PermanentSpawn(tag);
    if (!go) return;
    Transform* t = go->transform();
    t->SetParent(owner.transform(), false);
    t->SetLocalPosition(Vec3(0));
    t->SetLocalRotation(Quat(1, 0, 0, 0));
    FirePoint* fp = go->GetComponent<FirePoint>();
    owner.firePoint = fp;
    if (!fp) {
        Debug::LogError(go->name() + " from RoadBlocksFirePointPooler has no FirePoint");
        pool->ReturnToPool(go, tag);
        return;
    }
    if (firePointData) FirePointSetUp::PermanentSetUpFirePoint(*firePointData, *fp);
}

void RoadBlockData::ReturnObjectsToPool(RoadBlock& owner) {
    ObjectPoolersHolder* holder = Holder();
    if (FirePoint* fp = owner.firePoint.Get()) {
        FirePointSetUp::ReturnObjectsToPool(*fp);
        if (ObjectPoolerBase* pool = holder ? holder->RoadBlocksFirePointPooler.get() : nullptr)
            pool->ReturnToPool(fp->gameObject(), fp->gameObject()->name());
    }
    owner.firePoint = nullptr;
    if (ObjectPoolerBase* events = holder ? holder->EventPooler.get() : nullptr)
        events->GiveBack(owner.gameObject(), "RoadBlock"); // taken by cycling spawn
    else
        owner.gameObject()->SetActive(false);
}

} // namespace ih
