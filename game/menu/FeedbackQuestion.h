#pragma once
#include "engine/core/Component.h"

#include <string>

namespace ih {

class Text;
class Toggle;

/// One yes/no quick question of the feedback form. The two toggles mirror each other: both start
/// off, and from the player's first touch on exactly one is on. The answer word of a toggle is the
/// first text label under it (authored, for example "Yes" and "No").
class FeedbackQuestion final : public Component {
    IH_COMPONENT(FeedbackQuestion)
public:
    Handle<Text> questionText;
    Handle<Toggle> yes;
    Handle<Toggle> no;

    void VisitFields(FieldVisitor& v) override;
    /// Switches both toggles off and ties each to the other.
    void Awake() override;

    /// Sets `toggleToChange` to the opposite of `changedToggle`.
    static void ChangeMirrorAnswer(Toggle* changedToggle, Toggle* toggleToChange);
    /// "<question> : <answer word>": the word of `yes` when it is on, otherwise that of `no` (an
    /// untouched question thus answers with the word of `no`).
    std::string GetAnswer() const;

private:
    void YesChanged(bool);
    void NoChanged(bool);
};

} // namespace ih
