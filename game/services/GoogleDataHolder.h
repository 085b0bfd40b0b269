#pragma once
#include <string>
#include <string_view>

namespace ih {

/// Identifiers of the online services. They come from the services' consoles and the advertising
/// account, so they are settings, never values in code; an unset one reads "" (a leaderboard's reads
/// the game-services provider's own ID of the board, see SetDefaultSource).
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

            /// Answers for a board whose setting is empty, by the name of its constant (e.g.
            /// "MaxTraveledDistanceInOneSession_ID"); "" when there is none. The game-services
            /// handler plugs its provider in here: the desktop one names its boards itself, a
            /// phone's needs the console's IDs. Null (the default) leaves unset boards "".
            using DefaultSource = std::string (*)(std::string_view constant);
            static void SetDefaultSource(DefaultSource source);
        };
    };
};

} // namespace ih
