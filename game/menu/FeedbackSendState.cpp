/*
 * Runs the feedback form as a menu state and keeps count of what became of each press of Send.
 * SendReview passes the widgets to FeedbackSender, whose return value tells how the press was
 * taken, while the mail's outcome arrives later in a callback. Messages to the player go through
 * Tell, which also records the text for the run report. The counts live outside the state object,
 * in one static Tally.
 */
#include "game/menu/FeedbackSendState.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/RunReport.h"
#include "engine/ui/Button.h"
#include "game/menu/FeedbackSender.h"
#include "game/menu/MainMenuState.h"
#include "game/menu/MenuHandler.h"
#include "game/menu/WarningStrings.h"
#include "game/menu/WarningWindow.h"

#include <nlohmann/json.hpp>

namespace ih {

namespace {

struct Tally {
    int sent = 0, failed = 0, fillInRequests = 0, ignored = 0;
    std::string lastMessage;
};
// A function-local static is built on first use, so it is ready whenever the report callback or
// the form asks for it, whatever the order of static initialization.
Tally& Counts() {
    static Tally t;
    return t;
}

void Tell(const std::string& message) {
    Counts().lastMessage = message;
    WarningWindow::Instance()->ShowWarning(message);
}

// The run's report tells what the form did; the texts are what the player read.
const bool kReported = [] {
    // Registered while static objects are initialized, before any form is opened. The inner
    // function reads the counts when it is called, so the section shows their values at that
    // moment.
    RunReport::SetSection("feedback", [] {
        const Tally& t = Counts();
        return nlohmann::json{{"sent", t.sent},
                              {"failed", t.failed},
                              {"fillInRequests", t.fillInRequests},
                              {"ignored", t.ignored},
                              {"messageWindow", t.lastMessage}};
    });
    return true;
}();

} // namespace

FeedbackSendState* FeedbackSendState::Instance() {
    static FeedbackSendState s;
    return &s;
}

// The reference is to the live string, whose content changes with the next message; copy it to
// keep a text.
const std::string& FeedbackSendState::lastMessage() {
    return Counts().lastMessage;
}

void FeedbackSendState::EnterState(MenuHandler* owner) {
    MenuHandler::CountEntry("FeedbackSendState");
    Feedback& f = owner->feedBack;
    MenuHandler::Show(f.FeedbackWindow, true);
    // These listeners are added on each entry, so ExitState has to clear them; otherwise a second
    // visit would send the form twice on one press.
    if (Button* store = f.GoToGoogleButton.Get()) store->onClick.AddListener([] { GoToGooglePlayPage(); });
    if (Button* send = f.SendButton.Get()) send->onClick.AddListener([this, owner] { SendReview(owner); });
    owner->ShowBackButton(true);
    MenuHandler::Bind(owner->backButton(), {[this, owner] { BackToMainMenu(owner); }});
}

void FeedbackSendState::ExitState(MenuHandler* owner) {
    Feedback& f = owner->feedBack;
    MenuHandler::Show(f.FeedbackWindow, false);
    MenuHandler::Clear(f.GoToGoogleButton.Get());
    MenuHandler::Clear(f.SendButton.Get());
    owner->ShowBackButton(false);
}

void FeedbackSendState::UpdateState(MenuHandler*) {
    Debug::LogError("FeedbackSendState.UpdateState is not implemented: the menu does not update its states");
}

void FeedbackSendState::SendReview(MenuHandler* owner) {
    // The result may come after the player has left the form, or the menu scene itself.
    Handle<MenuHandler> menu = owner;
    auto press = FeedbackSender::SendReview(owner->feedBack, [menu](const MailResult& result) {
        if (result.sent)
            Counts().sent++;
        else
            Counts().failed++;
        // The result is counted before this check, so a mail that finishes after the menu is gone
        // still appears in the report, just without a message window.
        if (!menu.Get()) return;
        Tell(result.sent ? WarningStrings::ThanksForReview() : result.error);
    });
    // An ignored press is counted but shows nothing. A press that was accepted needs no branch,
    // because the callback above reports its result.
    if (press == FeedbackSender::Press::FillInRequest) {
        Counts().fillInRequests++;
        Tell(WarningStrings::FillStringsRequest());
    } else if (press == FeedbackSender::Press::Ignored) {
        Counts().ignored++;
    }
}

void FeedbackSendState::GoToGooglePlayPage() {
    Application::OpenURL(MainMenuState::StoreUri());
}

void FeedbackSendState::BackToMainMenu(MenuHandler* owner) {
    owner->menu->ChangeState(MainMenuState::Instance());
}

} // namespace ih
