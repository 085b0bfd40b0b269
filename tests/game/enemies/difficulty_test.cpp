/*
 * Draws enemy difficulty values many times and compares the results with fixed tables: condition
 * ranges, fire point types and gun data types by player level and session complexity. The
 * condition draw reads its inputs from static state, PlayerTruck::data and
 * SessionEvents::complexity, so both have to be written before the draw or the launch. The fire
 * point and gun list functions take plain numbers, which lets their tables be walked without
 * touching that state.
 */
#include "EnemyWorld.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <set>
#include <vector>

namespace ih::test {
namespace {

using Enemies = EnemyWorld;

void SetPlayer(GameEnums::FirePointType level, GameEnums::SessionComplexity complexity) {
    PlayerTruck::data->firePointType = level;
    SessionEvents::complexity = complexity;
}

TEST_F(Enemies, ConditionRangesFollowTheTableOfThePlayersLevel) {
    struct Case {
        int level, complexity, min, max;
    };
    const Case cases[] = {
        {0, 0, 1000, 2500},   {0, 2, 2000, 3500},    {1, 0, 5000, 12500},    {1, 1, 6500, 15000},
        {3, 2, 40000, 65000}, {7, 1, 85000, 135000}, {7, 2, 120000, 170000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 10 + c.complexity);
        SetPlayer(GameEnums::FirePointType(c.level), GameEnums::SessionComplexity(c.complexity));
        int lo = std::numeric_limits<int>::max(), hi = 0;
        for (int i = 0; i < 3000; ++i) {
            const int v = EnemyHandler::EnemyConditionCalculatedFromPlayerLevelAndComplexity();
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // The upper bound is exclusive. For the row 1000 to 2500 the slack is 1500 / 50 = 30, so
        // of 3000 draws the lowest must fall under 1030 and the highest above 2470.
        EXPECT_GE(lo, c.min);
        EXPECT_LT(hi, c.max);
        EXPECT_LT(lo, c.min + (c.max - c.min) / 50); // the whole range is used
        EXPECT_GT(hi, c.max - (c.max - c.min) / 50);
    }
}

TEST_F(Enemies, LevelsThatNoPlayerHasGiveZeroCondition) {
    for (int level : {2, 4, 5, 6}) {
        SetPlayer(GameEnums::FirePointType(level), GameEnums::SessionComplexity::Medium);
        EXPECT_EQ(EnemyHandler::EnemyConditionCalculatedFromPlayerLevelAndComplexity(), 0) << level;
    }
    // Comes after the loop because SetPlayer writes through this pointer.
    PlayerTruck::data = nullptr;
    EXPECT_EQ(EnemyHandler::PlayerLevel(), -1);
    EXPECT_EQ(EnemyHandler::EnemyConditionCalculatedFromPlayerLevelAndComplexity(), 0);
}

TEST_F(Enemies, FirePointTypesByComplexityAfterTheEnemysClamp) {
    struct Case {
        int level, complexity;
        std::set<int> allowed;
    };
    const Case cases[] = {
        {0, 0, {0}},       {0, 1, {0, 1}}, {0, 2, {2, 3, 4, 5, 6, 7}},
        {1, 0, {0}},       {3, 0, {1, 2}}, {3, 1, {3, 4}},
        {3, 2, {5, 6, 7}}, {7, 0, {5, 6}}, {7, 1, {7}},
        {7, 2, {7}},       {3, 5, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 10 + c.complexity);
        std::set<int> seen;
        for (int i = 0; i < 400; ++i)
            seen.insert(std::clamp(EnemyHandler::RandomFirePointTypeFor(c.level, c.complexity), 0, 7));
        // Set equality works both ways: a value outside the row fails, and so does an allowed one
        // that 400 draws did not produce.
        EXPECT_EQ(seen, c.allowed);
    }
}

TEST_F(Enemies, GunDataTypesByDigitSum) {
    auto codes = [](int complexity) {
        const auto list = EnemyHandler::PossibleGunDataTypesFor(complexity);
        return std::vector<int>(list.begin(), list.end());
    };
    // Sums 3 to 5, as 113 = 1 + 1 + 3, belong to complexity 0, sum 6 to 1, and sums 7 to 9 to 2.
    // The comparison also pins the order of the codes.
    EXPECT_EQ(codes(0), (std::vector<int>{111, 121, 131, 211, 221, 311, 112, 122, 212, 113}));
    EXPECT_EQ(codes(1), (std::vector<int>{231, 321, 132, 222, 312, 123, 213}));
    EXPECT_EQ(codes(2), (std::vector<int>{331, 232, 322, 332, 133, 223, 233, 313, 323, 333}));
    EXPECT_TRUE(codes(3).empty());
    SessionEvents::complexity = GameEnums::SessionComplexity::Medium;
    EXPECT_EQ(EnemyHandler::PossibleGunDataTypesFromComplexity().count, 7);
}

TEST_F(Enemies, LaunchSetsTheConditionFromTheDifficulty) {
    // Has to precede MakeEnemy, as the launch draws the condition.
    SetPlayer(GameEnums::FirePointType::DMP_FPType, GameEnums::SessionComplexity::High);
    Enemy* e = MakeEnemy(Vec3(0, 0.3f, 0));
    const EntityCondition* condition = e->truck->trucksCondition.Get();
    ASSERT_NE(condition, nullptr);
    EXPECT_GE(condition->maxCondition(), 40000);
    EXPECT_LT(condition->maxCondition(), 65000);
    EXPECT_EQ(condition->currentCondition(), condition->maxCondition());
}

} // namespace
} // namespace ih::test
