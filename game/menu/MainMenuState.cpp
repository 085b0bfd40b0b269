/*
 * Drives the main menu as one state of the menu's state machine. Entry reads the save, shows the
 * window and binds each button; a press then changes the state, starts the chase or calls an
 * optional service hook; exit hides the window and unbinds the buttons. Two paths also take over
 * the shared back button: the first play, where it becomes the tutorial's OK, and the
 * special-thanks overlay, where it leads back here. The state has no fields of its own and works
 * on the owner it is given.
 */
#include "game/menu/MainMenuState.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/menu/CustomizationState.h"
#include "game/menu/MenuHandler.h"
#include "game/menu/MenuServiceHooks.h"
#include "game/menu/MenuStates.h"
#include "game/menu/WarningStrings.h"
#include "game/menu/WarningWindow.h"
#include "game/session/PlayerSessionData.h"
#include "game/session/PlayerStaticDataHandler.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/vehicle/TruckData.h"

namespace ih {

namespace {
// Play's save: what the player owns, with no session results, so nothing is rewarded twice.
void SaveBeforeChase() {
    // Without truck data there is nothing to save: the error is logged and the start of the chase,
    // requested separately, goes on.
    if (TruckData* truck = PlayerStaticRunTimeData::playerTruckData.get())
        PlayerStaticDataHandler::SaveData(*truck, PlayerSessionData(0, 0, 0));
    else
        Debug::LogError("No player truck data; the menu could not save before the chase");
}

void NotYetAvailable() {
    WarningWindow::Instance()->ShowWarning(WarningStrings::NotImplementedFunc());
}
} // namespace

MainMenuState* MainMenuState::Instance() {
    // One object lives for the rest of the run, so the `this` captured by the button actions stays
    // valid after the state is left.
    static MainMenuState s;
    return &s;
}

std::string MainMenuState::StoreUri() {
    return "market://details?id=" + Application::identifier();
}

void MainMenuState::EnterState(MenuHandler* owner) {
    MenuHandler::CountEntry("MainMenuState");
    // Comes first, because the actions bound below depend on this data: PlayGeneralGame reads the
    // best distance and SaveBeforeChase the truck.
    PlayerStaticRunTimeData::LoadData();
    MenuHandler::Show(owner->mainMenu.MainMenuWindow, true);
    MainMenu& m = owner->mainMenu;
    // Bind adds the two actions in this order, the game first and the advert after it. The hook is
    // tested at the press and not at binding, so one installed later still takes effect, and none
    // at all is fine.
    MenuHandler::Bind(m.PlayButton.Get(), {[this, owner] { PlayGeneralGame(owner); },
                                           [] {
                                               if (MenuServiceHooks::ShowInterstitialAd)
                                                   MenuServiceHooks::ShowInterstitialAd();
                                           }});
    MenuHandler::Bind(m.SettingsButton.Get(), {[this, owner] { OpenSettings(owner); }});
    MenuHandler::Bind(m.ViewStatisticsButton.Get(), {[this, owner] { OpenStatistics(owner); }});
    MenuHandler::Bind(m.QuitButton.Get(), {[this] { CloseGame(); }});
    MenuHandler::Bind(m.SendFeedbackButton.Get(), {[this, owner] { OpenFeedback(owner); }});
    MenuHandler::Bind(m.ControlsTutorialButton.Get(), {[this, owner] { OpenControlsTutorial(owner); }});
    MenuHandler::Bind(m.SpecialThanksButton.Get(), {[this, owner] { OpenSpecialThanks(owner); }});
    MenuHandler::Bind(m.LogInButton.Get(), {[] {
                          if (MenuServiceHooks::ForceLogIn)
                              MenuServiceHooks::ForceLogIn();
                          else
                              NotYetAvailable();
                      }});
    if (Button* customize = m.CustomizeButton.Get()) customize->gameObject()->SetActive(true);
    MenuHandler::Bind(m.CustomizeButton.Get(), {[this, owner] { OpenCustomization(owner); }});
    // Last, so that a notice about the save appears once the menu is shown and its buttons are
    // bound.
    MenuHandler::ShowSaveNotices();
}

// Also called directly by OpenSpecialThanks, so it may run twice before the next entry; hiding a
// hidden window and clearing an empty button change nothing.
void MainMenuState::ExitState(MenuHandler* owner) {
    MenuHandler::Show(owner->mainMenu.MainMenuWindow, false);
    MainMenu& m = owner->mainMenu;
    // Buttons missing from the scene come through as null, which Clear accepts. A button newly
    // bound in EnterState belongs in this list too.
    for (Button* b : {m.PlayButton.Get(), m.CustomizeButton.Get(), m.SettingsButton.Get(),
                      m.ViewStatisticsButton.Get(), m.QuitButton.Get(), m.SendFeedbackButton.Get(),
                      m.ControlsTutorialButton.Get(), m.SpecialThanksButton.Get(), m.LogInButton.Get()})
        MenuHandler::Clear(b);
}

void MainMenuState::UpdateState(MenuHandler*) {
    Debug::LogError("MainMenuState.UpdateState is not implemented: the menu does not update its states");
}

void MainMenuState::PlayGeneralGame(MenuHandler* owner) {
    // The chase is let in first so that its start is timed from the press; it is built at the end
    // of this frame, after the save below has reached the disk.
    if (PlayerStaticRunTimeData::maxTraveledDistancePerSession != 0) {
        owner->ActivateGeneralGameScene();
        SaveBeforeChase();
        return;
    }
    // First play: the controls come first, and the tutorial's OK starts the chase.
    owner->menu->ChangeState(ControlsTutorialState::Instance());
    owner->ShowBackButton(true);
    owner->SetBackButtonText("OK");
    // Must follow the ChangeState above: Bind drops whatever action the back button has by then,
    // so OK starts the chase and saves instead of doing anything bound earlier.
    MenuHandler::Bind(owner->backButton(),
                      {[owner] { owner->ActivateGeneralGameScene(); }, [] { SaveBeforeChase(); }});
}

void MainMenuState::OpenCustomization(MenuHandler* owner) {
    owner->menu->ChangeState(CustomizationState::Instance());
}
void MainMenuState::OpenSettings(MenuHandler* owner) {
    owner->menu->ChangeState(SettingsState::Instance());
}
void MainMenuState::OpenStatistics(MenuHandler* owner) {
    owner->menu->ChangeState(StatisticsState::Instance());
}
void MainMenuState::OpenControlsTutorial(MenuHandler* owner) {
    owner->menu->ChangeState(ControlsTutorialState::Instance());
}

// No change of state: the menu stays bound and visible while the platform deals with the address.
void MainMenuState::OpenFeedback(MenuHandler*) {
    Application::OpenURL(StoreUri());
}

void MainMenuState::OpenSpecialThanks(MenuHandler* owner) {
    // An overlay, not a screen: the machine stays in the main menu, which is only exited.
    ExitState(owner);
    owner->ShowBackButton(true);
    MenuHandler::Show(owner->specialThanks.SpecialThanksWindow, true);
    // The way back enters the state the machine already holds, which shows the window and binds
    // the buttons again after the ExitState above. The overlay and the back button are put away
    // after that, as neither belongs to the main menu's own window.
    MenuHandler::Bind(owner->backButton(),
                      {[owner] { owner->menu->ChangeState(MainMenuState::Instance()); },
                       [owner] { MenuHandler::Show(owner->specialThanks.SpecialThanksWindow, false); },
                       [owner] { owner->ShowBackButton(false); }});
}

void MainMenuState::CloseGame() {
    Application::Quit();
}

} // namespace ih
