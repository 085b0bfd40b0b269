#pragma once
#include "game/framework/Singleton.h"
#include "game/services/IGameServices.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ih {

/// The game's side of the online leaderboards: signs in by itself at start once the player has
/// signed in with the menu's button, submits the five records at every sign-in and new records
/// as they are saved, and opens a board's display. One object for the whole run (it keeps itself
/// across scene loads); the provider behind it is process-wide.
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

    void Awake() override;
    /// Enables the provider's debug log, activates it, then OnStartLogIn.
    void Start() override;

    /// Signs in without asking when the stored flag says so; nothing otherwise.
    void OnStartLogIn();
    /// The menu's log-in button: signs in, submits the records, remembers to sign in at start and
    /// says so; a failure shows the connection message and leaves the flag as it was.
    void ForceLogIn();
    /// Opens the board's display when signed in, else asks the player to sign in.
    void ShowLeaderboard(const std::string& leaderBoardID);
    /// Reports `value` to the board if the player is signed in; otherwise nothing is sent (the next
    /// sign-in submits the stored records anyway). Logs "Scores saved" or "Update Score Fail".
    void SaveProgressToLeaderboard(std::int32_t value, const std::string& leaderboardID);
    /// Signs out through the provider; the stored automatic sign-in flag stays as it is.
    void LogOut();

    /// The provider in use (the desktop one from the settings unless replaced).
    static IGameServices& services();
    /// Null goes back to the settings' provider.
    static void SetServices(std::unique_ptr<IGameServices> services);
    /// Every SaveProgressToLeaderboard call since the last clear, oldest first.
    static const std::vector<Submission>& submissions();
    static void ClearSubmissions();
    /// Scores the provider accepted, by board, and sign-ins that worked (run report "services").
    static const std::map<std::string, int>& acceptedByBoard();
    static int signIns();

private:
    /// Reloads the saved data and submits the five records, enemies first.
    static void SubmitRecords();
    bool m_duplicate = false;
};

} // namespace ih
