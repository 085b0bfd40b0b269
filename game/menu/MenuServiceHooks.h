#pragma once
#include <string>

namespace ih {

/// What the menu asks of the advertising and game-services handlers. Each slot is filled by the
/// service that answers it; until then the menu shows the not-yet-available message where a
/// player pressed something (log-in, a leaderboard, the shop's coin button) and asks nothing where
/// he did not (the consent check, the interstitial after Play).
struct MenuServiceHooks {
    /// After every Play press: the advertising handler decides whether an interstitial shows.
    static inline void (*ShowInterstitialAd)() = nullptr;
    /// At menu start: the advertising handler shows the consent question when none is stored.
    static inline void (*AdConsentHandle)() = nullptr;
    /// The main menu's log-in button.
    static inline void (*ForceLogIn)() = nullptr;
    /// A statistics row's leaderboard button, with that row's leaderboard id.
    static inline void (*ShowLeaderboard)(const std::string& leaderBoardID) = nullptr;
    /// The shop's coin button: a rewarded video, or the connection message when none is loaded.
    static inline void (*ShowRewardBasedVideo)() = nullptr;
};

} // namespace ih
