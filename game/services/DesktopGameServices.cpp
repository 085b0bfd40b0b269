/*
 * Provides sign-in and leaderboards on the desktop without any remote service. Authenticate sets
 * the signed-in flag, and reporting a score or showing a board does nothing useful until it is
 * set. Scores go to a database that store() opens when first needed.
 */
#include "game/services/DesktopGameServices.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Settings.h"
#include "engine/platform/UserProfile.h"
#include "game/services/LeaderboardWindow.h"

#include <ctime>

namespace ih {

namespace {

std::string ProfileName() {
    std::string name = Settings::GetString("profile.name");
    if (name.empty()) name = UserProfile::LoginName();
    // Never empty: setting, then login name, then "Player".
    return name.empty() ? "Player" : name;
}

struct DefaultBoard {
    std::string_view constant, id;
};
constexpr DefaultBoard kDefaultBoards[] = {
    {"MaxTraveledDistanceInOneSession_ID", "max_traveled_distance_per_session"},
    {"MaxDefeatedEnemiesInOneSession_ID", "max_defeated_enemies_per_session"},
    {"MaxTraveledDistanceIn_1_Minute_ID", "max_traveled_distance_in_1_minute"},
    {"MaxTraveledDistanceIn_3_Minute_ID", "max_traveled_distance_in_3_minutes"},
    {"MaxTraveledDistanceIn_5_Minute_ID", "max_traveled_distance_in_5_minutes"},
};

} // namespace

std::string DesktopGameServices::DefaultLeaderboardID(std::string_view constant) const {
    for (const DefaultBoard& b : kDefaultBoards)
        if (b.constant == constant) return std::string(b.id);
    // An unknown constant gives an empty ID, which ReportScore refuses.
    return {};
}

// The empty path tells store() to work out the real one later.
DesktopGameServices::DesktopGameServices()
    : DesktopGameServices("", ProfileName(), Settings::GetBool("services.signInFails", false)) {}

DesktopGameServices::DesktopGameServices(std::string databasePath, std::string playerName, bool signInFails)
    : m_databasePath(std::move(databasePath)), m_playerName(std::move(playerName)),
      m_signInFails(signInFails) {}

LeaderboardStore& DesktopGameServices::store() {
    if (!m_store) {
        // The data folder may be chosen after this provider was made; it is fixed by first use.
        if (m_databasePath.empty()) m_databasePath = Application::persistentDataPath() + "/" + kDatabaseFile;
        // Made once; later changes of the data folder have no effect on this object.
        m_store = std::make_unique<LeaderboardStore>(m_databasePath);
    }
    return *m_store;
}

void DesktopGameServices::Authenticate(Completion done) {
    // Each call sets the result afresh, so a refused sign-in also ends an earlier one.
    m_signedIn = !m_signInFails;
    if (m_debugLog)
        Debug::Log(m_signedIn ? "game services: signed in as " + m_playerName
                              : std::string("game services: sign-in refused (services.signInFails)"));
    if (done) done(m_signedIn);
}

void DesktopGameServices::ReportScore(std::int32_t score, const std::string& leaderboardID, Completion done) {
    // Warned about once per object, as scores may be reported often.
    if (m_signedIn && leaderboardID.empty() && !m_saidNoId) {
        m_saidNoId = true;
        Debug::LogWarning("leaderboards: a board has no ID (the leaderboards.* settings, see "
                          "config/settings.example.json); its scores are not kept");
    }
    // The order matters: when signed out or without an ID, the store is not even opened.
    const bool ok = m_signedIn && !leaderboardID.empty() &&
                    store().Submit(leaderboardID, m_playerName, score, std::int64_t(std::time(nullptr)));
    if (done) done(ok);
}

void DesktopGameServices::ShowLeaderboardUI(const std::string& leaderboardID) {
    // Signed out, the call is silently ignored and no window opens.
    if (!m_signedIn) return;
    LeaderboardWindow::Open(leaderboardID, store().Top(leaderboardID), m_playerName);
}

} // namespace ih
