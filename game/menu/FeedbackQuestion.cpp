/*
 * Keeps the yes and no toggles of a feedback question opposite to each other and turns them into
 * an answer line. Awake ties each toggle's change event to a handler that sets the other one, and
 * GetAnswer reads the result.
 */
#include "game/menu/FeedbackQuestion.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace ih {

IH_REGISTER_COMPONENT(FeedbackQuestion);

namespace {
std::string AnswerWord(const Toggle* toggle) {
    const Text* word = toggle ? toggle->GetComponentInChildren<Text>(true) : nullptr;
    return word ? word->text : std::string();
}
} // namespace

void FeedbackQuestion::VisitFields(FieldVisitor& v) {
    v.Field("questionText", questionText);
    v.Field("yes", yes);
    v.Field("no", no);
}

void FeedbackQuestion::Awake() {
    Toggle* y = yes.Get();
    Toggle* n = no.Get();
    // Both toggles are cleared silently and before the listeners are attached; with the mirroring
    // active, switching one off would switch the other on.
    if (y) y->SetIsOnWithoutNotify(false);
    if (n) n->SetIsOnWithoutNotify(false);
    if (y) y->onValueChanged.AddListener<&FeedbackQuestion::YesChanged>(this);
    if (n) n->onValueChanged.AddListener<&FeedbackQuestion::NoChanged>(this);
}

void FeedbackQuestion::YesChanged(bool) {
    ChangeMirrorAnswer(yes.Get(), no.Get());
}

void FeedbackQuestion::NoChanged(bool) {
    ChangeMirrorAnswer(no.Get(), yes.Get());
}

// Switching a toggle off also switches its partner on, so a touched question cannot return to both
// being off.
void FeedbackQuestion::ChangeMirrorAnswer(Toggle* changedToggle, Toggle* toggleToChange) {
    // The mirrored change fires the other toggle's listener, which finds this one already right
    // and stops there.
    if (changedToggle && toggleToChange) toggleToChange->SetIsOn(!changedToggle->isOn);
}

std::string FeedbackQuestion::GetAnswer() const {
    const Text* q = questionText.Get();
    const Toggle* y = yes.Get();
    // A missing label or toggle gives an empty string, so the " : " separator is there in any
    // case.
    return (q ? q->text : std::string()) + " : " + AnswerWord(y && y->isOn ? y : no.Get());
}

} // namespace ih
