#pragma once
#include "game/services/IGameServices.h"
#include "game/services/LeaderboardStore.h"

#include <memory>
#include <string>

namespace ih {

/// The desktop game services: sign-in to a local profile and leaderboards kept in
/// "leaderboards.db" in the data folder. The profile's name is the "profile.name" setting, else the
/// system login name. Sign-in always works unless "services.signInFails" is true (to try the
/// game's failure paths). Boards without a configured ID get the provider's descriptive names.
/// Completion callbacks run at once, on the caller's (main) thread.
class DesktopGameServices final : public IGameServices {
public:
    /// File name of the database inside the data folder.
    static constexpr const char* kDatabaseFile = "leaderboards.db";

    /// Profile and failure switch from the settings; the database path is taken on first use.
    DesktopGameServices();
    DesktopGameServices(std::string databasePath, std::string playerName, bool signInFails);

    void SetDebugLogEnabled(bool enabled) override { m_debugLog = enabled; }
    void Activate() override { m_active = true; }
    void Authenticate(Completion done) override;
    bool isAuthenticated() const override { return m_signedIn; }
    void ReportScore(std::int32_t score, const std::string& leaderboardID, Completion done) override;
    /// Opens the in-game leaderboard window with the board's top rows.
    void ShowLeaderboardUI(const std::string& leaderboardID) override;
    void SignOut() override { m_signedIn = false; }
    /// Descriptive names ("max_traveled_distance_per_session", ...), as
    /// config/settings.example.json documents them, so the local boards work without settings.
    std::string DefaultLeaderboardID(std::string_view constant) const override;

    const std::string& playerName() const { return m_playerName; }
    LeaderboardStore& store();

private:
    std::string m_databasePath, m_playerName;
    std::unique_ptr<LeaderboardStore> m_store;
    bool m_signInFails = false, m_signedIn = false, m_debugLog = false, m_active = false, m_saidNoId = false;
};

} // namespace ih
