/*
 * Fills the statistics rows from the player's saved data and wires the leaderboard buttons.
 * RefreshStatistics reloads the static PlayerStaticRunTimeData, writes each row through ShowRow,
 * which finds its label with ValueLabel, and then hands the best-result rows to BindLeaderboard.
 * It can run on every visit to the screen, since texts are overwritten and button actions
 * replaced.
 */
#include "game/menu/PlayerStatisticsViewer.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuHandler.h"
#include "game/menu/MenuServiceHooks.h"
#include "game/menu/WarningStrings.h"
#include "game/menu/WarningWindow.h"
#include "game/services/GoogleDataHolder.h"
#include "game/session/PlayerStaticRunTimeData.h"

#include <fmt/format.h>

namespace ih {

IH_REGISTER_COMPONENT(PlayerStatisticsViewer);

void PlayerStatisticsViewer::VisitFields(FieldVisitor& v) {
    v.Field("totalTraveledDistance", totalTraveledDistance);
    v.Field("maxTraveledDistancePerSession", maxTraveledDistancePerSession);
    v.Field("totalDefeatedEnemies", totalDefeatedEnemies);
    v.Field("maxDefeatedEnemiesPerSession", maxDefeatedEnemiesPerSession);
    v.Field("totalTraveledTime", totalTraveledTime);
    v.Field("maxTraveledTimePerSession", maxTraveledTimePerSession);
    v.Field("maxTraveledDistance_1Minute", maxTraveledDistance_1Minute);
    v.Field("maxTraveledDistance_3Minutes", maxTraveledDistance_3Minutes);
    v.Field("maxTraveledDistance_5Minutes", maxTraveledDistance_5Minutes);
}

Text* PlayerStatisticsViewer::ValueLabel(const Handle<Text>& row) {
    Text* caption = row.Get();
    Transform* t = caption ? caption->transform() : nullptr;
    // Child index 1 exists only with two or more children; a row with fewer gives null, and
    // ShowRow then leaves it as it is.
    return t && t->childCount() > 1 ? t->GetChild(1)->gameObject()->GetComponent<Text>() : nullptr;
}

// The unit is a whole format string, not a suffix: 1250 with "{0} m" becomes "1250 m", and with
// "{0}" just "1250". As it arrives as a parameter, fmt::runtime is needed, and a malformed format
// shows up only when the row is written.
void PlayerStatisticsViewer::ShowRow(const Handle<Text>& row, std::int32_t value, const char* unit) {
    if (Text* v = ValueLabel(row)) v->SetText(fmt::format(fmt::runtime(unit), value));
}

void PlayerStatisticsViewer::BindLeaderboard(const Handle<Text>& row, std::string leaderboardID) {
    Text* caption = row.Get();
    Button* b = caption ? caption->gameObject()->GetComponentInChildren<Button>(true) : nullptr;
    // The lambda owns its copy of the id, because it runs long after this call has returned. The
    // hook is tested at the press and not at binding, so a service that fills the slot later is
    // still reached. Bind replaces the previous action, so repeated refreshes do not stack up
    // several leaderboard calls on one press.
    MenuHandler::Bind(b, {[id = std::move(leaderboardID)] {
                          if (MenuServiceHooks::ShowLeaderboard)
                              MenuServiceHooks::ShowLeaderboard(id);
                          else // no game services yet: the player is not signed in
                              WarningWindow::Instance()->ShowWarning(WarningStrings::LogInRequestWarning());
                      }});
}

void PlayerStatisticsViewer::RefreshStatistics() {
    using D = PlayerStaticRunTimeData;
    using Boards = GoogleDataHolder::PlayServicesData::LeaderBoards;
    // Has to come first: the rows below copy the static fields as they stand at that moment.
    D::LoadData();
    ShowRow(totalTraveledDistance, D::totalTraveledDistance, "{0} m");
    ShowRow(maxTraveledDistancePerSession, D::maxTraveledDistancePerSession, "{0} m");
    ShowRow(totalDefeatedEnemies, D::totalDefeatedEnemies, "{0}");
    ShowRow(maxDefeatedEnemiesPerSession, D::maxDefeatedEnemiesPerSession, "{0}");
    ShowRow(totalTraveledTime, D::totalTraveledTime, "{0} sec");
    ShowRow(maxTraveledTimePerSession, D::maxTraveledTimePerSession, "{0} sec");
    ShowRow(maxTraveledDistance_1Minute, D::maxTraveledDistance_1Minute, "{0} m");
    ShowRow(maxTraveledDistance_3Minutes, D::maxTraveledDistance_3Minutes, "{0} m");
    ShowRow(maxTraveledDistance_5Minutes, D::maxTraveledDistance_5Minutes, "{0} m");
    // Only the per-session and timed bests have a board; the totals and the longest time get no
    // binding.
    BindLeaderboard(maxTraveledDistancePerSession, Boards::MaxTraveledDistanceInOneSession_ID());
    BindLeaderboard(maxDefeatedEnemiesPerSession, Boards::MaxDefeatedEnemiesInOneSession_ID());
    BindLeaderboard(maxTraveledDistance_1Minute, Boards::MaxTraveledDistanceIn_1_Minute_ID());
    BindLeaderboard(maxTraveledDistance_3Minutes, Boards::MaxTraveledDistanceIn_3_Minute_ID());
    BindLeaderboard(maxTraveledDistance_5Minutes, Boards::MaxTraveledDistanceIn_5_Minute_ID());
}

} // namespace ih
