#include "game/services/LocalGameServices.h"

namespace ih {

void LocalGameServices::Authenticate(Completion done) {
    // No online service behind this provider: only a stand-in sign-in (SetSignedIn) succeeds.
    if (done) done(m_signedIn);
}

void LocalGameServices::ReportScore(std::int32_t score, const std::string& leaderboardID, Completion done) {
    const bool accepted = m_signedIn && !leaderboardID.empty();
    if (accepted) m_reports.push_back({score, leaderboardID});
    if (done) done(accepted);
}

} // namespace ih
