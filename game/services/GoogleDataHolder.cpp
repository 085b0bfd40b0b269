#include "game/services/GoogleDataHolder.h"

#include "engine/core/Settings.h"

namespace ih {

using Boards = GoogleDataHolder::PlayServicesData::LeaderBoards;

std::string Boards::MaxTraveledDistanceInOneSession_ID() {
    return Settings::GetString("leaderboards.MaxTraveledDistanceInOneSession_ID");
}
std::string Boards::MaxDefeatedEnemiesInOneSession_ID() {
    return Settings::GetString("leaderboards.MaxDefeatedEnemiesInOneSession_ID");
}
std::string Boards::MaxTraveledDistanceIn_1_Minute_ID() {
    return Settings::GetString("leaderboards.MaxTraveledDistanceIn_1_Minute_ID");
}
std::string Boards::MaxTraveledDistanceIn_3_Minute_ID() {
    return Settings::GetString("leaderboards.MaxTraveledDistanceIn_3_Minute_ID");
}
std::string Boards::MaxTraveledDistanceIn_5_Minute_ID() {
    return Settings::GetString("leaderboards.MaxTraveledDistanceIn_5_Minute_ID");
}

} // namespace ih
