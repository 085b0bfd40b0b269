/*
 * Looks up the advert and leaderboard identifiers in the settings at every call and keeps no copy
 * of them. Advert IDs are read directly, while the board getters share one helper that can fall
 * back on a plugged-in source. The name passed to that helper serves both as the settings key and
 * as the question put to the source, so changing it affects both lookups.
 */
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

namespace {

// Initialised with a constant, so a source registered by another file's static initialiser isn't
// overwritten later.
Boards::DefaultSource g_defaultSource = nullptr;

std::string Board(std::string_view constant) {
    std::string id = Settings::GetString("leaderboards." + std::string(constant));
    // A configured ID wins; the source is asked just for an empty one.
    if (id.empty() && g_defaultSource) id = g_defaultSource(constant);
    return id;
}

} // namespace

void Boards::SetDefaultSource(DefaultSource source) {
    g_defaultSource = source;
}

std::string Boards::MaxTraveledDistanceInOneSession_ID() {
    return Board("MaxTraveledDistanceInOneSession_ID");
}
std::string Boards::MaxDefeatedEnemiesInOneSession_ID() {
    return Board("MaxDefeatedEnemiesInOneSession_ID");
}
std::string Boards::MaxTraveledDistanceIn_1_Minute_ID() {
    return Board("MaxTraveledDistanceIn_1_Minute_ID");
}
std::string Boards::MaxTraveledDistanceIn_3_Minute_ID() {
    return Board("MaxTraveledDistanceIn_3_Minute_ID");
}
std::string Boards::MaxTraveledDistanceIn_5_Minute_ID() {
    return Board("MaxTraveledDistanceIn_5_Minute_ID");
}

} // namespace ih
