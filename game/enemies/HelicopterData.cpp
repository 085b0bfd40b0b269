/*
 * Equips a helicopter with a pooled fire point and gives everything back afterwards. Set-up leaves
 * the fire point in the owner's firePoint handle, and the return functions start from that handle.
 * Returning runs from the inside out: the fire point leaves the helicopter first, then the
 * helicopter's own object goes to the event pool or, when there is no such pool, is just switched
 * off.
 */
#include "game/enemies/HelicopterData.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/enemies/Helicopter.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/weapons/FirePoint.h"
#include "game/weapons/FirePointSetUp.h"

#include <string>

namespace ih {

IH_REGISTER_ASSET(HelicopterData);

namespace {
constexpr const char* kEventTag = "Helicopter";

ObjectPoolerBase* FirePointPool() {
    ObjectPoolersHolder* holder = Data::objectPoolersHolder();
    return holder ? holder->HelicoptersFirePointPooler.get() : nullptr;
}
ObjectPoolerBase* EventPool() {
    ObjectPoolersHolder* holder = Data::objectPoolersHolder();
    return holder ? holder->EventPooler.get() : nullptr;
}
} // namespace

void HelicopterData::VisitFields(FieldVisitor& v) {
    v.Field("firePointType", firePointType);
    v.Field("firePointData", firePointData);
    v.Field("zSpawnOffset", zSpawnOffset);
    v.Field("maxCondition", maxCondition);
    v.Field("offsetFromTarget", offsetFromTarget);
    v.Field("followLeadSeconds", followLeadSeconds);
}

void HelicopterData::PermanentSetUpHelicopter(Helicopter& owner) {
    FirePoint* fp = FirePointSetUp::TakeFirePoint(FirePointPool(), EnumToName(firePointType),
                                                  *owner.transform(), owner.gameObject()->name());
    // When no fire point comes, owner.firePoint keeps its earlier value, so an old one has to be
    // returned before set-up.
    if (!fp) return;
    owner.firePoint = fp;
    if (firePointData)
        FirePointSetUp::PermanentSetUpFirePoint(*firePointData, *fp);
    else
        fp->CreateFirePointsDictionaries();
}

void HelicopterData::ReturnFirePoint(Helicopter& owner) {
    FirePoint* fp = owner.firePoint.Get();
    // Cleared before the checks below, so a second call finds null and cannot give the same fire
    // point back twice.
    owner.firePoint = nullptr;
    // Only a fire point still mounted on this helicopter is its to give back.
    if (!fp || fp->transform()->parent() != owner.transform()) return;
    FirePointSetUp::GiveBackFirePoint(FirePointPool(), *fp);
}

void HelicopterData::ReturnObjectsToPool(Helicopter& owner) {
    ReturnFirePoint(owner);
    GameObject* self = owner.gameObject();
    ObjectPoolerBase* pool = EventPool();
    if (!pool) {
        self->SetActive(false);
        return;
    }
    // The generator takes events by cycling spawn, which leaves them in their queue.
    pool->GiveBack(self, kEventTag);
}

} // namespace ih
