#pragma once
#include "engine/core/Component.h"

namespace ih {

/// Put on a button of a menu screen (the settings window's "Feedback"): its press switches the
/// menu to the feedback form.
class OpenFeedbackForm final : public Component {
    IH_COMPONENT(OpenFeedbackForm)
public:
    void Start() override;

private:
    void Open();
};

} // namespace ih
