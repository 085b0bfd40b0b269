#pragma once
#include <string>

namespace ih {

/// Identifiers of the online services. They come from the services' console, so they are settings
/// ("leaderboards.<name>" in config/settings.json), never values in code; an unset one reads "".
struct GoogleDataHolder {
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
