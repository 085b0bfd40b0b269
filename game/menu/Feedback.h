#pragma once
#include "engine/core/Object.h"

#include <vector>

namespace ih {

class Button;
class FeedbackQuestion;
class FieldVisitor;
class GameObject;
class Text;

/// The widgets of the feedback form, all authored in the menu scene. The three labels are those of
/// the form's text fields and hold what the player typed; nothing in the game writes them.
struct Feedback {
    Handle<GameObject> FeedbackWindow;
    /// In display order.
    std::vector<Handle<FeedbackQuestion>> QuickQuestions;
    Handle<Button> SendButton;
    Handle<Button> GoToGoogleButton;
    Handle<Text> senderReview;
    Handle<Text> senderDevice;
    Handle<Text> senderMail_Adress;
    /// Shown while a mail is on its way, hidden otherwise.
    Handle<GameObject> sendingIndicator;

    void VisitFields(FieldVisitor& v);
};

} // namespace ih
