#pragma once
#include "engine/serial/NrbfObject.h"
#include "engine/serial/NrbfResult.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ih {

/// The library name our save records carry: the name of the game's code module, in the form of a full
/// assembly name so that any reader of the format can take it.
inline constexpr std::string_view kSaveLibraryName =
    "Ironhaul.Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

/// The player's progress as stored in "/player.data": truck, fire point, the gun on every slot, records,
/// totals, coins and experience. Distances are metres, times seconds; every value is a signed 32-bit integer.
struct PlayerSerializableData {
    static constexpr std::string_view kClassName = "PlayerSerializableData";
    /// One entry per gun location; entries past the fire point's gun configurations are 0.
    static constexpr std::size_t kGunSlots = 12;
    using GunSlots = std::array<std::int32_t, kGunSlots>;

    std::int32_t truckType = 0;     ///< GameEnums.Truck value
    std::int32_t firePointType = 0; ///< GameEnums.FirePointType value
    GunSlots gunTypes{};            ///< GameEnums.Gun per gun configuration
    GunSlots battleTypes{};         ///< GameEnums.BattleType per gun configuration
    GunSlots locationPaths{};       ///< GameEnums.GunLocation per gun configuration
    GunSlots trackingGroups{};      ///< GameEnums.TrackingGroup per gun configuration
    GunSlots gunDataTypes{};        ///< GameEnums.GunDataType per gun configuration
    std::int32_t totalTraveledDistance = 0;
    std::int32_t maxTraveledDistancePerSession = 0;
    std::int32_t totalDefeatedEnemies = 0;
    std::int32_t maxDefeatedEnemiesPerSession = 0;
    std::int32_t totalTraveledTime = 0;
    std::int32_t maxTraveledTimePerSession = 0;
    std::int32_t maxTraveledDistance_1Minute = 0;
    std::int32_t maxTraveledDistance_3Minutes = 0;
    std::int32_t maxTraveledDistance_5Minutes = 0;
    std::int32_t coins = 0;
    std::int32_t experience = 0;

    bool operator==(const PlayerSerializableData&) const = default;

    /// The 18 members in declaration order, named as stored.
    NrbfObject ToNrbf() const;
    /// Fails for another class, a missing member, a member of another type or an array not of 12 entries.
    /// Members the record does not know are ignored; the library name is not checked.
    static NrbfResult<PlayerSerializableData> FromNrbf(const NrbfObject& object);
};

} // namespace ih
