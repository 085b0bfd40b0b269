#include "game/menu/ControlsQuestion.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/menu/LocalizedText.h"
#include "game/menu/WarningWindow.h"

namespace ih {

IH_REGISTER_COMPONENT(ControlsQuestion);

void ControlsQuestion::ShowHelp() {
    if (LocalizedText* help = GetComponent<LocalizedText>())
        WarningWindow::Instance()->ShowWarning(help->GetLocalizedText());
}

// Added while enabled and taken off when disabled, so a button shown again carries one action.
void ControlsQuestion::OnEnable() {
    if (Button* b = GetComponent<Button>()) {
        b->onClick.RemoveListener<&ControlsQuestion::ShowHelp>(this);
        b->onClick.AddListener<&ControlsQuestion::ShowHelp>(this);
    }
}

void ControlsQuestion::OnDisable() {
    if (Button* b = GetComponent<Button>()) b->onClick.RemoveListener<&ControlsQuestion::ShowHelp>(this);
}

} // namespace ih
