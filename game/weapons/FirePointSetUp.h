#pragma once

#include <string_view>

namespace ih {

class FirePoint;
class FirePointData;
class GameObject;
class Gun;
class ObjectPoolerBase;
class Transform;

/// Mounting the guns a fire-point data asset describes, and giving them back. Callers are the
/// owners' data assets (trucks, helicopters, roadblocks) when their owner is set up or taken down.
struct FirePointSetUp {
    /// Rebuilds the fire point's maps, then for each configuration in order takes its gun from the
    /// guns pool (permanent spawn under the gun's name), mounts it on the configuration's gun point
    /// with the point's angle data, gives it its battle type and gun data, and files it in its
    /// group. Configurations with gun None or a location this fire point lacks are skipped.
    static void PermanentSetUpFirePoint(const FirePointData& data, FirePoint& firePoint);
    /// Gives every gun mounted on the owner's gun points back to the guns pool under its own name.
    /// The group lists keep them until the next rebuild.
    static void ReturnObjectsToPool(FirePoint& owner);
    /// Takes a fire point of the type's name out of `pool` (permanent spawn) and mounts it on
    /// `owner` with no offset. Null, logged (naming `ownerName`), without a pool, for a tag the
    /// pool lacks, or for an object without a FirePoint (which goes back).
    static FirePoint* TakeFirePoint(ObjectPoolerBase* pool, std::string_view tag, Transform& owner,
                                    std::string_view ownerName);
    /// The reverse of TakeFirePoint: the guns back to the guns pool, the groups emptied (nothing
    /// fires the returned guns), the fire point back to `pool` under its object name.
    static void GiveBackFirePoint(ObjectPoolerBase* pool, FirePoint& firePoint);
    /// The gun interface on a gun object, or null.
    static Gun* GunOn(GameObject* go);
};

} // namespace ih
