#pragma once
#include "game/services/GoogleDataHolder.h"

#include <string>

namespace ih {

/// The five leaderboard IDs under the names the statistics screen uses; the values are the same
/// settings GoogleDataHolder reads.
struct GPGSIds {
    static std::string leaderboard_max_traveled_distance_per_session() {
        return GoogleDataHolder::PlayServicesData::LeaderBoards::MaxTraveledDistanceInOneSession_ID();
    }
    static std::string leaderboard_max_defeated_enemies_per_session() {
        return GoogleDataHolder::PlayServicesData::LeaderBoards::MaxDefeatedEnemiesInOneSession_ID();
    }
    static std::string leaderboard_max_traveled_distance_in_1_minute() {
        return GoogleDataHolder::PlayServicesData::LeaderBoards::MaxTraveledDistanceIn_1_Minute_ID();
    }
    static std::string leaderboard_max_traveled_distance_in_3_minutes() {
        return GoogleDataHolder::PlayServicesData::LeaderBoards::MaxTraveledDistanceIn_3_Minute_ID();
    }
    static std::string leaderboard_max_traveled_distance_in_5_minutes() {
        return GoogleDataHolder::PlayServicesData::LeaderBoards::MaxTraveledDistanceIn_5_Minute_ID();
    }
};

} // namespace ih
