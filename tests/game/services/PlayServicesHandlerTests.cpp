/*
 * Follows the Play services handler from start and sign-in through score reports, leaderboards and
 * signing out. Most tests put a counting provider behind the handler, start it in an empty scene
 * and compare what reached the provider, the player messages and the log with what was expected.
 * The last ones use the desktop provider with a real database file. The handler's provider, the
 * running records and the settings are global, and the saved records and the automatic sign-in
 * flag are files, so the order of saving, starting and signing in matters.
 */
#include "ServicesFixture.h"
#include "game/services/DesktopGameServices.h"
#include "game/services/GPGSIds.h"
#include "game/services/GooglePlayServicesHandler.h"
#include "game/services/LeaderboardWindow.h"
#include "game/services/LocalGameServices.h"
#include "game/session/PlayerStaticDataHandler.h"

namespace ih::test {
namespace {

using Submission = GooglePlayServicesHandler::Submission;

/// A provider that counts sign-in attempts and can be told to refuse them.
class CountingServices final : public IGameServices {
public:
    void SetDebugLogEnabled(bool e) override { debugLog = e; }
    void Activate() override { active = true; }
    // Answers before returning, so a test can check the results right after ForceLogIn without
    // running frames. The attempt is counted even when it is refused.
    void Authenticate(Completion done) override {
        attempts++;
        signedIn = !refuse;
        done(signedIn);
    }
    bool isAuthenticated() const override { return signedIn; }
    // Records the report first and then answers, so a failed report is still seen in the list. The
    // true matches the mark the handler's own list gives to a submission made while signed in.
    void ReportScore(std::int32_t score, const std::string& board, Completion done) override {
        reports.push_back({score, board, true});
        done(!failReports);
    }
    void ShowLeaderboardUI(const std::string& board) override { shown.push_back(board); }
    void SignOut() override { signedIn = false; }

    // Plain public fields, so that tests can both steer the provider (refuse, failReports,
    // signedIn) and read what it was asked to do.
    int attempts = 0;
    bool refuse = false, failReports = false, signedIn = false, debugLog = false, active = false;
    std::vector<Submission> reports;
    std::vector<std::string> shown;
};

class PlayServicesHandlerTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        auto p = std::make_unique<CountingServices>();
        // Ownership moves to the handler in the next line; this pointer stays for the checks and
        // is stale once a test or TearDown sets another provider.
        provider = p.get();
        GooglePlayServicesHandler::SetServices(std::move(p));
        // Five different values, so a score sent to the wrong board shows up as a mismatch.
        PlayerStaticRunTimeData::maxDefeatedEnemiesPerSession = 12;
        PlayerStaticRunTimeData::maxTraveledDistancePerSession = 3400;
        PlayerStaticRunTimeData::maxTraveledDistance_1Minute = 600;
        PlayerStaticRunTimeData::maxTraveledDistance_3Minutes = 1500;
        PlayerStaticRunTimeData::maxTraveledDistance_5Minutes = 2300;
        ASSERT_TRUE(PlayerStaticDataHandler::SaveData(*player, PlayerSessionData(0, 0, 0)));
        // The file holds 12 and memory now holds 0, so a 12 among the reports can only have come
        // from the file.
        PlayerStaticRunTimeData::maxDefeatedEnemiesPerSession = 0; // sign-in reloads from the file
    }
    void TearDown() override {
        // The handler goes down with the scene before its provider is taken away.
        EngineLoop::Shutdown();
        GooglePlayServicesHandler::SetServices(nullptr);
        ServicesFixture::TearDown();
    }
    /// A start of the application: the handler is created and runs its start sequence.
    GooglePlayServicesHandler* Start() {
        // Clears the previous scene so that a second call in one test acts as a new run. The
        // provider, the save files and the recorded messages stay, which is what lets a later
        // start find the flag of an earlier one.
        EngineLoop::Shutdown();
        SceneManager::CreateEmptyScene("test");
        auto* h = Spawn<GooglePlayServicesHandler>("Services");
        // 0.1 s comes to 3 frames, enough for the handler's start sequence to run.
        RunSeconds(0.1);
        return h;
    }
    // The saved records in the order the handler sends them. Comparisons are on the whole vector,
    // so a changed order fails as well as a changed value, and index 1 is the distance board.
    static std::vector<Submission> AllRecords() {
        return {{12, "board-enemies", true},
                {3400, "board-distance", true},
                {600, "board-1min", true},
                {1500, "board-3min", true},
                {2300, "board-5min", true}};
    }
    CountingServices* provider = nullptr;
};

