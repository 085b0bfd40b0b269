#pragma once
#include "game/session/PlayerSerializableData.h"
#include "game/vehicle/PlayerTruck.h"

#include <cstdint>
#include <memory>

namespace ih {

class TruckData;

/// The process-wide run-time copy of the saved player data: what the game works with between saves.
/// Saving does not change it; LoadData reads the saved file back into it.
class PlayerStaticRunTimeData {
public:
    /// The shop's working truck data.
    static inline std::shared_ptr<TruckData> customizationTruckData;
    /// The truck the player owns and drives: the vehicle module's PlayerTruck slot, which the
    /// player's truck and the enemy difficulty read.
    static inline std::shared_ptr<TruckData>& playerTruckData = PlayerTruck::data;
    // Metres, counts and seconds, as in the save file.
    static inline std::int32_t totalTraveledDistance = 0;
    static inline std::int32_t maxTraveledDistancePerSession = 0;
    static inline std::int32_t totalDefeatedEnemies = 0;
    static inline std::int32_t maxDefeatedEnemiesPerSession = 0;
    static inline std::int32_t totalTraveledTime = 0;
    static inline std::int32_t maxTraveledTimePerSession = 0;
    static inline std::int32_t maxTraveledDistance_1Minute = 0;
    static inline std::int32_t maxTraveledDistance_3Minutes = 0;
    static inline std::int32_t maxTraveledDistance_5Minutes = 0;
    static inline std::int32_t coins = 0;
    static inline std::int32_t experience = 0;

    /// True while the run-time copy holds progress that a failed save could not write; the next save
    /// that succeeds writes it and clears this.
    static inline bool unsavedProgress = false;

    /// Copies the saved record into the run-time copy and into playerTruckData (truck, fire point and
    /// guns); does nothing if there is no readable record, or while unsavedProgress holds (the file is
    /// then older than the run-time copy).
    static void LoadData();
    /// Copies `record` into the run-time copy and into playerTruckData.
    static void ApplyRecord(const PlayerSerializableData& record);
    /// Forgets both truck data assets and zeroes every figure (a fresh process; tests).
    static void Clear();
};

} // namespace ih
