/*
 * Judges a session's tasks and keeps the coins they earn inside the asset itself. A new session
 * starts with IsDoneToFalse; after that CheckSession may run repeatedly, asking IsMet about each
 * open task and paying it once. SetUpRewards stands apart from that path.
 */
#include "game/data/CurrentSessionTaskData.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

#include <limits>

namespace ih {

IH_REGISTER_ASSET(CurrentSessionTaskData);

namespace {

// Rewards are coins in a 32-bit purse; an absurd authored amount must not wrap into a negative
// reward.
int32_t Saturate(int64_t v) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // For example, 30,000,000 enemies at 100 coins give 3,000,000,000, which is held at
    // 2,147,483,647.
    return int32_t(v < lo ? lo : v > hi ? hi : v);
}

} // namespace

void CurrentSessionTaskData::Task::VisitFields(FieldVisitor& v) {
    v.Field("taskType", taskType);
    v.Field("taskAmount", taskAmount);
    v.Field("reward", reward);
}

void CurrentSessionTaskData::VisitFields(FieldVisitor& v) {
    v.Field("tasks", tasks);
}

void CurrentSessionTaskData::IsDoneToFalse() {
    // Both go together: a leftover isDone would keep CheckSession from paying that task in the new
    // session.
    totalReward = 0;
    for (Task& t : tasks)
        t.isDone = false;
}

bool CurrentSessionTaskData::IsMet(const Task& task, const SessionFigures& s) {
    switch (task.taskType) {
    case GameEnums::TaskType::DestroyEnemies:
        return s.defeatedEnemies >= task.taskAmount;
    case GameEnums::TaskType::TravelDistance:
        return s.traveledDistance >= task.taskAmount;
    case GameEnums::TaskType::TravelTime:
        return s.traveledTime >= task.taskAmount;
    }
    return false;
}

void CurrentSessionTaskData::CheckSession(const SessionFigures& session) {
    for (Task& t : tasks) {
        if (t.isDone || !IsMet(t, session)) continue;
        t.isDone = true;
        // The sum is widened to 64 bits first, so it cannot overflow before Saturate limits it.
        totalReward = Saturate(int64_t(totalReward) + t.reward);
    }
}

void CurrentSessionTaskData::SetUpRewards() {
    for (Task& t : tasks) {
        switch (t.taskType) {
        case GameEnums::TaskType::TravelTime:
            t.reward = Saturate(int64_t(t.taskAmount) * 5);
            break;
        case GameEnums::TaskType::TravelDistance:
            // Halving cannot leave the 32-bit range, so no Saturate; an odd amount rounds toward
            // zero, 7 metres giving 3 coins.
            t.reward = t.taskAmount / 2;
            break;
        case GameEnums::TaskType::DestroyEnemies:
            t.reward = Saturate(int64_t(t.taskAmount) * 100);
            break;
        }
    }
}

} // namespace ih