TEST_F(PlayServicesHandlerTest, FirstStartDoesNotSignIn) {
    // No flag file exists yet, so the handler sets up the provider but leaves the sign-in to the
    // player.
    Start();
    EXPECT_TRUE(provider->debugLog);
    EXPECT_TRUE(provider->active);
    EXPECT_EQ(provider->attempts, 0);
    EXPECT_TRUE(provider->reports.empty());
}

TEST_F(PlayServicesHandlerTest, ButtonSignInSubmitsTheFiveRecordsInOrderAndLaterStartsSignInByThemselves) {
    GooglePlayServicesHandler* h = Start();
    h->ForceLogIn();
    EXPECT_EQ(provider->reports, AllRecords());
    // The flag is optional: it is empty when no file was stored, so it is tested before its value
    // is read.
    ASSERT_TRUE(PlayerStaticDataHandler::GPGSAutoEntryStat());
    EXPECT_TRUE(PlayerStaticDataHandler::GPGSAutoEntryStat()->enabled);
    EXPECT_EQ(Messages(), std::vector<ServiceMessage>{ServiceMessage::GooglePSLogInSuccessfully});
    EXPECT_EQ(LinesWith("Scores saved").size(), 5u);

    provider->reports.clear();
    // The same provider object serves both starts, so its signed-in state is reset by hand, as if
    // the application had been closed.
    provider->signedIn = false;
    Start();
    EXPECT_EQ(provider->attempts, 2) << "the later start signs in without asking";
    EXPECT_EQ(provider->reports, AllRecords());
    // The one message is still that of the button sign-in; the automatic one adds none.
    EXPECT_EQ(Messages().size(), 1u) << "silently";
}

