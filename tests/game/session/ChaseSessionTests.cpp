// The chase session in the real chase scene: complexity from the distance, tasks and rewards at
// the session's end, the save, restart and return to menu.
#include "ChaseFixture.h"

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/CurrentSessionTaskData.h"
#include "game/services/GoogleAdmobHandler.h"
#include "game/session/GeneralGameUIHolder.h"
#include "game/session/PlayerSessionHandler.h"
#include "game/session/PlayerStaticDataHandler.h"
#include "game/session/SaveNotices.h"
#include "game/session/TaskWindow.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerHandler.h"
#include "game/vehicle/Truck.h"
#include "game/weapons/EntityCondition.h"

namespace ih::test {
namespace {

using Complexity = GameEnums::SessionComplexity;

class ChaseSession : public ChaseFixture {
protected:
    /// Puts the truck `metres` down the road from where the session started (a quarter metre
    /// more, so the whole-metre cut lands on `metres` whatever the float rounding).
    void DriveTo(int32_t metres) const {
        Vec3 p = controller()->transform()->position();
        p.z = session->startPostion.z + float(metres) + 0.25f;
        controller()->transform()->SetPosition(p);
    }

    /// A task set of its own, so the test knows what the session can earn.
    static std::shared_ptr<CurrentSessionTaskData> OneTask(GameEnums::TaskType type, int32_t amount,
                                                           int32_t reward) {
        auto set = std::make_shared<CurrentSessionTaskData>();
        CurrentSessionTaskData::Task t;
        t.taskType = type;
        t.taskAmount = amount;
        t.reward = reward;
        set->tasks.push_back(t);
        return set;
    }
};

TEST(SessionComplexity, FollowsTheDistanceTable) {
    const struct {
        int32_t distance;
        Complexity expected;
    } cases[] = {{-40, Complexity::Low},    {0, Complexity::Low},       {4999, Complexity::Low},
                 {5000, Complexity::Low},   {5001, Complexity::Medium}, {9999, Complexity::Medium},
                 {10000, Complexity::High}, {12000, Complexity::High}};
    for (const auto& c : cases)
        EXPECT_EQ(PlayerSessionHandler::ComplexityFor(c.distance), c.expected) << c.distance;
}

TEST_F(ChaseSession, StartUpShowsTheTasksAndHoldsAdvertsBack) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("GeneralGameState"));
    Frames(2);
    EXPECT_TRUE(GoogleAdmobHandler::isPlaying);
    ASSERT_TRUE(controller());
    TaskWindow* w = GeneralGameUIHolder::Instance()->windows.taskWindow.Get();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->gameObject()->activeInHierarchy());
    // The truck drives before OK, but no session runs yet.
    EXPECT_FALSE(PlayerSessionHandler::Live()->sessionRunning());
    EXPECT_FALSE(PlayerSessionHandler::taskWindowConfirmed);
    EXPECT_TRUE(Debug::captured().empty() || LinesWith("[error]").empty());
}

TEST_F(ChaseSession, ComplexityIsJudgedOnlyWhenTheTruckConditionChanges) {
    ASSERT_TRUE(StartChase());
    EXPECT_TRUE(PlayerSessionHandler::taskWindowConfirmed);
    const struct {
        int32_t metres;
        bool conditionChanges;
        Complexity expected;
    } steps[] = {
        {4999, true, Complexity::Low},    {5000, true, Complexity::Low},      {5001, false, Complexity::Low},
        {5001, true, Complexity::Medium}, {10000, false, Complexity::Medium}, {10000, true, Complexity::High},
        {12000, false, Complexity::High},
    };
    for (const auto& s : steps) {
        DriveTo(s.metres);
        if (s.conditionChanges) condition()->AddDamage(1);
        EXPECT_EQ(PlayerSessionHandler::SessionComplexity, s.expected) << s.metres << " m";
    }
}

TEST_F(ChaseSession, DistanceTaskIsMetFromItsAmountOnThroughTheSessionEnd) {
    for (const auto& [metres, met] : {std::pair{2999, false}, std::pair{3000, true}}) {
        ASSERT_TRUE(StartChase());
        session->taskToSession = OneTask(GameEnums::TaskType::TravelDistance, 3000, 1500);
        const int32_t coinsBefore = PlayerStaticRunTimeData::coins;
        DriveTo(metres);
        ui->otherUI.returnToMenuButton->Press();
        EXPECT_EQ(PlayerSessionHandler::currentSessionData.traveledDistance, metres);
        EXPECT_EQ(session->taskToSession->tasks[0].isDone, met) << metres;
        EXPECT_EQ(PlayerStaticRunTimeData::coins - coinsBefore, met ? 1500 : 0) << metres;
    }
}

