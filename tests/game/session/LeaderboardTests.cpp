/*
 * Checks the way of a score from the handler to the game services provider. A test installs a
 * local provider, signed in or out, saves a score through the handler and then compares three
 * traces: the handler's list of submissions, the provider's reports and the log. One test runs the
 * handler as a scene component to cover its start and log out, and the last one checks which
 * setting each board ID is read from.
 */
#include "SessionFixture.h"

#include "engine/core/GameObject.h"
#include "game/services/GoogleDataHolder.h"
#include "game/services/LocalGameServices.h"

namespace ih::test {
namespace {

using Submission = GooglePlayServicesHandler::Submission;

class LeaderboardTest : public SessionFixture {
protected:
    // The raw pointer is taken before the move, because the handler owns the provider afterwards.
    // It stays usable only while that provider remains installed.
    LocalGameServices* UseProvider(bool signedIn) {
        auto provider = std::make_unique<LocalGameServices>();
        provider->SetSignedIn(signedIn);
        LocalGameServices* raw = provider.get();
        GooglePlayServicesHandler::SetServices(std::move(provider));
        return raw;
    }
};

TEST_F(LeaderboardTest, SignedOutKeepsNothingForLaterAndReportsNothing) {
    LocalGameServices* provider = UseProvider(false);
    GooglePlayServicesHandler::Instance()->SaveProgressToLeaderboard(300, "board-1min");
    EXPECT_TRUE(provider->reportedScores().empty());
    // The attempt is still listed, with false as its last field, although the provider reported
    // nothing.
    EXPECT_EQ(GooglePlayServicesHandler::submissions(),
              (std::vector<Submission>{{300, "board-1min", false}}));
    EXPECT_TRUE(LinesWith("Score").empty());
    provider->SetSignedIn(true);
    EXPECT_TRUE(provider->reportedScores().empty()) << "a score missed while signed out is not resent";
}

TEST_F(LeaderboardTest, SignedInReportsAndLogsTheOutcomeOfEachReport) {
    LocalGameServices* provider = UseProvider(true);
    GooglePlayServicesHandler* handler = GooglePlayServicesHandler::Instance();
    handler->SaveProgressToLeaderboard(12, "board-enemies");
    handler->SaveProgressToLeaderboard(5, ""); // a leaderboard ID left unset in the settings
    // The empty ID produces no report, yet it does log a failure, so two log lines stand against
    // one report.
    EXPECT_EQ(provider->reportedScores(), (std::vector<LocalGameServices::Report>{{12, "board-enemies"}}));
    ASSERT_EQ(LinesWith("Score").size(), 2u);
    EXPECT_EQ(LinesWith("Score")[0].text, "Scores saved");
    EXPECT_EQ(LinesWith("Score")[1].text, "Update Score Fail");
}

TEST_F(LeaderboardTest, StartActivatesTheProviderAndLogOutSignsOutForGood) {
    LocalGameServices* provider = UseProvider(true);
    GameObject* go = GameObject::Create("Services");
    auto* handler = go->AddComponent<GooglePlayServicesHandler>();
    // The component turns the provider on as it starts, so a frame has to pass before the checks.
    EngineLoop::RunFrame(1.0 / 30.0);
    EXPECT_TRUE(provider->active());
    EXPECT_TRUE(provider->debugLogEnabled());
    // The component in the scene must itself be the instance that static callers get, without a
    // complaint about a second one in either language.
    EXPECT_EQ(GooglePlayServicesHandler::Instance(), handler);
    EXPECT_TRUE(LinesWith("SINGLETON").empty() && LinesWith("синглтона").empty());
    handler->LogOut();
    handler->SaveProgressToLeaderboard(1, "board-distance");
    // The provider was signed in at first, so an empty list shows that the log out reached it.
    EXPECT_TRUE(provider->reportedScores().empty());
}

TEST_F(LeaderboardTest, TheBoardIDsAreTheSettingsOfTheirNames) {
    using Boards = GoogleDataHolder::PlayServicesData::LeaderBoards;
    // Each ID has a value of its own, so two swapped settings would be noticed.
    EXPECT_EQ(Boards::MaxTraveledDistanceInOneSession_ID(), "board-distance");
    EXPECT_EQ(Boards::MaxDefeatedEnemiesInOneSession_ID(), "board-enemies");
    EXPECT_EQ(Boards::MaxTraveledDistanceIn_1_Minute_ID(), "board-1min");
    EXPECT_EQ(Boards::MaxTraveledDistanceIn_3_Minute_ID(), "board-3min");
    EXPECT_EQ(Boards::MaxTraveledDistanceIn_5_Minute_ID(), "board-5min");
}

} // namespace
} // namespace ih::test
