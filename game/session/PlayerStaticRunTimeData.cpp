/*
 * Brings the saved player record back into the static figures and the player's truck data.
 * LoadData fetches the record from PlayerStaticDataHandler and hands it to ApplyRecord, which sets
 * the truck's choices first and the figures after. The unsavedProgress flag decides whether the
 * file may be read at all. Clear drops the truck data, zeroes the figures and lowers that flag.
 */
#include "game/session/PlayerStaticRunTimeData.h"

#include "engine/core/Debug.h"
#include "game/session/PlayerStaticDataHandler.h"
#include "game/vehicle/TruckData.h"

#include <algorithm>
#include <string>

namespace ih {

void PlayerStaticRunTimeData::LoadData() {
    // The file is older than what the last failed save could not write; reading it would undo a session.
    if (unsavedProgress) {
        Debug::Log("the run-time player data is newer than " + PlayerStaticDataHandler::PlayerDataPath() +
                   " and is kept until a save succeeds");
        return;
    }
    const std::optional<PlayerSerializableData> saved = PlayerStaticDataHandler::LoadData();
    // With no record everything keeps its current value; nothing is reset to defaults here.
    if (!saved) return;
    const FirePointData* guns = playerTruckData ? playerTruckData->firePointData.get() : nullptr;
    // The load goes on after this message, since ApplyRecord limits the count to the slots itself.
    if (guns && guns->gunsConfigurations.size() > PlayerSerializableData::kGunSlots)
        Debug::LogError("FirePointData " + guns->name() + " has " +
                        std::to_string(guns->gunsConfigurations.size()) +
                        " gun configurations; only the first " +
                        std::to_string(PlayerSerializableData::kGunSlots) + " are saved");
    ApplyRecord(*saved);
}

void PlayerStaticRunTimeData::ApplyRecord(const PlayerSerializableData& r) {
    // Without truck data the figures below are still copied but the truck's part of the record is
    // skipped, so playerTruckData must be set before loading.
    if (TruckData* truck = playerTruckData.get()) {
        truck->truckType = static_cast<GameEnums::Truck>(r.truckType);
        truck->firePointType = static_cast<GameEnums::FirePointType>(r.firePointType);
        if (FirePointData* guns = truck->firePointData.get()) {
            auto& configs = guns->gunsConfigurations;
            // The smaller size keeps both the configurations and the record's arrays in range;
            // configurations past the last slot keep what they had.
            const size_t count = std::min(configs.size(), PlayerSerializableData::kGunSlots);
            for (size_t i = 0; i < count; ++i) {
                GunConfiguration& c = configs[i];
                c.gunType = static_cast<GameEnums::Gun>(r.gunTypes[i]);
                c.battleType = static_cast<GameEnums::BattleType>(r.battleTypes[i]);
                c.locationPath = static_cast<GameEnums::GunLocation>(r.locationPaths[i]);
                c.trackingGroup = static_cast<GameEnums::TrackingGroup>(r.trackingGroups[i]);
                // A file written for a fire point with fewer configurations holds 0 here, which is no
                // gun data code: the authored one stays.
                const auto dataType = static_cast<GameEnums::GunDataType>(r.gunDataTypes[i]);
                if (EnumIsDefined(dataType)) c.gunDataType = dataType;
            }
        }
    }

    // Plain assignment, not addition, so applying the same record twice gives the same totals.
    totalTraveledDistance = r.totalTraveledDistance;
    maxTraveledDistancePerSession = r.maxTraveledDistancePerSession;
    totalDefeatedEnemies = r.totalDefeatedEnemies;
    maxDefeatedEnemiesPerSession = r.maxDefeatedEnemiesPerSession;
    totalTraveledTime = r.totalTraveledTime;
    maxTraveledTimePerSession = r.maxTraveledTimePerSession;
    maxTraveledDistance_1Minute = r.maxTraveledDistance_1Minute;
    maxTraveledDistance_3Minutes = r.maxTraveledDistance_3Minutes;
    maxTraveledDistance_5Minutes = r.maxTraveledDistance_5Minutes;
    coins = r.coins;
    experience = r.experience;
}

void PlayerStaticRunTimeData::Clear() {
    customizationTruckData.reset();
    // This is a reference to PlayerTruck::data, so the vehicle module's slot is emptied too.
    playerTruckData.reset();
    totalTraveledDistance = maxTraveledDistancePerSession = 0;
    totalDefeatedEnemies = maxDefeatedEnemiesPerSession = 0;
    totalTraveledTime = maxTraveledTimePerSession = 0;
    maxTraveledDistance_1Minute = maxTraveledDistance_3Minutes = maxTraveledDistance_5Minutes = 0;
    coins = experience = 0;
    unsavedProgress = false;
}

} // namespace ih
