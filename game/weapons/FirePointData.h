#pragma once
#include "game/data/Data.h"
#include "game/weapons/GunConfiguration.h"

#include <string_view>
#include <vector>

namespace ih {

/// The guns of one fire point: one configuration per gun location the owner can use. Shared by the
/// player's truck data, the shop's working copy, enemies, helicopters and roadblocks.
class FirePointData final : public Data {
    IH_ASSET(FirePointData)
public:
    /// Authored length; the player's assets hold one entry per GunLocation (12).
    std::vector<GunConfiguration> gunsConfigurations;

    void VisitFields(FieldVisitor& v) override;

    /// The first configuration on the location of that name, or null with one error line.
    GunConfiguration* GetConfigOnLocation(std::string_view locationPath);

    /// Copies all five fields of every configuration from the one with the same index in `dataToCopy`.
    /// A shorter source leaves the configurations past its end as they were and logs an error.
    void RewriteData(const FirePointData& dataToCopy);
    /// The starting guns of a new player: TurretGun1_Level0 with LrLdLs on the first four locations,
    /// None on the rest, location i = GunLocation i, all in the first tracking group. Battle types stay.
    void ResetData();

    // Designer edits, each applied to every configuration (never called during play).
    void SetAllToFirstTrackingGroup();
    void SetAllToSecondTrackingGroup();
    /// A uniform group each; a configuration landing in StaticGroup also becomes Static.
    void SetAllToRandomTrackingGroup();
    void SetAllGunsToStatic();
    void SetAllGunsToTracking();
    void SetAllGunsToNone();
    /// A uniform Gun each, None included.
    void SetAllGunsToRandom();
    void SetAllGunDataTypesToLrLd();
    /// A uniform gun data code each, out of the 27.
    void SetAllGunDataTypesToRandom();
};

} // namespace ih