TEST_F(ChaseSession, SessionEndSavesTheLapRewardsAndRecords) {
    player->firePointType = GameEnums::FirePointType::DM_FPType;
    PlayerStaticRunTimeData::coins = 100;
    PlayerStaticRunTimeData::experience = 10;
    ASSERT_TRUE(StartChase());
    session->taskToSession = OneTask(GameEnums::TaskType::DestroyEnemies, 3, 300);
    for (int i = 0; i < 3; ++i)
        SessionEvents::EnemyDefeated();
    DriveTo(1001);
    ui->otherUI.returnToMenuButton->Press();

    auto saved = PlayerStaticDataHandler::LoadData();
    ASSERT_TRUE(saved);
    // 225 + 500 for the lap, 300 for the task.
    EXPECT_EQ(saved->coins, 100 + 300 + 725);
    EXPECT_EQ(saved->experience, 10 + 650);
    EXPECT_EQ(saved->maxTraveledDistancePerSession, 1001);
    EXPECT_EQ(saved->totalTraveledDistance, 1001);
    EXPECT_EQ(saved->maxDefeatedEnemiesPerSession, 3);
    // Ended before a minute: no time-point records.
    EXPECT_EQ(saved->maxTraveledDistance_1Minute, 0);
    // The texts show the count and the distance of the last measurement.
    EXPECT_EQ(ui->otherUI.defeatedEnemiesCount->text, "3");
}

TEST_F(ChaseSession, EnemiesDefeatedBeforeTheSessionStartsAreNotCounted) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("GeneralGameState"));
    Frames(2);
    PlayerSessionHandler::currentSessionData.defeatedEnemies = 7; // the previous chase's record
    SessionEvents::EnemyDefeated();
    EXPECT_EQ(PlayerSessionHandler::currentSessionData.defeatedEnemies, 7);
}

TEST_F(ChaseSession, GameOverAndReturnToMenuEndTheSessionAlike) {
    enum class End { GameOver, ReturnToMenu, BackToMainMenu };
    for (End end : {End::GameOver, End::ReturnToMenu, End::BackToMainMenu}) {
        SCOPED_TRACE(int(end));
        fs::remove(PathOf("player.data"));
        ASSERT_TRUE(StartChase());
        session->taskToSession = OneTask(GameEnums::TaskType::TravelDistance, 400, 200);
        const int32_t coinsBefore = PlayerStaticRunTimeData::coins;
        DriveTo(420);
        switch (end) {
        case End::GameOver:
            condition()->AddDamage(condition()->currentCondition() + 1);
            break;
        case End::ReturnToMenu:
            ui->otherUI.returnToMenuButton->Press();
            break;
        case End::BackToMainMenu:
            session->BackToMainMenu();
            break;
        }
        // Tasks checked, coins added, progress saved, result shown.
        EXPECT_TRUE(session->sessionEnded());
        EXPECT_TRUE(session->taskToSession->tasks[0].isDone);
        EXPECT_EQ(PlayerStaticRunTimeData::coins - coinsBefore, 200);
        auto saved = PlayerStaticDataHandler::LoadData();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->maxTraveledDistancePerSession, 420);
        TaskWindow* w = ui->windows.taskWindow.Get();
        EXPECT_TRUE(w->gameObject()->activeInHierarchy());
        EXPECT_TRUE(w->totalRewardText->gameObject()->activeInHierarchy());

        // The menu button after a game over ends nothing a second time: no second payment.
        const auto bytes = Bytes(PathOf("player.data"));
        ui->otherUI.returnToMenuButton->Press();
        EXPECT_EQ(Bytes(PathOf("player.data")), bytes);
        EXPECT_EQ(PlayerStaticRunTimeData::coins - coinsBefore, 200);

        // The next scene loads in the background and waits for the result's OK.
        Frames(3);
        ASSERT_TRUE(session->asyncLoad);
        EXPECT_FALSE(session->asyncLoad->allowSceneActivation());
        w->okButton->Press();
        Frames(3);
        EXPECT_NE(PlayerSessionHandler::Live(), session);
        EXPECT_EQ(SceneManager::activeScene()->name(), "MainMenuWithCustomization");
    }
}

