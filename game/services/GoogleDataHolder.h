#pragma once
#include <string>

namespace ih {

/// Identifiers of the online services. They come from the services' consoles and the advertising
/// account, so they are settings, never values in code; an unset one reads "".
struct GoogleDataHolder {
    /// "ads.<name>" in config/settings.json.
    struct AdmobData {
        static std::string AppID();
        static std::string InterstitialAdUnitID();
        static std::string RewardBasedVideoAdUnitID();
        /// The advertising network's published sample units, used by test builds.
        static std::string TEST_InterstitialAdUnitID();
        static std::string TEST_RewardBasedVideoAdUnitID();
    };
    /// "leaderboards.<name>" in config/settings.json.
    struct PlayServicesData {
        struct LeaderBoards {
            static std::string MaxTraveledDistanceInOneSession_ID();
            static std::string MaxDefeatedEnemiesInOneSession_ID();
            static std::string MaxTraveledDistanceIn_1_Minute_ID();
            static std::string MaxTraveledDistanceIn_3_Minute_ID();
            static std::string MaxTraveledDistanceIn_5_Minute_ID();
        };
    };
};

} // namespace ih
