#pragma once
#include "game/framework/Singleton.h"
#include "game/services/IGameServices.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ih {

/// The game's side of the online leaderboards. The provider behind it is process-wide, so the
/// signed-in state outlives the scene that holds the handler.
class GooglePlayServicesHandler final : public Singleton<GooglePlayServicesHandler> {
    IH_COMPONENT(GooglePlayServicesHandler)
public:
    /// One call of SaveProgressToLeaderboard: what was asked and whether it went to the provider.
    struct Submission {
        std::int32_t value = 0;
        std::string leaderboardID;
        bool submitted = false;
        bool operator==(const Submission&) const = default;
    };

    /// Enables the provider's debug log and activates it.
    void Start() override;

    /// Reports `value` to the board if the player is signed in; otherwise nothing is sent (the next
    /// sign-in submits the stored records anyway). Logs "Scores saved" or "Update Score Fail".
    void SaveProgressToLeaderboard(std::int32_t value, const std::string& leaderboardID);
    /// Signs out through the provider; the stored automatic sign-in flag stays as it is.
    void LogOut();

    /// The provider in use (a signed-out LocalGameServices unless replaced).
    static IGameServices& services();
    static void SetServices(std::unique_ptr<IGameServices> services);
    /// Every SaveProgressToLeaderboard call since the last clear, oldest first.
    static const std::vector<Submission>& submissions();
    static void ClearSubmissions();
};

} // namespace ih
