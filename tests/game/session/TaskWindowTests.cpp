// The task window built from its authored template: the texts, the start view's rows and delayed
// OK, the result view and what OK does.
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/menu/Localization.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/session/TaskWindow.h"
#include "game/vehicle/TruckData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ih::test {
namespace {

using TT = GameEnums::TaskType;
using Lang = GameEnums::Language;

// ---- texts -----------------------------------------------------------------------------------

struct TextCase {
    // One row of the text table: the language is switched first, then the type and amount are
    // turned into the expected sentence. An unknown task type gives an empty text in both
    // languages.
    Lang language;
    TT type;
    int amount;
    const char* expected;
};

class TaskTextTest : public ::testing::TestWithParam<TextCase> {
protected:
    // The language is shared by the whole test program and outlives a test, so it goes back to
    // Russian even when a case fails.
    void TearDown() override { Localization::SetUpLanguage(Lang::RU); }
};

TEST_P(TaskTextTest, ReadsAsWrittenInTheCurrentLanguage) {
    const TextCase& c = GetParam();
    Localization::SetUpLanguage(c.language);
    EXPECT_EQ(TaskWindow::GetLocalizedTaskText(c.type, c.amount), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Both, TaskTextTest,
    ::testing::Values(TextCase{Lang::ENG, TT::DestroyEnemies, 5, "Destroy 5 enemies"},
                      TextCase{Lang::ENG, TT::TravelDistance, 3000, "Travel 3000 meters"},
                      TextCase{Lang::ENG, TT::TravelTime, 120, "Travel 120 seconds"},
                      TextCase{Lang::RU, TT::DestroyEnemies, 5, "Уничтожь 5 врагов"},
                      TextCase{Lang::RU, TT::TravelDistance, 3000, "Проедь 3000 метров"},
                      TextCase{Lang::RU, TT::TravelTime, 120, "Проедь 120 секунд"},
                      TextCase{Lang::ENG, TT(7), 5, ""}, TextCase{Lang::RU, TT(7), 5, ""},
                      // A language value the game does not know reads English.
                      TextCase{Lang(5), TT::TravelDistance, 12345, "Travel 12345 meters"}));

TEST(RewardTextTest, ReadsAsWrittenInBothLanguages) {
    Localization::SetUpLanguage(Lang::ENG);
    EXPECT_EQ(TaskWindow::GetLocalizedRewardText(1500, 725),
              "Total reward : 1500 $ for the tasks + 725 $ for the lap");
    // A lap can cost money. The sign is printed as part of the number after the fixed plus, so the
    // text reads "+ -40 $".
    EXPECT_EQ(TaskWindow::GetLocalizedRewardText(0, -40),
              "Total reward : 0 $ for the tasks + -40 $ for the lap");
    // Russian comes last, which also leaves the shared language as the fixtures here leave it;
    // this plain test has no TearDown to do so.
    Localization::SetUpLanguage(Lang::RU);
    EXPECT_EQ(TaskWindow::GetLocalizedRewardText(1500, 725),
              "Получено денег : 1500 $ за задания + 725 $ за заезд");
}

// ---- the window --------------------------------------------------------------------------------

class TaskWindowTest : public ::testing::Test {
protected:
    // The order matters: the scene exists before the template is instantiated into it, and the
    // player's truck is in place before a view works out the lap reward. A fatal assertion here
    // makes gtest skip the test body, so the tests can use window and its handles without checking
    // them again.
    void SetUp() override {
        AssetDatabase::SetRoot("assets");
        SceneManager::CreateEmptyScene("tasks");
        Debug::SetEchoToStderr(false);
        // The capture is emptied before the window is built, so ErrorsLogged also sees errors
        // raised while instantiating the template, but none from earlier tests.
        Debug::ClearCapture();
        Localization::SetUpLanguage(Lang::ENG);
        truck = std::make_shared<TruckData>();
        // The level decides the lap rate, so it is fixed here for the 725 coins expected in the
        // result view.
        truck->firePointType = GameEnums::FirePointType::DM_FPType;
        PlayerStaticRunTimeData::playerTruckData = truck;

        const Template* t = AssetDatabase::FindTemplate("TaskWindow");
        ASSERT_NE(t, nullptr);
        root = Instantiate(t);
        ASSERT_NE(root, nullptr);
        window = root->GetComponent<TaskWindow>();
        ASSERT_NE(window, nullptr);
        // The tests index rows 0 to 3, one for each task set up below.
        ASSERT_GE(window->taskViewer.size(), 4u);
        ASSERT_TRUE(window->okButton);
        ASSERT_TRUE(window->totalRewardText);

        set.tasks = {Make(TT::DestroyEnemies, 3, 300), Make(TT::TravelDistance, 3000, 1500),
                     Make(TT::TravelTime, 90, 450), Make(TT::TravelDistance, 1001, 500)};
    }
    // The truck, language and log echo are global state, so each is put back here for the tests
    // that follow.
    void TearDown() override {
        EngineLoop::Shutdown();
        PlayerStaticRunTimeData::Clear();
        Localization::SetUpLanguage(Lang::RU);
        Debug::SetEchoToStderr(true);
    }

    static CurrentSessionTaskData::Task Make(TT type, int amount, int reward) {
        CurrentSessionTaskData::Task t;
        t.taskType = type;
        t.taskAmount = amount;
        t.reward = reward;
        return t;
    }
    static void Seconds(double s) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 2.1 s gives 63 frames and 1.9 s gives 57. Time passes only through these
        // frames, so the test does not wait on the clock.
        for (int i = 0, n = int(s * 30 + 0.5); i < n; ++i)
            EngineLoop::RunFrame(1.0 / 30.0);
    }
    GameObject* Row(size_t i) const { return window->taskViewer[i].Get(); }
    // In a row, child 1 holds the reward and child 2 the progress, while the task's own text sits
    // on the row itself. The child must exist and carry a Text.
    static std::string ChildText(GameObject* row, int child) {
        return row->transform()->GetChild(child)->gameObject()->GetComponent<Text>()->text;
    }
    static Toggle* Tick(GameObject* row) { return row->GetComponentInChildren<Toggle>(true); }
    // This asks for activeInHierarchy, so a hidden window counts as OK not shown even if the
    // button itself is switched on.
    bool OkShown() const { return window->okButton->gameObject()->activeInHierarchy(); }
    bool ErrorsLogged() const {
        for (const LogEntry& e : Debug::captured())
            if (e.level == LogLevel::Error) return true;
        return false;
    }

    std::shared_ptr<TruckData> truck;
    GameObject* root = nullptr;
    TaskWindow* window = nullptr;
    CurrentSessionTaskData set;
};

TEST_F(TaskWindowTest, StartViewFillsARowPerTaskAndLeavesTheRestAlone) {
    ASSERT_FALSE(root->activeSelf()) << "the window waits hidden until it is shown";
    window->ShowTaskToSession(set, [] {});
    EXPECT_TRUE(root->activeInHierarchy());
    const char* texts[] = {"Destroy 3 enemies", "Travel 3000 meters", "Travel 90 seconds",
                           "Travel 1001 meters"};
    const char* rewards[] = {"300$", "1500$", "450$", "500$"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        GameObject* row = Row(i);
        EXPECT_TRUE(row->activeInHierarchy());
        EXPECT_EQ(row->GetComponent<Text>()->text, texts[i]);
        ASSERT_NE(Tick(row), nullptr);
        EXPECT_TRUE(Tick(row)->gameObject()->activeInHierarchy());
        EXPECT_FALSE(Tick(row)->isOn);
        EXPECT_EQ(ChildText(row, 1), rewards[i]);
        EXPECT_EQ(ChildText(row, 2), "0");
    }
    // The window is open by now, so activeSelf false means that the row itself is switched off and
    // not merely hidden by its parent.
    for (size_t i = 4; i < window->taskViewer.size(); ++i)
        EXPECT_FALSE(Row(i)->activeSelf()) << "row " << i << " has no task and keeps its layout state";
    EXPECT_FALSE(window->totalRewardText->gameObject()->activeSelf());
    EXPECT_FALSE(ErrorsLogged());
}

TEST_F(TaskWindowTest, StartViewShowsOkOnlyAfterTwoRealSeconds) {
    window->ShowTaskToSession(set, [] {});
    EXPECT_FALSE(OkShown());
    Seconds(1.9);
    EXPECT_FALSE(OkShown());
    // 57 + 6 frames make 2.1 s, so the two checks bracket the two-second mark with a margin of
    // about 0.1 s on each side.
    Seconds(0.2);
    EXPECT_TRUE(OkShown());
}

TEST_F(TaskWindowTest, OkRunsTheActionThenHidesTheWindowWithOnlyTheLastViewsListeners) {
    std::vector<std::string> calls;
    window->ShowTaskToSession(set, [&] { calls.push_back("first view"); });
    // The action records whether the window is still active when it runs, which fixes the order:
    // action first, hiding second. It captures locals by reference, so OK has to be pressed within
    // this test.
    window->ShowTaskToSession(
        set, [&] { calls.push_back(root->activeSelf() ? "action while shown" : "action after hiding"); });
    // The two listeners are the view's action and the hiding. Had the second view added its pair
    // to the first, there would be four, and "first view" would appear in calls.
    EXPECT_EQ(window->okButton->onClick.listenerCount(), 2u) << "listeners are replaced, not added";
    Seconds(2.1);
    window->okButton->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"action while shown"}));
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(TaskWindowTest, ResultViewTicksDoneTasksAndShowsProgressAndTheRewardLine) {
    set.IsDoneToFalse();
    PlayerSessionData session(/*distance*/ 1001, /*enemies*/ 3, /*time*/ 75);
    // The check comes before the view so that the set handed over already holds its ticks and
    // total. Three enemies and 1001 m meet the first and last tasks, 300 + 500 = 800; 1001 of 3000
    // m and 75 of 90 s do not.
    set.CheckSession(session);
    ASSERT_EQ(set.totalReward, 800);

    window->ShowSessionProgress(session, set, [] {});
    // No frame has run since the call, so OK must be switched on by the call itself.
    EXPECT_TRUE(OkShown()) << "the result view does not delay OK";
    const bool done[] = {true, false, false, true};
    const char* progress[] = {"3", "1001 m", "75 sec", "1001 m"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Tick(Row(i))->isOn, done[i]);
        EXPECT_EQ(ChildText(Row(i), 2), progress[i]);
    }
    EXPECT_EQ(ChildText(Row(1), 1), "1500$");
    ASSERT_TRUE(window->totalRewardText->gameObject()->activeInHierarchy());
    // DM_FPType: 75 × 3 + 1001 / 2 = 725 coins for the lap.
    EXPECT_EQ(window->totalRewardText->text, "Total reward : 800 $ for the tasks + 725 $ for the lap");

    Localization::SetUpLanguage(Lang::RU);
    // Showing the result again must rebuild the texts in the new language while the figures stay
    // at 800 and 725.
    window->ShowSessionProgress(session, set, [] {});
    EXPECT_EQ(Row(0)->GetComponent<Text>()->text, "Уничтожь 3 врагов");
    EXPECT_EQ(window->totalRewardText->text, "Получено денег : 800 $ за задания + 725 $ за заезд");
}

