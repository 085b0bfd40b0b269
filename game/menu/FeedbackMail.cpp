/*
 * Checks the typed feedback fields and builds the mail from them. FormIsComplete is a separate
 * test that Compose does not repeat, so callers have to run it first; Compose then joins Subject
 * and Body into one message.
 */
#include "game/menu/FeedbackMail.h"

#include "engine/net/MailText.h"

namespace ih {

bool FeedbackMail::FormIsComplete(std::string_view address, std::string_view device) {
    if (address.empty() || device.empty()) return false;
    if (address.find('@') == std::string_view::npos || address.find('.') == std::string_view::npos)
        return false;
    if (!mailtext::IsOneCleanLine(address) || !mailtext::IsOneCleanLine(device)) return false;
    const size_t at = address.find('@');
    if (address.find('@', at + 1) != std::string_view::npos) return false;
    return address.find_first_of(",;") == std::string_view::npos;
}

std::string FeedbackMail::Subject(std::string_view address) {
    return std::string(address) + "'s Review";
}

std::string FeedbackMail::Body(const std::vector<std::string>& answers, std::string_view device,
                               std::string_view review) {
    std::string body;
    // Each piece brings its own leading line break, so the body starts with one even when there
    // are no answers.
    for (const std::string& answer : answers)
        body += "\n " + answer;
    body += "\n Device : ";
    body += device;
    body += "\n" + std::string(kRuleLength, '-') + " \n";
    body += review;
    return body;
}

MailMessage FeedbackMail::Compose(const std::string& mailbox, std::string_view address,
                                  const std::vector<std::string>& answers, std::string_view device,
                                  std::string_view review) {
    MailMessage m;
    m.from = mailbox;
    m.to = mailbox;
    // Phone keyboards often leave a space after a completed word.
    std::string_view trimmed = address;
    while (!trimmed.empty() && trimmed.front() == ' ')
        trimmed.remove_prefix(1);
    while (!trimmed.empty() && trimmed.back() == ' ')
        trimmed.remove_suffix(1);
    if (mailtext::IsPlainAddress(trimmed)) m.replyTo = std::string(trimmed);
    // The subject keeps the address as typed, outer spaces included; only Reply-To uses the
    // trimmed form.
    m.subject = Subject(address);
    m.body = Body(answers, device, review);
    return m;
}

} // namespace ih
