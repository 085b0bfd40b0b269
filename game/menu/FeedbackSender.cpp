/*
 * Turns the filled-in feedback form into one mail and hands it to the mail service, with a
 * process-wide flag that lets one mail be under way at a time. The form is checked before the flag
 * is raised, so a refused press changes nothing. The completion callback undoes what the press set
 * up and then reports to the caller.
 */
#include "game/menu/FeedbackSender.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/net/MailService.h"
#include "engine/ui/Text.h"
#include "game/menu/Feedback.h"
#include "game/menu/FeedbackMail.h"
#include "game/menu/FeedbackQuestion.h"

namespace ih {

namespace {
std::string TextOf(const Handle<Text>& label) {
    const Text* t = label.Get();
    return t ? t->text : std::string();
}
} // namespace

FeedbackSender::Press FeedbackSender::SendReview(const Feedback& form, Done done) {
    if (s_sending) return Press::Ignored;
    const std::string address = TextOf(form.senderMail_Adress);
    const std::string device = TextOf(form.senderDevice);
    if (!FeedbackMail::FormIsComplete(address, device)) return Press::FillInRequest;

    std::vector<std::string> answers;
    for (const Handle<FeedbackQuestion>& q : form.QuickQuestions)
        if (const FeedbackQuestion* question = q.Get()) answers.push_back(question->GetAnswer());
    SmtpSettings settings = SmtpSettings::FromSettings();
    MailMessage message =
        FeedbackMail::Compose(settings.mailbox, address, answers, device, TextOf(form.senderReview));

    // Raised before Send, so that even a completion that ran at once would leave the flag lowered.
    s_sending = true;
    Handle<GameObject> indicator = form.sendingIndicator;
    if (GameObject* g = indicator.Get()) g->SetActive(true);
    MailService::Get().Send(std::move(settings), std::move(message),
                            [indicator, done = std::move(done)](const MailResult& result) {
                                s_sending = false;
                                if (GameObject* g = indicator.Get()) g->SetActive(false);
                                if (result.sent)
                                    Debug::Log("feedback mail sent");
                                else
                                    Debug::LogWarning("feedback mail not sent: " + result.error);
                                // Runs last, with the flag already down, so `done` may itself
                                // start another mail.
                                if (done) done(result);
                            });
    return Press::Sending;
}

} // namespace ih
