/*
 * Makes the button on the same object switch the menu to the feedback form.
 */
#include "game/menu/OpenFeedbackForm.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/menu/FeedbackSendState.h"
#include "game/menu/MenuHandler.h"

namespace ih {

IH_REGISTER_COMPONENT(OpenFeedbackForm);

void OpenFeedbackForm::Start() {
    if (Button* b = GetComponent<Button>()) b->onClick.AddListener<&OpenFeedbackForm::Open>(this);
}

void OpenFeedbackForm::Open() {
    MenuHandler* menu = MenuHandler::Instance();
    // The state machine is created only when the handler is enabled, so both pointers are checked;
    // without them the press does nothing.
    if (menu && menu->menu) menu->menu->ChangeState(FeedbackSendState::Instance());
}

} // namespace ih
