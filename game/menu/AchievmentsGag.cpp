/*
 * Links the button on the same object, if there is one, to the shared warning window; the listener
 * is added in Start, so the button does nothing before that.
 */
#include "game/menu/AchievmentsGag.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/menu/WarningStrings.h"
#include "game/menu/WarningWindow.h"

namespace ih {

IH_REGISTER_COMPONENT(AchievmentsGag);

void AchievmentsGag::ShowNotImplemented() {
    WarningWindow::Instance()->ShowWarning(WarningStrings::NotImplementedFunc());
}

void AchievmentsGag::Start() {
    if (Button* b = GetComponent<Button>()) b->onClick.AddListener<&AchievmentsGag::ShowNotImplemented>(this);
}

} // namespace ih
