#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ih {

/// What the game needs from an online game-services provider: sign-in and leaderboards. Completion
/// callbacks run on the main thread.
class IGameServices {
public:
    using Completion = std::function<void(bool success)>;

    virtual ~IGameServices() = default;

    virtual void SetDebugLogEnabled(bool enabled) = 0;
    /// Makes the provider the platform's social service; called once at start.
    virtual void Activate() = 0;
    /// Signs the local user in; `done` tells whether it worked.
    virtual void Authenticate(Completion done) = 0;
    virtual bool isAuthenticated() const = 0;
    /// Reports a score to the leaderboard with that ID.
    virtual void ReportScore(std::int32_t score, const std::string& leaderboardID, Completion done) = 0;
    /// Opens the provider's own display of one leaderboard.
    virtual void ShowLeaderboardUI(const std::string& leaderboardID) = 0;
    virtual void SignOut() = 0;
    /// The provider's own ID of a board whose "leaderboards.*" setting is empty, by the name of its
    /// constant (e.g. "MaxTraveledDistanceInOneSession_ID"); "" when the provider only knows the
    /// IDs its console gave (a phone's).
    virtual std::string DefaultLeaderboardID(std::string_view constant) const { return {}; }
};

} // namespace ih
