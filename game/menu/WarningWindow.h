#pragma once
#include "engine/core/Object.h"
#include "game/framework/Singleton.h"

#include <string>

namespace ih {

class Button;
class Text;

/// The modal message window. Its widgets are the direct children of the carrier object, which stays
/// active itself; there is no queue: a new message replaces the text on screen and one OK closes
/// the window.
class WarningWindow final : public Singleton<WarningWindow> {
    IH_COMPONENT(WarningWindow)
public:
    /// The label that shows the message.
    Handle<Text> warningText;
    /// Closes the window; its actions are replaced by every ShowWarning.
    Handle<Button> okButton;

    /// Shows the window with `message` (UTF-8, colour mark-up allowed); OK closes it.
    void ShowWarning(const std::string& message);
    /// Shows or hides every direct child; hiding also clears OK's actions.
    void ShowDetails(bool enabled);
    /// Whether the window's widgets show.
    bool isShown() const;

    void VisitFields(FieldVisitor& v) override;
};

} // namespace ih