TEST_F(ChaseSession, TheNextChaseBuildsOnTheSavedProgress) {
    // After the result's OK (the menu reads the save back) or a restart from the result, the second
    // session's save must keep the first one's rewards.
    enum class Next { ResultOk, RestartAfterEnd };
    for (Next next : {Next::ResultOk, Next::RestartAfterEnd}) {
        SCOPED_TRACE(int(next));
        fs::remove(PathOf("player.data"));
        PlayerStaticRunTimeData::Clear();
        PlayerStaticRunTimeData::playerTruckData = player;
        PlayerStaticRunTimeData::customizationTruckData = shop;
        player->firePointType = GameEnums::FirePointType::D_FPType;
        ASSERT_TRUE(StartChase());
        session->taskToSession = OneTask(GameEnums::TaskType::TravelDistance, 100000, 1);
        DriveTo(300);
        ui->otherUI.returnToMenuButton->Press();
        Frames(3);
        if (next == Next::ResultOk)
            ui->windows.taskWindow->okButton->Press();
        else
            ui->otherUI.restartButton->Press();
        Frames(4);
        ASSERT_TRUE(StartChase());
        session->taskToSession = OneTask(GameEnums::TaskType::TravelDistance, 100000, 1);
        DriveTo(200);
        session->BackToMainMenu();
        auto saved = PlayerStaticDataHandler::LoadData();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->totalTraveledDistance, 500);
        EXPECT_EQ(saved->maxTraveledDistancePerSession, 300);
        // D_FPType pays a coin and a point of experience per metre.
        EXPECT_EQ(saved->coins, 500);
        EXPECT_EQ(saved->experience, 500);
    }
}

TEST_F(ChaseSession, ASessionWhoseSaveFailsKeepsItsRewardsForTheNextSaveThatWorks) {
    // A read-only (or full) data folder at the session's end: the result, the reload that follows
    // and the next chase keep the coins and experience, and the next save that works writes them.
    enum class Next { ResultOk, RestartAfterEnd };
    for (Next next : {Next::ResultOk, Next::RestartAfterEnd}) {
        SCOPED_TRACE(int(next));
        MakeFolderWritable();
        fs::remove(PathOf("player.data"));
        fs::remove(PathOf("player.data.last-good"));
        PlayerStaticRunTimeData::Clear();
        PlayerStaticRunTimeData::playerTruckData = player;
        PlayerStaticRunTimeData::customizationTruckData = shop;
        player->firePointType = GameEnums::FirePointType::D_FPType;
        PlayerStaticRunTimeData::coins = 200;
        ASSERT_TRUE(PlayerStaticDataHandler::SaveData(*player, PlayerSessionData(0, 0, 0)));
        SaveNotices::TakeAll();

        ASSERT_TRUE(StartChase());
        MakeFolderReadOnly();
        session->taskToSession = OneTask(GameEnums::TaskType::TravelDistance, 100, 40);
        DriveTo(300);
        ui->otherUI.returnToMenuButton->Press();
        EXPECT_EQ(SaveNotices::TakeAll(), std::vector<SaveNotice>{SaveNotice::SavingFailed});
        PlayerStaticRunTimeData::LoadData(); // what the menu does when it opens
        EXPECT_EQ(PlayerStaticRunTimeData::coins, 200 + 40 + 300);
        EXPECT_EQ(PlayerStaticRunTimeData::experience, 300);
        Frames(3);
        if (next == Next::ResultOk)
            ui->windows.taskWindow->okButton->Press();
        else
            ui->otherUI.restartButton->Press();
        Frames(4);

        ASSERT_TRUE(StartChase());
        MakeFolderWritable();
        session->taskToSession = OneTask(GameEnums::TaskType::TravelDistance, 100000, 1);
        DriveTo(200);
        session->BackToMainMenu();
        auto saved = PlayerStaticDataHandler::LoadData();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->coins, 200 + 40 + 300 + 200);
        EXPECT_EQ(saved->experience, 500);
        EXPECT_EQ(saved->totalTraveledDistance, 500);
        EXPECT_EQ(saved->maxTraveledDistancePerSession, 300);
        EXPECT_TRUE(SaveNotices::TakeAll().empty());
    }
}

TEST_F(ChaseSession, RestartSavesNothing) {
    ASSERT_TRUE(PlayerStaticDataHandler::SaveData(*player, PlayerSessionData(0, 0, 0)));
    const auto before = Bytes(PathOf("player.data"));
    ASSERT_TRUE(StartChase());
    const int32_t coins = PlayerStaticRunTimeData::coins;
    SessionEvents::EnemyDefeated();
    DriveTo(2500);
    condition()->AddDamage(1);
    PlayerSessionHandler* first = session;
    ui->otherUI.restartButton->Press();
    Frames(4);
    EXPECT_NE(PlayerSessionHandler::Live(), first);
    EXPECT_EQ(Bytes(PathOf("player.data")), before);
    EXPECT_EQ(PlayerStaticRunTimeData::coins, coins);
    // The new chase shows its tasks again.
    EXPECT_TRUE(GeneralGameUIHolder::Instance()->windows.taskWindow->gameObject()->activeInHierarchy());
}

TEST_F(ChaseSession, CameraButtonTogglesTheCameraMode) {
    ASSERT_TRUE(StartChase());
    ui->otherUI.changeCameraBehaviour->Press();
    EXPECT_TRUE(PlayerHandler::staticCamera);
    ui->otherUI.changeCameraBehaviour->Press();
    EXPECT_FALSE(PlayerHandler::staticCamera);
}

} // namespace
} // namespace ih::test
