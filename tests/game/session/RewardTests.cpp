/*
 * Checks the coins and experience a session earns from its enemies and distance. The fire point
 * type of the player's truck selects the row of rates, so each case sets the type first and then
 * asks for both rewards.
 */
#include "SessionFixture.h"

#include "game/session/PlayerStaticDataHandler.h"

namespace ih::test {
namespace {

using FP = GameEnums::FirePointType;

struct RewardCase {
    FP type;
    int enemies, distance, coins, experience;
};

class RewardTest : public SessionFixture, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTest, FollowsTheRowOfThePlayerTrucksFirePointType) {
    const RewardCase& c = GetParam();
    player->firePointType = c.type;
    EXPECT_EQ(PlayerStaticDataHandler::RewardCoinsForSession(c.enemies, c.distance), c.coins);
    EXPECT_EQ(PlayerStaticDataHandler::RewardExperienceForSession(c.enemies, c.distance), c.experience);
}

// For DM_FPType 1001 gives 500 coins for distance plus 225 for three enemies, 725 in all, and -41
// gives -20, as halves are cut towards zero. The last row would earn over three billion from
// enemies alone and stops at the largest int.
INSTANTIATE_TEST_SUITE_P(
    Rows, RewardTest,
    ::testing::Values(
        RewardCase{FP::D_FPType, 2, 1000, 1200, 1150}, RewardCase{FP::D_FPType, 0, -40, -40, -40},
        RewardCase{FP::DM_FPType, 3, 1001, 725, 650}, RewardCase{FP::DM_FPType, 0, -41, -20, -20},
        RewardCase{FP::DMP_FPType, 1, 1003, 300, 275}, RewardCase{FP::DCMP_FPType, 4, 1003, 350, 350},
        RewardCase{FP::DP_FPType, 9, 9000, 0, 0}, RewardCase{FP::DC_FPType, 1, 100, 0, 0},
        RewardCase{FP::DCM_FPType, 1, 100, 0, 0}, RewardCase{FP::DCP_FPType, 1, 100, 0, 0},
        RewardCase{FP::D_FPType, 30000000, 2000000000, 2147483647, 2147483647}));

class RewardTimingTest : public SessionFixture {};

TEST_F(RewardTimingTest, ReadsTheFirePointTypeAtTheMomentOfTheCall) {
    player->firePointType = FP::D_FPType;
    EXPECT_EQ(PlayerStaticDataHandler::RewardCoinsForSession(1, 0), 100);
    player->firePointType = FP::DMP_FPType;
    EXPECT_EQ(PlayerStaticDataHandler::RewardCoinsForSession(1, 0), 50);
    // Without a player truck there is no type to select a row, and the reward is 0 instead of a
    // crash.
    PlayerStaticRunTimeData::playerTruckData.reset();
    EXPECT_EQ(PlayerStaticDataHandler::RewardCoinsForSession(1, 0), 0);
}

} // namespace
} // namespace ih::test
