/*
 * Shows and hides a message by switching the carrier's direct children; no flag is stored, so the
 * shown state is read back from those children.
 */
#include "game/menu/WarningWindow.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ih {

IH_REGISTER_COMPONENT(WarningWindow);

void WarningWindow::VisitFields(FieldVisitor& v) {
    v.Field("warningText", warningText);
    v.Field("okButton", okButton);
}

void WarningWindow::ShowWarning(const std::string& message) {
    ShowDetails(true);
    if (Text* t = warningText.Get()) t->SetText(message);
    if (Button* ok = okButton.Get()) {
        // Cleared first, so repeated warnings leave one listener on the button instead of one per
        // call.
        ok->onClick.RemoveAllListeners();
        ok->onClick.AddListener([this] { ShowDetails(false); });
    }
}

void WarningWindow::ShowDetails(bool enabled) {
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i)
        t->GetChild(i)->gameObject()->SetActive(enabled);
    if (!enabled)
        if (Button* ok = okButton.Get()) ok->onClick.RemoveAllListeners();
}

// One active child is enough for a yes, whoever switched it on; a window without children reports
// false.
bool WarningWindow::isShown() const {
    const Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->activeSelf()) return true;
    return false;
}

} // namespace ih
