#pragma once
#include "game/framework/StateMachine.h"

#include <string>

namespace ih {

class MenuHandler;

/// The main menu: shows its window and binds its buttons on entry (after reading the save back
/// in), hides the window and clears the buttons on exit.
class MainMenuState final : public State<MenuHandler> {
public:
    static MainMenuState* Instance();

    void EnterState(MenuHandler* owner) override;
    void ExitState(MenuHandler* owner) override;
    /// The menu never updates its states per frame; calling this is a programming error.
    void UpdateState(MenuHandler* owner) override;

    /// Starts a chase, or, while the best distance of a session is still 0, shows the controls
    /// tutorial whose OK starts it.
    void PlayGeneralGame(MenuHandler* owner);
    /// The customization screen (truck and gun shop).
    void OpenCustomization(MenuHandler* owner);
    void OpenSettings(MenuHandler* owner);
    void OpenStatistics(MenuHandler* owner);
    void OpenControlsTutorial(MenuHandler* owner);
    /// Hands the store page of this application to the platform's URL opener.
    void OpenFeedback(MenuHandler* owner);
    /// Shows the special-thanks overlay over an exited main menu; its back button re-enters it.
    void OpenSpecialThanks(MenuHandler* owner);
    void CloseGame();

    /// The store page of this application: "market://details?id=" and the application identifier.
    static std::string StoreUri();
};

} // namespace ih
