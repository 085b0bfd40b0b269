// The menu scene as authored: its start, every screen's buttons, first play and Play, the special
// thanks overlay, the statistics read back from the save, save notices and the store page.
#include "tests/game/session/SessionFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/Localization.h"
#include "game/menu/MainMenuState.h"
#include "game/menu/MenuHandler.h"
#include "game/menu/MenuServiceHooks.h"
#include "game/menu/MenuStates.h"
#include "game/menu/PlayerStatisticsViewer.h"
#include "game/menu/WarningStrings.h"
#include "game/menu/WarningWindow.h"
#include "game/session/PlayerSessionData.h"
#include "game/session/PlayerStaticDataHandler.h"
#include "game/session/SaveNotices.h"

namespace ih::test {
namespace {

using Lang = GameEnums::Language;

// Drives the authored menu scene end to end: a test prepares the save and the run-time values,
// loads the scene, presses real buttons and reads back states, windows, labels, files and listener
// counts. Save data, notices and run-time values have to be in place before OpenMenu, because the
// menu reads them while it starts. Time moves only through Frames, at 1/30 s a frame, so whatever
// is checked straight after a press happened inside the press itself. The chase loads behind the
// menu, and tests that depend on that load wait for it before pressing Play or OK.
class MenuFlow : public SessionFixture {
protected:
    // The opened links, the quit request and the pending notices outlive a scene, so they are
    // emptied here. A notice left by an earlier test would open the warning window in a test that
    // expects none. English is chosen because the tests compare literal texts such as "OK" and "30
    // sec".
    void SetUp() override {
        SessionFixture::SetUp();
        LayerMask::LoadNames("assets/project.json");
        Input::Reset();
        Physics::SetGravity(Vec3(0, -9.81f, 0));
        Application::ClearOpenedUrls();
        Application::ClearQuit();
        SaveNotices::TakeAll();
        Localization::SetUpLanguage(Lang::ENG);
    }
    // Clears the same shared state again for whichever test follows in this binary, and leaves the
    // language at Russian after the base fixture has shut down.
    void TearDown() override {
        Application::ClearQuit();
        Application::ClearOpenedUrls();
        Input::Reset();
        SessionFixture::TearDown();
        Localization::SetUpLanguage(Lang::RU);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            EngineLoop::RunFrame(1.0 / 30.0);
    }
    /// A save whose best session distance is `metres`, then the menu scene.
    MenuHandler* OpenMenu(int32_t bestDistance = 0) {
        // Zero means no save is written, which is how a test gets a first play. Otherwise the
        // session also carries 2 defeated enemies and 30 seconds, the figures the statistics test
        // expects. EXPECT is used because ASSERT needs a function returning void.
        if (bestDistance > 0) {
            EXPECT_TRUE(PlayerStaticDataHandler::SaveData(*player, PlayerSessionData(bestDistance, 2, 30)));
        }
        if (!SceneManager::LoadSceneNow("MainMenuWithCustomization")) return nullptr;
        // Two frames come to about 0.07 s: the menu has started, but the chase's load, half a
        // second in, has not. PlayPressedBeforeTheLoadBeganIsKept depends on that gap, so running
        // more frames here could break it.
        Frames(2);
        return MenuHandler::Instance();
    }
    static State<MenuHandler>* state(MenuHandler* m) { return m->menu->currentState(); }
    static bool Shows(const Handle<GameObject>& go) { return go && go->activeInHierarchy(); }
    static std::string BackText(MenuHandler* m) {
        return m->BackButton->GetComponentInChildren<Text>(true)->text;
    }
    /// Frames until the chase's load has begun (its file is still being read then).
    static void WaitForTheLoadToBegin(MenuHandler* m) {
        // At most 60 frames, or 2 s, against a load expected after about 15 frames. The loop stops
        // at the first frame that has the handle, so callers act as early in the load as they can.
        for (int i = 0; i < 60 && !m->asyncGeneralGameLoad; ++i)
            Frames(1);
        ASSERT_TRUE(m->asyncGeneralGameLoad);
    }
    /// Frames until the chase is the active scene (at most `limit`).
    static bool ReachesChase(int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            // Looked at before a frame is run, so a chase that is already active costs no frame.
            // The default limit of 120 frames is 4 s of game time.
            if (SceneManager::activeScene()->name() == "GeneralGameState") return true;
            Frames(1);
        }
        return false;
    }
};

// A fresh start without a save: main menu shown, no back button, and the chase loading without
// being let in.
TEST_F(MenuFlow, StartsInTheMainMenuWithTheStandingPreviewTruck) {
    MenuHandler* m = OpenMenu();
    ASSERT_TRUE(m);
    EXPECT_EQ(state(m), MainMenuState::Instance());
    EXPECT_TRUE(Shows(m->mainMenu.MainMenuWindow));
    EXPECT_FALSE(Shows(m->BackButton));
    EXPECT_FALSE(Shows(m->statistics.StatisticsWindow));
    EXPECT_TRUE(m->mainMenu.CustomizeButton->gameObject()->activeInHierarchy()) << "the shop's way in";
    GameObject* preview = GameObject::Find(MenuHandler::kPreviewTruck);
    ASSERT_TRUE(preview);
    ASSERT_TRUE(preview->GetComponent<Rigidbody>());
    EXPECT_TRUE(preview->GetComponent<Rigidbody>()->isKinematic());
    const Vec3 before = preview->transform()->position();
    // Two seconds serve two checks: gravity would have moved a truck that was not held kinematic,
    // and the half-second delay before the chase's load has passed, so its handle exists below.
    Frames(60);
    EXPECT_LT(Math::Magnitude(preview->transform()->position() - before), 1e-3f) << "the preview stands";
    EXPECT_TRUE(m->asyncGeneralGameLoad) << "the chase loads behind the menu";
    EXPECT_FALSE(m->asyncGeneralGameLoad->allowSceneActivation());
    EXPECT_EQ(SceneManager::activeScene()->name(), "MainMenuWithCustomization");
}

// With no save file, Play leads to the tutorial, and the same back button that closes other
// screens here reads OK and starts the game. The file must be absent before OK and present right
// after it, which pins the save to that press.
TEST_F(MenuFlow, FirstPlayShowsTheTutorialWhoseOkSavesAndStartsTheChase) {
    MenuHandler* m = OpenMenu();
    ASSERT_TRUE(m);
    m->mainMenu.PlayButton->Press();
    EXPECT_EQ(state(m), ControlsTutorialState::Instance());
    EXPECT_TRUE(Shows(m->controlsTutorial.controlsTutprialWindow));
    EXPECT_EQ(BackText(m), "OK");
    // Two actions here, against the single one the button carries when the tutorial is opened from
    // its own menu button.
    EXPECT_EQ(m->backButton()->onClick.listenerCount(), 2u);
    EXPECT_FALSE(fs::exists(PathOf("player.data")));
    WaitForTheLoadToBegin(m);
    m->backButton()->Press();
    EXPECT_TRUE(fs::exists(PathOf("player.data"))) << "OK saves first";
    WarningWindow* w = WarningWindow::Instance();
    EXPECT_TRUE(w->isShown());
    EXPECT_EQ(w->warningText->text, WarningStrings::LoadGeneralGameWarning());
    EXPECT_FALSE(w->okButton->gameObject()->activeInHierarchy()) << "the loading message cannot be closed";
    EXPECT_TRUE(ReachesChase());
}

// Play saves what the player owns before the chase can change it: a stop right after the press
// (nothing more runs, nothing is shut down) finds it all on disk. A save that would write what the
// file already holds leaves the file and its last good copy untouched.
TEST_F(MenuFlow, AStopRightAfterPlayFindsThePlayersProgressOnDisk) {
    struct Case {
        const char* name;
        int32_t coinsEarnedSinceTheSave;
        bool leftoverOfAnUnfinishedSave;
        bool written;     // the file replaced, the one before kept as the last good copy
        bool fileChanges; // its bytes differ from the last save's
    };
    const Case cases[] = {
        {"nothing changed since the last save", 0, false, false, false},
        {"coins earned in the menu, not saved yet", 250, false, true, true},
        {"an unfinished save lies beside the file", 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder. The last good copy and the leftover must go too, or one
        // case's files would decide the outcome of the next.
        for (const char* f : {"player.data", "player.data.last-good", "player.data.tmp"})
            fs::remove(PathOf(f));
        // Set before OpenMenu, whose save then records 1000 coins. In the second case the 250
        // added later make 1250 in memory against 1000 on disk, and Play has to close that
        // difference.
        PlayerStaticRunTimeData::coins = 1000;
        MenuHandler* m = OpenMenu(4200);
        ASSERT_TRUE(m);
        WaitForTheLoadToBegin(m);
        // Both files are read before the press, as the reference for what Play does. When a write
        // is expected, the last good copy must equal these saved bytes; when none is, it must
        // equal its own earlier content.
        const std::vector<std::uint8_t> saved = Bytes(PathOf("player.data"));
        const std::vector<std::uint8_t> lastGood = Bytes(PathOf("player.data.last-good"));
        PlayerStaticRunTimeData::coins += c.coinsEarnedSinceTheSave;
        const int32_t coins = PlayerStaticRunTimeData::coins;
        // Stands for a save that was cut short. It forces a write even though the coins are
        // unchanged: the new file has the same bytes as before, yet the last good copy is replaced
        // and the leftover is gone.
        if (c.leftoverOfAnUnfinishedSave) Write(PathOf("player.data.tmp"), {1, 2, 3});

        m->mainMenu.PlayButton->Press();
        // No frame runs between the press and these checks, so they see what a stop at that moment
        // would leave behind.
        EXPECT_TRUE(m->asyncGeneralGameLoad->allowSceneActivation()) << "the chase is let in";
        EXPECT_EQ(SceneManager::activeScene()->name(), "MainMenuWithCustomization") << "not built yet";
        EXPECT_FALSE(fs::exists(PathOf("player.data.tmp")));
        EXPECT_EQ(Bytes(PathOf("player.data")) != saved, c.fileChanges);
        EXPECT_EQ(Bytes(PathOf("player.data.last-good")), c.written ? saved : lastGood);
        // What the next start reads back.
        PlayerStaticRunTimeData::coins = 0;
        // The values in memory are wiped first, so the coins and the 4200 m compared below can
        // only have come from the file.
        PlayerStaticRunTimeData::maxTraveledDistancePerSession = 0;
        ASSERT_TRUE(PlayerStaticDataHandler::LoadData());
        PlayerStaticRunTimeData::LoadData();
        EXPECT_EQ(PlayerStaticRunTimeData::coins, coins);
        EXPECT_EQ(PlayerStaticRunTimeData::maxTraveledDistancePerSession, 4200);
        EXPECT_TRUE(ReachesChase());
        // Takes the chase down so that the next case opens the menu from no loaded scene.
        SceneManager::UnloadAll();
    }
}

// The border lies between 0 and 1 metre: a single recorded metre is enough to skip the tutorial.
TEST_F(MenuFlow, PlayGoesStraightToTheChaseOnlyOnceADistanceIsRecorded) {
    struct Case {
        int32_t best;
        bool tutorial;
    };
    for (Case c : {Case{0, true}, Case{1, false}, Case{4200, false}}) {
        SCOPED_TRACE(c.best);
        fs::remove(PathOf("player.data"));
        // The best distance is cleared along with the file, since either could carry an earlier
        // case's record into this one.
        PlayerStaticRunTimeData::maxTraveledDistancePerSession = 0;
        MenuHandler* m = OpenMenu(c.best);
        ASSERT_TRUE(m);
        WaitForTheLoadToBegin(m);
        m->mainMenu.PlayButton->Press();
        EXPECT_EQ(state(m) == ControlsTutorialState::Instance(), c.tutorial);
        if (!c.tutorial) {
            EXPECT_TRUE(WarningWindow::Instance()->isShown());
            EXPECT_TRUE(ReachesChase());
        }
    }
}

// Pressing Play while there is no load to let in must not lose the press: the chase still has to
// come up by itself. The limit is raised to 150 frames, 5 s, to cover the wait before the load
// starts.
TEST_F(MenuFlow, PlayPressedBeforeTheLoadBeganIsKept) {
    MenuHandler* m = OpenMenu(300);
    ASSERT_TRUE(m);
    ASSERT_FALSE(m->asyncGeneralGameLoad) << "the load starts half a second in";
    m->mainMenu.PlayButton->Press();
    EXPECT_TRUE(ReachesChase(150));
}

// Guards against listeners piling up. A screen that adds its action on entry without removing it
// on exit would show a higher count in the second or third round, and one press would then act
// twice.
TEST_F(MenuFlow, EveryMainMenuButtonKeepsOneActionHoweverOftenTheMenuIsEntered) {
    MenuHandler* m = OpenMenu(300);
    ASSERT_TRUE(m);
    for (int round = 0; round < 3; ++round) {
        for (Button* b : {m->mainMenu.ViewStatisticsButton.Get(), m->mainMenu.SettingsButton.Get(),
                          m->mainMenu.ControlsTutorialButton.Get(), m->mainMenu.SpecialThanksButton.Get()}) {
            b->Press();
            EXPECT_TRUE(Shows(m->BackButton));
            // The special thanks overlay is the exception with three listeners on the back button;
            // the other three screens have one. The numbers must be the same in every round.
            EXPECT_EQ(m->backButton()->onClick.listenerCount(),
                      b == m->mainMenu.SpecialThanksButton.Get() ? 3u : 1u);
            m->backButton()->Press();
            EXPECT_EQ(state(m), MainMenuState::Instance());
        }
        // Changes from the main menu to itself, a re-entry with no other screen in between, which
        // the button presses above do not cover.
        m->menu->ChangeState(MainMenuState::Instance());
    }
    const MainMenu& mm = m->mainMenu;
    EXPECT_EQ(mm.PlayButton->onClick.listenerCount(), 2u) << "Play, then the advert check";
    for (Button* b : {mm.ViewStatisticsButton.Get(), mm.SettingsButton.Get(), mm.LogInButton.Get(),
                      mm.SendFeedbackButton.Get(), mm.ControlsTutorialButton.Get(),
                      mm.SpecialThanksButton.Get(), mm.QuitButton.Get()})
        EXPECT_EQ(b->onClick.listenerCount(), 1u) << b->gameObject()->name();
    EXPECT_EQ(mm.CustomizeButton->onClick.listenerCount(), 1u);
    EXPECT_FALSE(Shows(m->BackButton));
    // A floor, not an exact count: it shows that the menu really was entered again and again,
    // without which the single listeners above would prove little.
    EXPECT_GE(MenuHandler::entries().at("MainMenuState"), 13);
}

// The overlay hides the main menu's window while the state machine stays in MainMenuState, so
// going back cannot rely on a state change to bind the buttons again.
TEST_F(MenuFlow, TheSpecialThanksBackButtonRestoresAWorkingMenu) {
    MenuHandler* m = OpenMenu(300);
    ASSERT_TRUE(m);
    m->mainMenu.SpecialThanksButton->Press();
    EXPECT_EQ(state(m), MainMenuState::Instance()) << "an overlay, not a screen";
    EXPECT_FALSE(Shows(m->mainMenu.MainMenuWindow));
    EXPECT_TRUE(Shows(m->specialThanks.SpecialThanksWindow));
    EXPECT_EQ(m->mainMenu.PlayButton->onClick.listenerCount(), 0u) << "the exited menu is not bound";
    m->backButton()->Press();
    EXPECT_TRUE(Shows(m->mainMenu.MainMenuWindow));
    EXPECT_FALSE(Shows(m->specialThanks.SpecialThanksWindow));
    EXPECT_FALSE(Shows(m->BackButton));
    // The visible window alone does not show that the buttons work. With no listener bound again,
    // this press would leave the state at MainMenuState.
    m->mainMenu.ViewStatisticsButton->Press();
    EXPECT_EQ(state(m), StatisticsState::Instance());
}

TEST_F(MenuFlow, StatisticsAreReadBackFromTheSaveOnEveryEntry) {
    MenuHandler* m = OpenMenu(300);
    ASSERT_TRUE(m);
    m->mainMenu.ViewStatisticsButton->Press();
    PlayerStatisticsViewer* v = PlayerStatisticsViewer::Instance();
    EXPECT_EQ(PlayerStatisticsViewer::ValueLabel(v->maxTraveledDistancePerSession)->text, "300 m");
    EXPECT_EQ(PlayerStatisticsViewer::ValueLabel(v->totalTraveledTime)->text, "30 sec");
    EXPECT_EQ(PlayerStatisticsViewer::ValueLabel(v->totalDefeatedEnemies)->text, "2");
    m->backButton()->Press();
    // Another session lands in the file while the run-time copy forgets everything.
    ASSERT_TRUE(PlayerStaticDataHandler::SaveData(*player, PlayerSessionData(1234567, 3, 60)));
    // Wiped after the save, so the total shown on the second entry has to be read from the file.
    PlayerStaticRunTimeData::totalTraveledDistance = 0;
    m->mainMenu.ViewStatisticsButton->Press();
    EXPECT_EQ(PlayerStatisticsViewer::ValueLabel(v->totalTraveledDistance)->text, "1234867 m")
        << "no grouping";
    EXPECT_EQ(PlayerStatisticsViewer::ValueLabel(v->maxTraveledDistancePerSession)->text, "1234567 m");
    EXPECT_EQ(PlayerStatisticsViewer::ValueLabel(v->maxDefeatedEnemiesPerSession)->text, "3");
    // Each of the five boards has one action after two entries; unsigned in, it asks for a log-in.
    for (const Handle<Text>* row : {&v->maxTraveledDistancePerSession, &v->maxDefeatedEnemiesPerSession,
                                    &v->maxTraveledDistance_1Minute, &v->maxTraveledDistance_3Minutes,
                                    &v->maxTraveledDistance_5Minutes}) {
        Button* b = (*row)->gameObject()->GetComponentInChildren<Button>(true);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->onClick.listenerCount(), 1u);
    }
    std::string asked;
    // The hook is replaced by one that puts the board's id into the warning window, so the test
    // can tell which board the row's button asked for. It is static, so it is set back to null
    // before the checks.
    MenuServiceHooks::ShowLeaderboard = [](const std::string& id) {
        WarningWindow::Instance()->ShowWarning(id);
    };
    v->maxTraveledDistance_3Minutes->gameObject()->GetComponentInChildren<Button>(true)->Press();
    MenuServiceHooks::ShowLeaderboard = nullptr;
    EXPECT_EQ(WarningWindow::Instance()->warningText->text, "board-3min");
    // A running total has no leaderboard, so its row carries no button.
    EXPECT_EQ(v->totalTraveledDistance->gameObject()->GetComponentInChildren<Button>(true), nullptr);
}

// Both notices are posted before the menu opens and share one window, in posting order with a
// blank line between them.
TEST_F(MenuFlow, PendingSaveNoticesShowTogetherAndOneOkClosesThem) {
    SaveNotices::Post(SaveNotice::ProgressLost);
    SaveNotices::Post(SaveNotice::SavingFailed);
    MenuHandler* m = OpenMenu();
    ASSERT_TRUE(m);
    WarningWindow* w = WarningWindow::Instance();
    ASSERT_TRUE(w->isShown());
    EXPECT_EQ(w->warningText->text, WarningStrings::SaveNoticeText(SaveNotice::ProgressLost) + "\n\n" +
                                        WarningStrings::SaveNoticeText(SaveNotice::SavingFailed));
    w->okButton->Press();
    EXPECT_FALSE(w->isShown());
    // Leaves the main menu and enters it again: a notice that was only read, not taken, would open
    // the window a second time.
    m->mainMenu.ViewStatisticsButton->Press();
    m->backButton()->Press();
    EXPECT_FALSE(w->isShown()) << "told once";
}

// An unreadable save is the one notice that comes alone at start; it must still open the window.
TEST_F(MenuFlow, AnUnreadableSaveAloneIsShown) {
    SaveNotices::Post(SaveNotice::SaveUnreadable);
    MenuHandler* m = OpenMenu();
    ASSERT_TRUE(m);
    WarningWindow* w = WarningWindow::Instance();
    ASSERT_TRUE(w->isShown());
    EXPECT_EQ(w->warningText->text, WarningStrings::SaveNoticeText(SaveNotice::SaveUnreadable));
    // Without this the comparison above would also pass if the notice had no text at all.
    EXPECT_FALSE(w->warningText->text.empty());
}

TEST_F(MenuFlow, FeedbackOpensTheStorePageAndQuitEndsTheGame) {
    MenuHandler* m = OpenMenu();
    ASSERT_TRUE(m);
    m->mainMenu.SendFeedbackButton->Press();
    EXPECT_EQ(Application::openedUrls(),
              std::vector<std::string>{"market://details?id=" + Application::identifier()});
    EXPECT_EQ(state(m), MainMenuState::Instance());
    // Checked before the Quit press, so the request seen afterwards can only come from that
    // button.
    EXPECT_FALSE(Application::quitRequested());
    m->mainMenu.QuitButton->Press();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MenuFlow, ButtonsWhoseServiceIsMissingSaySo) {
    MenuHandler* m = OpenMenu();
    ASSERT_TRUE(m);
    m->mainMenu.LogInButton->Press();
    EXPECT_EQ(WarningWindow::Instance()->warningText->text, WarningStrings::NotImplementedFunc());
    WarningWindow::Instance()->okButton->Press();
    m->mainMenu.CustomizeButton->Press();
    // Opening the shop may or may not raise a message; closing one if it is there leaves the coins
    // button's own message to be checked.
    if (WarningWindow::Instance()->isShown()) WarningWindow::Instance()->okButton->Press();
    GameObject* coins = GameObject::Find("MoreCoinsButton");
    ASSERT_TRUE(coins);
    coins->GetComponent<Button>()->Press();
    EXPECT_EQ(WarningWindow::Instance()->warningText->text, WarningStrings::NotImplementedFunc());
    WarningWindow::Instance()->okButton->Press();
    // Back to the main menu from the shop before the achievements button is looked up and pressed.
    m->backButton()->Press();
    GameObject* gag = GameObject::Find("AchievementsButton");
    ASSERT_TRUE(gag);
    gag->GetComponent<Button>()->Press();
    EXPECT_TRUE(WarningWindow::Instance()->isShown());
}

} // namespace
} // namespace ih::test
