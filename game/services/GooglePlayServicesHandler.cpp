/*
 * Signs the player in to the game services and sends record scores to their leaderboards. The
 * provider, the submission log and the counts are process-wide statics, so they outlive any one
 * handler object. Static initialisers hook this code into record saving and into the board ID
 * lookup. Start activates the provider and may sign in; a successful sign-in sends the stored
 * records through SaveProgressToLeaderboard, the same path a newly saved record takes.
 */
#include "game/services/GooglePlayServicesHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/RunReport.h"
#include "engine/core/TypeRegistry.h"
#include "game/services/DesktopGameServices.h"
#include "game/services/GoogleDataHolder.h"
#include "game/services/ServicesMessages.h"
#include "game/session/PlayerStaticDataHandler.h"
#include "game/session/PlayerStaticRunTimeData.h"

namespace ih {

IH_REGISTER_COMPONENT(GooglePlayServicesHandler);

namespace {

using Boards = GoogleDataHolder::PlayServicesData::LeaderBoards;

// Built on first use; if SetServices comes first, the desktop provider is created and then
// replaced at once.
std::unique_ptr<IGameServices>& Provider() {
    static std::unique_ptr<IGameServices> provider = std::make_unique<DesktopGameServices>();
    return provider;
}

std::vector<GooglePlayServicesHandler::Submission>& SubmissionList() {
    static std::vector<GooglePlayServicesHandler::Submission> list;
    return list;
}

std::map<std::string, int>& Accepted() {
    static std::map<std::string, int> accepted;
    return accepted;
}

int g_signIns = 0;

// New records found while saving go to their board through the handler.
void SubmitNewRecord(std::int32_t value, const std::string& leaderboardID) {
    GooglePlayServicesHandler::Instance()->SaveProgressToLeaderboard(value, leaderboardID);
}
// The comma expression registers the sink during static initialisation; the bool is there just to
// give that call a place to run.
const bool g_recordSink = (PlayerStaticDataHandler::SetNewRecordSink(&SubmitNewRecord), true);

// A board without a configured ID takes the current provider's own name for it, if it has one.
std::string ProviderBoardID(std::string_view constant) {
    return GooglePlayServicesHandler::services().DefaultLeaderboardID(constant);
}
// The hook asks services() at each lookup, so a provider set later answers for the boards without
// registering again.
const bool g_boardIds = (Boards::SetDefaultSource(&ProviderBoardID), true);

} // namespace

void GooglePlayServicesHandler::Awake() {
    // Every scene may carry one; the first keeps itself for the whole run and later ones go.
    if (Instance() != this) {
        // Start reads this flag, so a duplicate neither activates the provider nor signs in a
        // second time.
        m_duplicate = true;
        GameObject::Destroy(this);
        return;
    }
    GameObject::DontDestroyOnLoad(gameObject());
    RunReport::SetSection("services", [] {
        return nlohmann::json{{"signed_in", services().isAuthenticated()},
                              {"sign_ins", g_signIns},
                              {"submissions", Accepted()}};
    });
}

void GooglePlayServicesHandler::Start() {
    if (m_duplicate) return;
    services().SetDebugLogEnabled(true);
    services().Activate();
    OnStartLogIn();
}

void GooglePlayServicesHandler::OnStartLogIn() {
    const std::optional<GPGSAutoEntry> flag = PlayerStaticDataHandler::GPGSAutoEntryStat();
    // A missing flag counts as off.
    if (!flag || !flag->enabled) return;
    services().Authenticate([](bool success) {
        // A failed automatic sign-in stays silent, unlike in ForceLogIn, where the player pressed
        // a button and gets a message.
        if (!success) return;
        g_signIns++;
        SubmitRecords();
    });
}

void GooglePlayServicesHandler::ForceLogIn() {
    services().Authenticate([](bool success) {
        if (!success) {
            ServicesMessages::Show(ServiceMessage::InternetConnectionWarning);
            return;
        }
        g_signIns++;
        SubmitRecords();
        // Set after success, so a failed first try doesn't switch on the sign-in at start.
        PlayerStaticDataHandler::SetGPGSAutoEntry(true);
        ServicesMessages::Show(ServiceMessage::GooglePSLogInSuccessfully);
    });
}

void GooglePlayServicesHandler::SubmitRecords() {
    using R = PlayerStaticRunTimeData;
    // The values below are static fields, so the load has to come before the first of them is
    // read.
    R::LoadData();
    GooglePlayServicesHandler* handler = Instance();
    handler->SaveProgressToLeaderboard(R::maxDefeatedEnemiesPerSession,
                                       Boards::MaxDefeatedEnemiesInOneSession_ID());
    handler->SaveProgressToLeaderboard(R::maxTraveledDistancePerSession,
                                       Boards::MaxTraveledDistanceInOneSession_ID());
    handler->SaveProgressToLeaderboard(R::maxTraveledDistance_1Minute,
                                       Boards::MaxTraveledDistanceIn_1_Minute_ID());
    handler->SaveProgressToLeaderboard(R::maxTraveledDistance_3Minutes,
                                       Boards::MaxTraveledDistanceIn_3_Minute_ID());
    handler->SaveProgressToLeaderboard(R::maxTraveledDistance_5Minutes,
                                       Boards::MaxTraveledDistanceIn_5_Minute_ID());
}

void GooglePlayServicesHandler::SaveProgressToLeaderboard(std::int32_t value,
                                                          const std::string& leaderboardID) {
    IGameServices& provider = services();
    const bool signedIn = provider.isAuthenticated();
    // Logged before the sign-in check, so refused calls are listed too: a value of 120 while
    // signed out is kept as {120, ID, false} and goes no further. True means handed to the
    // provider, not accepted; acceptance is counted in the callback below.
    SubmissionList().push_back({value, leaderboardID, signedIn});
    if (!signedIn) return;
    // The ID is captured by copy, so the callback stays valid even if it runs after the caller's
    // string is gone.
    provider.ReportScore(value, leaderboardID, [leaderboardID](bool success) {
        if (success) {
            Accepted()[leaderboardID]++;
            Debug::Log("Scores saved");
        } else {
            Debug::Log("Update Score Fail");
        }
    });
}

void GooglePlayServicesHandler::ShowLeaderboard(const std::string& leaderBoardID) {
    if (!services().isAuthenticated()) {
        ServicesMessages::Show(ServiceMessage::LogInRequestWarning);
        return;
    }
    Debug::Log("Leaderboard with ID " + leaderBoardID + " was showed");
    services().ShowLeaderboardUI(leaderBoardID);
}

void GooglePlayServicesHandler::LogOut() {
    services().SignOut();
}

IGameServices& GooglePlayServicesHandler::services() {
    return *Provider();
}

// Assigning destroys the previous provider, so a reference taken earlier from services() must not
// be used after this call.
void GooglePlayServicesHandler::SetServices(std::unique_ptr<IGameServices> services) {
    Provider() = services ? std::move(services) : std::make_unique<DesktopGameServices>();
}

const std::vector<GooglePlayServicesHandler::Submission>& GooglePlayServicesHandler::submissions() {
    return SubmissionList();
}

void GooglePlayServicesHandler::ClearSubmissions() {
    SubmissionList().clear();
    Accepted().clear();
    g_signIns = 0;
}

const std::map<std::string, int>& GooglePlayServicesHandler::acceptedByBoard() {
    return Accepted();
}

int GooglePlayServicesHandler::signIns() {
    return g_signIns;
}

} // namespace ih
