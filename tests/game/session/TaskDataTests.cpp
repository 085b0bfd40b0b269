// The task set's own rules: when a task is met, paying once, resetting, and the authored rewards.
#include "game/data/CurrentSessionTaskData.h"
#include "game/session/PlayerSessionData.h"

#include <gtest/gtest.h>

#include <vector>

namespace ih::test {
namespace {

using TT = GameEnums::TaskType;
using Task = CurrentSessionTaskData::Task;
using Figures = CurrentSessionTaskData::SessionFigures;

// isDone is left at the default of Task, and the goal cases omit the reward because IsMet only has
// to judge the goal.
Task MakeTask(TT type, int amount, int reward = 0) {
    Task t;
    t.taskType = type;
    t.taskAmount = amount;
    t.reward = reward;
    return t;
}

struct MetCase {
    const char* what;
    Task task;
    // The braces run enemies, distance, time: {0, 3000, 0} is 3000 metres. The PlayerSessionData
    // constructor used further down takes distance first, so the two orders must not be swapped.
    Figures session;
    bool met;
};

class TaskMetTest : public ::testing::TestWithParam<MetCase> {};

TEST_P(TaskMetTest, ComparesTheGoalWithItsOwnFigure) {
    const MetCase& c = GetParam();
    EXPECT_EQ(CurrentSessionTaskData::IsMet(c.task, c.session), c.met) << c.what;
}

// The failing cases give the other two figures large values, so a comparison with the wrong one
// would pass the goal and show up. The backwards case has -400 against 100, which an absolute
// value would wrongly accept. TT(7) asks for 0, an amount all its figures exceed, so only the
// unrecognised type can make it false.
INSTANTIATE_TEST_SUITE_P(
    Goals, TaskMetTest,
    ::testing::Values(MetCase{"3000 m exactly", MakeTask(TT::TravelDistance, 3000), {0, 3000, 0}, true},
                      MetCase{"one metre short", MakeTask(TT::TravelDistance, 3000), {0, 2999, 0}, false},
                      MetCase{"distance ignores enemies and time",
                              MakeTask(TT::TravelDistance, 3000),
                              {5000, 10, 5000},
                              false},
                      MetCase{"driven backwards", MakeTask(TT::TravelDistance, 100), {0, -400, 0}, false},
                      MetCase{"enemies at the goal", MakeTask(TT::DestroyEnemies, 3), {3, 0, 0}, true},
                      MetCase{"enemies short", MakeTask(TT::DestroyEnemies, 3), {2, 9999, 9999}, false},
                      MetCase{"time at the goal", MakeTask(TT::TravelTime, 90), {0, 0, 90}, true},
                      MetCase{"time short", MakeTask(TT::TravelTime, 90), {9999, 9999, 89}, false},
                      MetCase{"unknown task type", MakeTask(TT(7), 0), {9999, 9999, 9999}, false}));

class TaskSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The three rewards differ, so a total tells which tasks were paid, for example 1800 = 300
        // + 1500.
        set.tasks = {MakeTask(TT::DestroyEnemies, 3, 300), MakeTask(TT::TravelDistance, 3000, 1500),
                     MakeTask(TT::TravelTime, 90, 450)};
    }
    std::vector<bool> Done() const {
        std::vector<bool> d;
        for (const Task& t : set.tasks)
            d.push_back(t.isDone);
        return d;
    }
    CurrentSessionTaskData set;
};

TEST_F(TaskSetTest, PaysEachMetTaskOnceAcrossChecks) {
    set.CheckSession(Figures{3, 3000, 10});
    EXPECT_EQ(Done(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(set.totalReward, 1800);

    set.CheckSession(Figures{3, 3000, 10});
    EXPECT_EQ(set.totalReward, 1800) << "a second check of the same session paid again";

    // These figures meet neither of the first two goals any more, so their ticks must come from
    // the earlier check. Only the time task is new: 1800 + 450 = 2250.
    set.CheckSession(Figures{0, 0, 95});
    EXPECT_EQ(Done(), (std::vector<bool>{true, true, true})) << "a done task must stay done";
    EXPECT_EQ(set.totalReward, 2250);
}

TEST_F(TaskSetTest, TakesTheFiguresOfASessionRecordByName) {
    // Each figure meets exactly one task, so a mixed-up field shows as the wrong ticks.
    PlayerSessionData session(/*distance*/ 3000, /*enemies*/ 2, /*time*/ 90);
    // Two enemies fall short of three, so the pay is 1500 + 450 = 1950. With distance and enemies
    // swapped, the ticks would read true, false, true.
    set.CheckSession(session);
    EXPECT_EQ(Done(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(set.totalReward, 1950);
}

TEST_F(TaskSetTest, ChoosingTheSetAgainStartsFromNothing) {
    set.CheckSession(Figures{9, 9000, 900});
    set.IsDoneToFalse();
    EXPECT_EQ(Done(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(set.totalReward, 0);
    // The enemy task was already paid before the reset, so 300 here proves that both its tick and
    // the old total were cleared.
    set.CheckSession(Figures{3, 0, 0});
    EXPECT_EQ(set.totalReward, 300);
}

TEST(TaskRewardsTest, FollowTheAmountByTaskType) {
    CurrentSessionTaskData set;
    // The placeholder reward 1 equals no expected result, so a reward that was never worked out is
    // noticed. The rules give 90 × 5 = 450, 2001 / 2 = 1000 and 8 × 100 = 800. The last amount
    // would give 3,000,000,000, above the 32-bit maximum, and is held at 2147483647.
    set.tasks = {MakeTask(TT::TravelTime, 90, 1), MakeTask(TT::TravelDistance, 2001, 1),
                 MakeTask(TT::DestroyEnemies, 8, 1), MakeTask(TT(7), 50, 123),
                 MakeTask(TT::DestroyEnemies, 30000000, 1)};
    set.SetUpRewards();
    EXPECT_EQ(set.tasks[0].reward, 450);
    EXPECT_EQ(set.tasks[1].reward, 1000) << "metres / 2 truncates";
    EXPECT_EQ(set.tasks[2].reward, 800);
    EXPECT_EQ(set.tasks[3].reward, 123) << "a type without a rule keeps its reward";
    EXPECT_EQ(set.tasks[4].reward, 2147483647) << "a huge amount must not wrap into a negative reward";
}

} // namespace
} // namespace ih::test