TEST_F(PlayServicesHandlerTest, FailedButtonSignInShowsTheConnectionMessageAndLeavesTheFlag) {
    struct Case {
        const char* name;
        std::optional<bool> storedBefore;
    };
    // The first case checks that a failure does not create the flag, the second that it does not
    // change a stored one.
    for (const Case& c : {Case{"no flag", std::nullopt}, Case{"flag true", true}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(PlayerStaticDataHandler::GPGSAutoEntryPath());
        if (c.storedBefore) PlayerStaticDataHandler::SetGPGSAutoEntry(*c.storedBefore);
        // The file is compared byte by byte, so a rewrite with other contents is noticed even if
        // it still reads as true.
        const std::vector<std::uint8_t> before = c.storedBefore
                                                     ? Bytes(PlayerStaticDataHandler::GPGSAutoEntryPath())
                                                     : std::vector<std::uint8_t>{};
        // The recorder is static and keeps the messages of the previous case.
        Messages().clear();
        provider->refuse = true;
        GooglePlayServicesHandler* h = Start();
        h->ForceLogIn();
        // With the flag stored as true, the start makes a refused attempt of its own before the
        // button does. A single message means that only the button's failure is told to the
        // player.
        EXPECT_EQ(Messages(), std::vector<ServiceMessage>{ServiceMessage::InternetConnectionWarning});
        EXPECT_TRUE(provider->reports.empty());
        EXPECT_EQ(std::filesystem::exists(PlayerStaticDataHandler::GPGSAutoEntryPath()),
                  c.storedBefore.has_value());
        if (c.storedBefore) {
            EXPECT_EQ(Bytes(PlayerStaticDataHandler::GPGSAutoEntryPath()), before);
        }
    }
}

TEST_F(PlayServicesHandlerTest, ARecordBeatenWhileSignedOutGoesUpAtTheNextSignIn) {
    GooglePlayServicesHandler* h = Start();
    // Brings back the stored 12 enemies that SetUp cleared in memory. Otherwise the 3 of this
    // session would pass for a record and a second submission would appear below.
    PlayerStaticRunTimeData::LoadData();
    PlayerSessionData session(5000, 3, 200);
    ASSERT_TRUE(PlayerStaticDataHandler::SaveData(*player, session));
    // Only 5000 against the stored 3400 is a record. The false marks a submission that was noted
    // while signed out and did not go to the provider.
    const std::vector<Submission> offline{{5000, "board-distance", false}};
    EXPECT_EQ(GooglePlayServicesHandler::submissions(), offline);
    EXPECT_TRUE(provider->reports.empty()) << "not sent, not kept for later";

    h->ForceLogIn();
    // All five records go up from the saved data, not just the beaten one; that is how the offline
    // record reaches its board without a queue.
    ASSERT_EQ(provider->reports.size(), 5u);
    EXPECT_EQ(provider->reports[1], (Submission{5000, "board-distance", true}));
}

TEST_F(PlayServicesHandlerTest, AFailedReportOnlyLogsUpdateScoreFail) {
    provider->failReports = true;
    // The sign-in itself succeeds here; only the five reports that follow it fail.
    Start()->ForceLogIn();
    EXPECT_EQ(LinesWith("Update Score Fail").size(), 5u);
    EXPECT_TRUE(LinesWith("Scores saved").empty());
    EXPECT_EQ(provider->reports.size(), 5u) << "no retry";
}

TEST_F(PlayServicesHandlerTest, LeaderboardOpensWhenSignedInAndAsksToSignInOtherwise) {
    GooglePlayServicesHandler* h = Start();
    // Not signed in yet, so the handler asks for a sign-in and never calls the provider's
    // leaderboard window.
    h->ShowLeaderboard("board-1min");
    EXPECT_EQ(Messages(), std::vector<ServiceMessage>{ServiceMessage::LogInRequestWarning});
    EXPECT_TRUE(provider->shown.empty());

    h->ForceLogIn();
    h->ShowLeaderboard("board-1min");
    EXPECT_EQ(provider->shown, std::vector<std::string>{"board-1min"});
    EXPECT_EQ(LinesWith("Leaderboard with ID board-1min was showed").size(), 1u);

    h->LogOut();
    EXPECT_FALSE(provider->isAuthenticated());
    // With the flag kept, the next start would sign in by itself again.
    EXPECT_TRUE(PlayerStaticDataHandler::GPGSAutoEntryStat()->enabled) << "signing out keeps the flag";
}

// The desktop provider end to end: sign-in, the five boards in the real database, the window.
TEST_F(PlayServicesHandlerTest, DesktopProviderKeepsTheRecordsAndShowsTheBoardWithTheOwnRowMarked) {
    const std::string db = PathOf("leaderboards.db");
    {
        // The rivals are written through a separate store, which is closed at the end of this
        // block before the desktop provider works on the same file.
        LeaderboardStore other(db);
        ASSERT_TRUE(other.Submit("board-distance", "rival", 9000, 1700000000));
        ASSERT_TRUE(other.Submit("board-distance", "slowpoke", 100, 1700000000));
    }
    auto desktop = std::make_unique<DesktopGameServices>(db, "tester", false);
    // Taken before the move, to read the provider's own store after the handler owns it.
    DesktopGameServices* local = desktop.get();
    GooglePlayServicesHandler::SetServices(std::move(desktop));
    GooglePlayServicesHandler* h = Start();
    h->ForceLogIn();
    for (const Submission& s : AllRecords()) {
        const std::vector<LeaderboardStore::Entry> top = local->store().Top(s.leaderboardID);
        auto own = std::find_if(top.begin(), top.end(), [](const auto& e) { return e.player == "tester"; });
        // Stops the test when the player has no row, since the next line reads through the
        // iterator.
        ASSERT_NE(own, top.end()) << s.leaderboardID;
        EXPECT_EQ(own->score, s.value) << s.leaderboardID;
    }
    EXPECT_EQ(GooglePlayServicesHandler::acceptedByBoard().at("board-5min"), 1);

    h->ShowLeaderboard("board-distance");
    LeaderboardWindow* window = LeaderboardWindow::current();
    ASSERT_TRUE(window);
    // Rows count from 0, so 1 is the second place.
    EXPECT_EQ(window->markedRow(), 1) << "rival 9000, tester 3400, slowpoke 100";
    // Three players fill rows 0 to 2, and the row after them has to be hidden.
    EXPECT_TRUE(window->rows[2]->activeSelf());
    EXPECT_FALSE(window->rows[3]->activeSelf());
}

// A fresh desktop install has no settings file: its boards go by the provider's descriptive names,
// a setting still names a board, and a provider with no names of its own (a phone's) leaves an
// unset board without an ID.
TEST_F(PlayServicesHandlerTest, UnsetBoardIdsTakeTheDesktopProvidersNamesAndSettingsStillWin) {
    using Boards = GoogleDataHolder::PlayServicesData::LeaderBoards;
    // Each board has two functions that give its ID, and both must agree with each other in every
    // case below.
    struct Board {
        const char* setting;
        std::string (*id)();
        std::string (*gpgsId)();
        const char* desktopName;
    };
    const Board boards[] = {
        {"leaderboards.MaxTraveledDistanceInOneSession_ID", &Boards::MaxTraveledDistanceInOneSession_ID,
         &GPGSIds::leaderboard_max_traveled_distance_per_session, "max_traveled_distance_per_session"},
        {"leaderboards.MaxDefeatedEnemiesInOneSession_ID", &Boards::MaxDefeatedEnemiesInOneSession_ID,
         &GPGSIds::leaderboard_max_defeated_enemies_per_session, "max_defeated_enemies_per_session"},
        {"leaderboards.MaxTraveledDistanceIn_1_Minute_ID", &Boards::MaxTraveledDistanceIn_1_Minute_ID,
         &GPGSIds::leaderboard_max_traveled_distance_in_1_minute, "max_traveled_distance_in_1_minute"},
        {"leaderboards.MaxTraveledDistanceIn_3_Minute_ID", &Boards::MaxTraveledDistanceIn_3_Minute_ID,
         &GPGSIds::leaderboard_max_traveled_distance_in_3_minutes, "max_traveled_distance_in_3_minutes"},
        {"leaderboards.MaxTraveledDistanceIn_5_Minute_ID", &Boards::MaxTraveledDistanceIn_5_Minute_ID,
         &GPGSIds::leaderboard_max_traveled_distance_in_5_minutes, "max_traveled_distance_in_5_minutes"},
    };
    struct Case {
        const char* name;
        bool desktop;
        const char* setting;
        const char* expected; // null: the desktop name
    };
    // An empty setting counts as unset. The two unset cases differ in expected: null asks for the
    // board's desktop name, while an empty string asks for no ID at all.
    for (const Case& c :
         {Case{"desktop, unset", true, "", nullptr}, Case{"desktop, set", true, "console-id", "console-id"},
          Case{"phone-like provider, unset", false, "", ""},
          Case{"phone-like provider, set", false, "console-id", "console-id"}}) {
        SCOPED_TRACE(c.name);
        // The provider is replaced before the IDs are read, because the name for an unset board
        // depends on which provider is in place.
        if (c.desktop)
            GooglePlayServicesHandler::SetServices(
                std::make_unique<DesktopGameServices>(PathOf("l.db"), "t", false));
        else
            GooglePlayServicesHandler::SetServices(std::make_unique<CountingServices>());
        for (const Board& b : boards) {
            SCOPED_TRACE(b.setting);
            Settings::Set(b.setting, c.setting);
            const std::string expected = c.expected ? c.expected : b.desktopName;
            EXPECT_EQ(b.id(), expected);
            EXPECT_EQ(b.gpgsId(), expected);
        }
    }

    // End to end with no board settings: the sign-in's five records and a record saved later land
    // in the database under the descriptive names.
    auto desktop = std::make_unique<DesktopGameServices>(PathOf("leaderboards.db"), "tester", false);
    DesktopGameServices* local = desktop.get();
    GooglePlayServicesHandler::SetServices(std::move(desktop));
    // The last case left console-id in all five settings, so they are emptied before the run from
    // end to end.
    for (const Board& b : boards)
        Settings::Set(b.setting, "");
    Start()->ForceLogIn();
    PlayerStaticRunTimeData::LoadData();
    // Of the session's values only 5000 beats a stored record; the enemies board stays at 12
    // because the session has 3.
    ASSERT_TRUE(PlayerStaticDataHandler::SaveData(*player, PlayerSessionData(5000, 3, 200)));
    const std::pair<const char*, std::int32_t> best[] = {{"max_traveled_distance_per_session", 5000},
                                                         {"max_defeated_enemies_per_session", 12},
                                                         {"max_traveled_distance_in_1_minute", 600},
                                                         {"max_traveled_distance_in_3_minutes", 1500},
                                                         {"max_traveled_distance_in_5_minutes", 2300}};
    for (const auto& [board, score] : best) {
        SCOPED_TRACE(board);
        const std::vector<LeaderboardStore::Entry> top = local->store().Top(board);
        // The distance board received 3400 at the sign-in and 5000 from the later save, yet it
        // shows one row, as the store lists only a player's best.
        ASSERT_EQ(top.size(), 1u);
        EXPECT_EQ(top[0].score, score);
    }
    EXPECT_TRUE(LinesWith("a board has no ID").empty());
}

TEST_F(PlayServicesHandlerTest, DesktopSignInFailsWhenTheSettingSaysSo) {
    GooglePlayServicesHandler::SetServices(
        std::make_unique<DesktopGameServices>(PathOf("l.db"), "tester", true));
    // The true passed to the provider above makes its sign-in fail, so the handler must show the
    // connection message and store no flag, just as with a refusing provider.
    Start()->ForceLogIn();
    EXPECT_EQ(Messages(), std::vector<ServiceMessage>{ServiceMessage::InternetConnectionWarning});
    EXPECT_FALSE(std::filesystem::exists(PlayerStaticDataHandler::GPGSAutoEntryPath()));
}

} // namespace
} // namespace ih::test
