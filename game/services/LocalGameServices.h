#pragma once
#include "game/services/IGameServices.h"

#include <vector>

namespace ih {

/// The provider of a build without an online service: signed out, so sign-in fails and nothing is
/// reported. SetSignedIn stands in for a provider that accepted the user (tests, later platforms);
/// while signed in, reports succeed for any non-empty leaderboard ID and are kept in reportedScores.
class LocalGameServices final : public IGameServices {
public:
    struct Report {
        std::int32_t score = 0;
        std::string leaderboardID;
        bool operator==(const Report&) const = default;
    };

    void SetDebugLogEnabled(bool enabled) override { m_debugLog = enabled; }
    void Activate() override { m_active = true; }
    void Authenticate(Completion done) override;
    bool isAuthenticated() const override { return m_signedIn; }
    void ReportScore(std::int32_t score, const std::string& leaderboardID, Completion done) override;
    void ShowLeaderboardUI(const std::string& leaderboardID) override {}
    void SignOut() override { m_signedIn = false; }

    void SetSignedIn(bool signedIn) { m_signedIn = signedIn; }
    bool debugLogEnabled() const { return m_debugLog; }
    bool active() const { return m_active; }
    /// Scores accepted while signed in, oldest first.
    const std::vector<Report>& reportedScores() const { return m_reports; }

private:
    bool m_debugLog = false, m_active = false, m_signedIn = false;
    std::vector<Report> m_reports;
};

} // namespace ih
