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

    std::vector<Task> tasks;
    /// Coins earned by the tasks done this session; run time only.
    int32_t totalReward = 0;

    void VisitFields(FieldVisitor& v) override;
};

} // namespace ih