TEST_F(TaskWindowTest, ResultViewAfterAStartViewClosedEarlyStillShowsOk) {
    window->ShowTaskToSession(set, [] {});
    // At half a second the start view's delay for OK is still pending when the window closes. The
    // later three seconds run past its end, so anything left over from that delay would have had
    // time to disturb the result view's OK.
    Seconds(0.5);
    window->HideWindow();
    window->ShowSessionProgress(PlayerSessionData(), set, [] {});
    EXPECT_TRUE(OkShown());
    Seconds(3);
    EXPECT_TRUE(OkShown());
}

TEST_F(TaskWindowTest, MoreTasksThanRowsFillsTheRowsAndSaysSo) {
    // The loop stops at one task more than there are rows, whatever the layout's row count: with 6
    // rows it would end at 7 tasks. The extra task must neither break the filling nor pass without
    // an error in the log.
    while (set.tasks.size() <= window->taskViewer.size())
        set.tasks.push_back(Make(TT::TravelTime, 10, 50));
    window->ShowTaskToSession(set, [] {});
    for (size_t i = 0; i < window->taskViewer.size(); ++i)
        EXPECT_TRUE(Row(i)->activeSelf());
    EXPECT_TRUE(ErrorsLogged());
}

} // namespace
} // namespace ih::test
