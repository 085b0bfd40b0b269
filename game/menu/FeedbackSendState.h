#pragma once
#include "game/framework/StateMachine.h"

#include <string>

namespace ih {

class MenuHandler;

/// The feedback form screen (the menu handler's `feedBack` widgets). Send mails the form without
/// holding up the screen (see FeedbackSender) and the message window tells the player how it went:
/// thanks, the fill-in request, or the mail client's own error. The store button opens the game's
/// page in the store app; the shared back button returns to the main menu.
class FeedbackSendState final : public State<MenuHandler> {
public:
    static FeedbackSendState* Instance();

    /// Shows the form and binds its buttons and the back button.
    void EnterState(MenuHandler* owner) override;
    /// Hides the form and the back button and clears the form's buttons.
    void ExitState(MenuHandler* owner) override;
    /// The menu never updates its states per frame; calling this is a programming error.
    void UpdateState(MenuHandler* owner) override;

    /// Validates, composes and sends the form's mail.
    void SendReview(MenuHandler* owner);
    /// Opens the store page of this application.
    static void GoToGooglePlayPage();
    void BackToMainMenu(MenuHandler* owner);

    /// The last text the form put into the message window ("" before any).
    static const std::string& lastMessage();
};

} // namespace ih
