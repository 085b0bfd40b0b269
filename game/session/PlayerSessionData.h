#pragma once
#include <cstdint>

namespace ih {

/// One chase session's results. Distances are whole metres along the road (world z), time whole seconds.
struct PlayerSessionData {
    std::int32_t traveledDistance = 0;
    std::int32_t defeatedEnemies = 0;
    std::int32_t traveledTime = 0;
    /// Distance reached 60, 180 and 300 seconds after the start; 0 if the session ended before.
    std::int32_t traveledDistance_1Minute = 0;
    std::int32_t traveledDistance_3Minutes = 0;
    std::int32_t traveledDistance_5Minutes = 0;

    PlayerSessionData() = default;
    /// The time-point distances start at 0.
    PlayerSessionData(std::int32_t distance, std::int32_t enemies, std::int32_t time)
        : traveledDistance(distance), defeatedEnemies(enemies), traveledTime(time) {}

    bool operator==(const PlayerSessionData&) const = default;
};

} // namespace ih
