#include "game/services/GooglePlayServicesHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/TypeRegistry.h"
#include "game/services/LocalGameServices.h"

namespace ih {

IH_REGISTER_COMPONENT(GooglePlayServicesHandler);

namespace {

std::unique_ptr<IGameServices>& Provider() {
    static std::unique_ptr<IGameServices> provider = std::make_unique<LocalGameServices>();
    return provider;
}

std::vector<GooglePlayServicesHandler::Submission>& SubmissionList() {
    static std::vector<GooglePlayServicesHandler::Submission> list;
    return list;
}

} // namespace

void GooglePlayServicesHandler::Start() {
    services().SetDebugLogEnabled(true);
    services().Activate();
}

void GooglePlayServicesHandler::SaveProgressToLeaderboard(std::int32_t value,
                                                          const std::string& leaderboardID) {
    IGameServices& provider = services();
    const bool signedIn = provider.isAuthenticated();
    SubmissionList().push_back({value, leaderboardID, signedIn});
    if (!signedIn) return;
    provider.ReportScore(value, leaderboardID, [](bool success) {
        if (success)
            Debug::Log("Scores saved");
        else
            Debug::Log("Update Score Fail");
    });
}

void GooglePlayServicesHandler::LogOut() {
    services().SignOut();
}

IGameServices& GooglePlayServicesHandler::services() {
    return *Provider();
}

void GooglePlayServicesHandler::SetServices(std::unique_ptr<IGameServices> services) {
    Provider() = services ? std::move(services) : std::make_unique<LocalGameServices>();
}

const std::vector<GooglePlayServicesHandler::Submission>& GooglePlayServicesHandler::submissions() {
    return SubmissionList();
}

void GooglePlayServicesHandler::ClearSubmissions() {
    SubmissionList().clear();
}

} // namespace ih
