#pragma once
#include "engine/core/Component.h"

namespace ih {

/// A help button that explains itself: pressing it shows the message window with the button's own
/// bilingual text (the LocalizedText on the same object) in the current language.
class ControlsQuestion final : public Component {
    IH_COMPONENT(ControlsQuestion)
public:
    /// Shows the help text.
    void ShowHelp();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace ih
