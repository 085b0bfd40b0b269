/*
 * Moves guns and whole fire points between their pools and an owner. An owner's fire point is
 * taken and parented first, then its guns are mounted from the configurations, each being
 * parented, tuned and filed in a group. Taking down runs the other way: guns leave first, then the
 * groups are emptied, then the fire point itself goes back. The groups hold plain pointers, so
 * they must be rebuilt once their guns have been returned.
 */
#include "game/weapons/FirePointSetUp.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/data/Data.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/weapons/FirePoint.h"
#include "game/weapons/FirePointData.h"
#include "game/weapons/Gun.h"

#include <string>

namespace ih {

namespace {
ObjectPoolerBase* GunsPool() {
    ObjectPoolersHolder* holder = Data::objectPoolersHolder();
    return holder ? holder->GunsPooler.get() : nullptr;
}
} // namespace

// Gun is an interface that does not derive from Component, so the components are cast one by one;
// the first match wins.
Gun* FirePointSetUp::GunOn(GameObject* go) {
    if (!go) return nullptr;
    for (auto& c : go->components())
        if (auto* gun = dynamic_cast<Gun*>(c.get())) return gun;
    return nullptr;
}

void FirePointSetUp::PermanentSetUpFirePoint(const FirePointData& data, FirePoint& firePoint) {
    // Must come first: FindGunPoint needs the fresh map, and guns filed by an earlier set-up would
    // otherwise stay in the groups beside the new ones.
    firePoint.CreateFirePointsDictionaries();
    ObjectPoolerBase* pool = GunsPool();
    for (const GunConfiguration& config : data.gunsConfigurations) {
        if (config.gunType == GameEnums::Gun::None) continue;
        GunPoint* point = firePoint.FindGunPoint(EnumToName(config.locationPath));
        if (!point || !point->gunsLocation) continue;
        // Checked only once a configuration really needs a gun, so data that mounts nothing logs
        // no error without a pool.
        if (!pool) {
            Debug::LogError("No guns pool is awake; " + data.name() + " mounts nothing");
            return;
        }
        const std::string_view tag = EnumToName(config.gunType);
        GameObject* gunObject = pool->PermanentSpawn(tag); // an unknown tag is logged by the pool
        if (!gunObject) continue;
        Gun* gun = GunOn(gunObject);
        if (!gun) {
            Debug::LogError(std::string(tag) + " has no gun component; it goes back to its pool");
            pool->ReturnToPool(gunObject, tag);
            continue;
        }
        // Only the position is zeroed here; the gun's orientation is reset by SetAnglesData below.
        gunObject->transform()->SetParent(point->gunsLocation->transform(), false);
        gunObject->transform()->SetLocalPosition(Vec3(0));
        gun->SetBattleType(config.battleType);
        gun->SetAnglesData(point->allowableAnglesOnPoint ? point->allowableAnglesOnPoint
                                                         : firePoint.NextDefaultAngles());
        gun->SetGunData(config.gunDataType);
        firePoint.Group(config.trackingGroup).push_back(gun);
    }
}

static bool IsGun(const GameObject* go) {
    for (auto& c : go->components())
        if (dynamic_cast<const Gun*>(c.get())) return true;
    return false;
}

void FirePointSetUp::ReturnObjectsToPool(FirePoint& owner) {
    ObjectPoolerBase* pool = GunsPool();
    if (!pool) return;
    for (GunPoint& point : owner.gunsPoints) {
        GameObject* location = point.gunsLocation.Get();
        if (!location) continue;
        Transform* t = location->transform();
        // Backwards: each returned gun leaves the child list. Only mounted guns go back; the
        // point's own parts (its pad) were never the pool's.
        for (int i = t->childCount() - 1; i >= 0; --i) {
            GameObject* child = t->GetChild(i)->gameObject();
            // The object's name serves as the pool tag, so a mounted gun must not be renamed.
            if (IsGun(child)) pool->ReturnToPool(child, child->name());
        }
    }
}

FirePoint* FirePointSetUp::TakeFirePoint(ObjectPoolerBase* pool, std::string_view tag, Transform& owner,
                                         std::string_view ownerName) {
    if (!pool) {
        Debug::LogError("No fire point pool is awake; " + std::string(ownerName) + " gets no fire point");
        return nullptr;
    }
    GameObject* go = pool->PermanentSpawn(tag); // an unknown tag or an empty pool is logged
    if (!go) return nullptr;
    FirePoint* fp = go->GetComponent<FirePoint>();
    if (!fp) {
        Debug::LogError(std::string(tag) + " has no FirePoint; it goes back to its pool");
        pool->ReturnToPool(go, tag);
        return nullptr;
    }
    go->transform()->SetParent(&owner, false);
    go->transform()->SetLocalPosition(Vec3(0));
    // The identity rotation, w first.
    go->transform()->SetLocalRotation(Quat(1, 0, 0, 0));
    return fp;
}

// Guns go back while the gun points can still be walked, and the groups are emptied before
// pooling, so the next owner starts without this one's guns. Without a pool the guns are still
// returned, but the fire point stays where it is.
void FirePointSetUp::GiveBackFirePoint(ObjectPoolerBase* pool, FirePoint& firePoint) {
    ReturnObjectsToPool(firePoint);
    firePoint.CreateFirePointsDictionaries();
    // Under its object name: the clones carry the name of the pool they belong to.
    if (pool) pool->ReturnToPool(firePoint.gameObject(), firePoint.gameObject()->name());
}

} // namespace ih
