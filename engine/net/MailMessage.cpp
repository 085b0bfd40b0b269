/*
 * Checks a mail and writes it out as header lines followed by a base64 body. Format repeats none
 * of the checks, so Problem has to return an empty string first; SmtpClient::Send calls them in
 * that order.
 */
#include "engine/net/MailMessage.h"

#include "engine/net/MailText.h"

namespace ih {

std::string MailMessage::Problem() const {
    if (!mailtext::IsPlainAddress(from)) return "the sender is not a plain mail address";
    if (!mailtext::IsPlainAddress(to)) return "the recipient is not a plain mail address";
    if (!replyTo.empty() && !mailtext::IsPlainAddress(replyTo))
        return "the reply address is not a plain mail address";
    if (!mailtext::IsOneCleanLine(subject)) return "the subject is not one line of text";
    return {};
}

std::string MailMessage::Format(std::time_t date, const std::string& messageToken) const {
    const std::string domain = from.substr(from.find('@') + 1);
    std::string out;
    out += "Date: " + mailtext::Rfc5322Date(date) + "\r\n";
    out += "Message-ID: <" + messageToken + "@" + domain + ">\r\n";
    out += "From: " + from + "\r\n";
    out += "To: " + to + "\r\n";
    if (!replyTo.empty()) out += "Reply-To: " + replyTo + "\r\n";
    out += "Subject: " + mailtext::HeaderText(subject) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    // Base64 carries any text (long lines, lines of dots, stray bytes) through every relay unchanged.
    out += "Content-Transfer-Encoding: base64\r\n";
    // The empty line ends the headers; a header added after it would become part of the body.
    out += "\r\n";
    out += mailtext::Base64(mailtext::CanonicalLineBreaks(body), 76);
    return out;
}

} // namespace ih
