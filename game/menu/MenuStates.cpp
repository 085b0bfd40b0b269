/*
 * Implements the menu screens that consist of one window and the shared back button.
 * WindowMenuState does the showing and hiding, while each concrete state supplies its window, its
 * name and, for statistics, extra work through Entered. Leaving goes through the owner's state
 * machine, which switches to MainMenuState.
 */
#include "game/menu/MenuStates.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/menu/MainMenuState.h"
#include "game/menu/MenuHandler.h"
#include "game/menu/PlayerStatisticsViewer.h"

namespace ih {

void WindowMenuState::EnterState(MenuHandler* owner) {
    MenuHandler::CountEntry(Name());
    MenuHandler::Show(Window(owner), true);
    Entered(owner);
    owner->ShowBackButton(true);
    // Bind drops the button's earlier actions first, so a press does not also run what another
    // screen bound. The lambda may keep this because the states here are function-local statics,
    // which outlive the menu scene.
    MenuHandler::Bind(owner->backButton(), {[this, owner] { BackToMainMenu(owner); }});
}

void WindowMenuState::ExitState(MenuHandler* owner) {
    MenuHandler::Show(Window(owner), false);
    owner->ShowBackButton(false);
}

void WindowMenuState::UpdateState(MenuHandler*) {
    Debug::LogError(std::string(Name()) +
                    ".UpdateState is not implemented: the menu does not update its states");
}

void WindowMenuState::BackToMainMenu(MenuHandler* owner) {
    owner->menu->ChangeState(MainMenuState::Instance());
}

SettingsState* SettingsState::Instance() {
    static SettingsState s;
    return &s;
}
Handle<GameObject>& SettingsState::Window(MenuHandler* owner) const {
    return owner->settings.SettingsWindow;
}

StatisticsState* StatisticsState::Instance() {
    static StatisticsState s;
    return &s;
}
Handle<GameObject>& StatisticsState::Window(MenuHandler* owner) const {
    return owner->statistics.StatisticsWindow;
}
// Runs on every entry, so the rows show the save as it is now.
void StatisticsState::Entered(MenuHandler*) {
    PlayerStatisticsViewer::Instance()->RefreshStatistics();
}

ControlsTutorialState* ControlsTutorialState::Instance() {
    static ControlsTutorialState s;
    return &s;
}
Handle<GameObject>& ControlsTutorialState::Window(MenuHandler* owner) const {
    return owner->controlsTutorial.controlsTutprialWindow;
}

} // namespace ih
