/*
 * Passes the feedback form's widget handles to a FieldVisitor, each under the name of its member;
 * a widget added to the struct needs its own line here to be visited.
 */
#include "game/menu/Feedback.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/FeedbackQuestion.h"

namespace ih {

void Feedback::VisitFields(FieldVisitor& v) {
    v.Field("FeedbackWindow", FeedbackWindow);
    v.Field("QuickQuestions", QuickQuestions);
    v.Field("SendButton", SendButton);
    v.Field("GoToGoogleButton", GoToGoogleButton);
    v.Field("senderReview", senderReview);
    v.Field("senderDevice", senderDevice);
    v.Field("senderMail_Adress", senderMail_Adress);
    v.Field("sendingIndicator", sendingIndicator);
}

} // namespace ih
