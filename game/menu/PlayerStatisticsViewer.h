#pragma once
#include "engine/core/Object.h"
#include "game/framework/Singleton.h"

#include <cstdint>
#include <string>

namespace ih {

class Text;

/// The statistics panel of the menu: nine rows, each a caption label whose second child carries
/// the value label; the five rows of a best result also carry a button that shows its leaderboard.
class PlayerStatisticsViewer final : public Singleton<PlayerStatisticsViewer> {
    IH_COMPONENT(PlayerStatisticsViewer)
public:
    Handle<Text> totalTraveledDistance;
    Handle<Text> maxTraveledDistancePerSession;
    Handle<Text> totalDefeatedEnemies;
    Handle<Text> maxDefeatedEnemiesPerSession;
    Handle<Text> totalTraveledTime;
    Handle<Text> maxTraveledTimePerSession;
    Handle<Text> maxTraveledDistance_1Minute;
    Handle<Text> maxTraveledDistance_3Minutes;
    Handle<Text> maxTraveledDistance_5Minutes;

    /// Reads the save back in, writes every value ("{0} m", "{0}", "{0} sec") and binds each
    /// leaderboard button to its board.
    void RefreshStatistics();

    /// The value label of a row (the text on its second child), or null.
    static Text* ValueLabel(const Handle<Text>& row);

    void VisitFields(FieldVisitor& v) override;

private:
    static void ShowRow(const Handle<Text>& row, std::int32_t value, const char* unit);
    static void BindLeaderboard(const Handle<Text>& row, std::string leaderboardID);
};

} // namespace ih
