#include "game/services/GoogleDataHolder.h"

#include "engine/core/Settings.h"

namespace ih {

using Admob = GoogleDataHolder::AdmobData;
using Boards = GoogleDataHolder::PlayServicesData::LeaderBoards;

std::string Admob::AppID() {
    return Settings::GetString("ads.AppID");
}
std::string Admob::InterstitialAdUnitID() {
    return Settings::GetString("ads.InterstitialAdUnitID");
}
std::string Admob::RewardBasedVideoAdUnitID() {
    return Settings::GetString("ads.RewardBasedVideoAdUnitID");
}
std::string Admob::TEST_InterstitialAdUnitID() {
    return Settings::GetString("ads.TEST_InterstitialAdUnitID");
}
std::string Admob::TEST_RewardBasedVideoAdUnitID() {
    return Settings::GetString("ads.TEST_RewardBasedVideoAdUnitID");
}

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
