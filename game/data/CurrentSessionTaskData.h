#pragma once
#include "game/data/Data.h"
#include "game/framework/GameEnums.h"

#include <cstdint>
#include <vector>

namespace ih {

/// One set of session tasks. The chase draws a set from the task data returner; the chosen asset
/// itself carries the session's progress (isDone, totalReward), reset whenever it is chosen.
class CurrentSessionTaskData final : public Data {
    IH_ASSET(CurrentSessionTaskData)
public:
    struct Task {
        GameEnums::TaskType taskType = GameEnums::TaskType::DestroyEnemies;
        /// The goal: enemies, metres or seconds.
        int32_t taskAmount = 0;
        /// Coins paid when the task is done.
        int32_t reward = 0;
        /// Run time only (not authored).
        bool isDone = false;

        void VisitFields(FieldVisitor& v);
    };

    /// What a session's tasks are judged by. The session's own record (PlayerSessionData) lives in
    /// game/session, which builds on this module, so the figures come in through this small copy.
    struct SessionFigures {
        /// Enemies defeated, >= 0.
        int32_t defeatedEnemies = 0;
        /// Metres along the road; negative when driven backwards.
        int32_t traveledDistance = 0;
        /// Whole seconds, >= 0.
        int32_t traveledTime = 0;
    };

    std::vector<Task> tasks;
    /// Coins earned by the tasks done this session; run time only.
    int32_t totalReward = 0;

    void VisitFields(FieldVisitor& v) override;

    /// Starts the set afresh for a new session: no task done, nothing earned.
    void IsDoneToFalse();
    /// Marks every task the session has met and adds its reward to totalReward. Tasks already done
    /// are skipped, so checking the same session again pays nothing more.
    void CheckSession(const SessionFigures& session);
    /// The same for any session record with defeatedEnemies, traveledDistance and traveledTime
    /// (PlayerSessionData), so callers pass their record as it is.
    template <class Session> void CheckSession(const Session& session) {
        CheckSession(SessionFigures{session.defeatedEnemies, session.traveledDistance, session.traveledTime});
    }
    /// Whether one task's goal is reached by these figures (task types without a goal never are).
    static bool IsMet(const Task& task, const SessionFigures& session);
    /// Authoring: fills every task's reward from its amount (5 coins a second, 1 coin per 2 metres,
    /// 100 coins an enemy); other task types keep theirs. Play never calls this.
    void SetUpRewards();
};

} // namespace ih
