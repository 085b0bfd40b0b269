/*
 * Finds, copies and bulk-edits the gun configurations of one fire point in place. None of these
 * methods adds or removes an entry, so the list keeps its length throughout. Copying pairs entries
 * by index, while lookup goes by location name, so the two agree only as long as both lists hold
 * their locations in the same order. The bulk setters each change one field, except the random
 * group one, which may also touch the battle type.
 */
#include "game/weapons/FirePointData.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <string>

namespace ih {

IH_REGISTER_ASSET(FirePointData);

void FirePointData::VisitFields(FieldVisitor& v) {
    v.Field("gunsConfigurations", gunsConfigurations);
}

// Scans in list order, so the first of two entries with the same location wins. The pointer leads
// into the vector itself: edits through it change this asset, and resizing the list invalidates
// it.
GunConfiguration* FirePointData::GetConfigOnLocation(std::string_view locationPath) {
    for (GunConfiguration& config : gunsConfigurations)
        if (EnumToName(config.locationPath) == locationPath) return &config;
    Debug::LogError("GunConfig with " + std::string(locationPath) + " path does not contains in FPData");
    return nullptr;
}

void FirePointData::RewriteData(const FirePointData& dataToCopy) {
    if (&dataToCopy == this) return;
    // With 12 entries here and 4 in the source, entries 0 to 3 are overwritten and 4 to 11 stay;
    // surplus entries of a longer source are ignored.
    const size_t count = std::min(gunsConfigurations.size(), dataToCopy.gunsConfigurations.size());
    // A shorter source would read past its end; copy what both have and say what was left.
    if (count < gunsConfigurations.size())
        Debug::LogError("FirePointData " + name() + " has " + std::to_string(gunsConfigurations.size()) +
                        " gun configurations but " + dataToCopy.name() + " only " +
                        std::to_string(dataToCopy.gunsConfigurations.size()) + "; the rest keep their guns");
    std::copy_n(dataToCopy.gunsConfigurations.begin(), count, gunsConfigurations.begin());
}

void FirePointData::ResetData() {
    constexpr int kStartGuns = 4;
    for (size_t i = 0; i < gunsConfigurations.size(); ++i) {
        GunConfiguration& config = gunsConfigurations[i];
        config.gunDataType = GameEnums::GunDataType::LrLdLs;
        // Indices 0 to 3 get the starting gun; from 4 on the slot is None, which mounting skips.
        config.gunType = int(i) < kStartGuns ? GameEnums::Gun::TurretGun1_Level0 : GameEnums::Gun::None;
        // GunLocation values run 0..11 without gaps; a longer list keeps counting past the last name.
        config.locationPath = static_cast<GameEnums::GunLocation>(i);
        config.trackingGroup = GameEnums::TrackingGroup::FirstTrackingGroup;
    }
}

void FirePointData::SetAllToFirstTrackingGroup() {
    for (auto& c : gunsConfigurations)
        c.trackingGroup = GameEnums::TrackingGroup::FirstTrackingGroup;
}

void FirePointData::SetAllToSecondTrackingGroup() {
    for (auto& c : gunsConfigurations)
        c.trackingGroup = GameEnums::TrackingGroup::SecondTrackingGroup;
}

void FirePointData::SetAllToRandomTrackingGroup() {
    for (auto& c : gunsConfigurations) {
        c.trackingGroup =
            EnumAt<GameEnums::TrackingGroup>(Random::Range(0, EnumCount<GameEnums::TrackingGroup>()));
        // Only a draw of StaticGroup changes the battle type; a configuration drawn into a
        // tracking group keeps the one it had, even Static.
        if (c.trackingGroup == GameEnums::TrackingGroup::StaticGroup)
            c.battleType = GameEnums::BattleType::Static;
    }
}

void FirePointData::SetAllGunsToStatic() {
    for (auto& c : gunsConfigurations)
        c.battleType = GameEnums::BattleType::Static;
}

void FirePointData::SetAllGunsToTracking() {
    for (auto& c : gunsConfigurations)
        c.battleType = GameEnums::BattleType::Tracking;
}

void FirePointData::SetAllGunsToNone() {
    for (auto& c : gunsConfigurations)
        c.gunType = GameEnums::Gun::None;
}

void FirePointData::SetAllGunsToRandom() {
    for (auto& c : gunsConfigurations)
        c.gunType = EnumAt<GameEnums::Gun>(Random::Range(0, EnumCount<GameEnums::Gun>()));
}

void FirePointData::SetAllGunDataTypesToLrLd() {
    for (auto& c : gunsConfigurations)
        c.gunDataType = GameEnums::GunDataType::LrLdLs;
}

void FirePointData::SetAllGunDataTypesToRandom() {
    for (auto& c : gunsConfigurations)
        c.gunDataType = EnumAt<GameEnums::GunDataType>(Random::Range(0, EnumCount<GameEnums::GunDataType>()));
}

} // namespace ih
