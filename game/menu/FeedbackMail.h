#pragma once
#include "engine/net/MailMessage.h"

#include <string>
#include <string_view>
#include <vector>

namespace ih {

/// The feedback mail: what the form must hold before it is sent, and the mail made from it.
struct FeedbackMail {
    /// Characters of the line between the answers and the review.
    static constexpr int kRuleLength = 59;

    /// Whether the typed fields may be sent. The address must hold an at sign and a dot (anywhere,
    /// in any order) and the device must not be empty. Both go into the mail's header or its
    /// answer lines, so both must be one line of text without control characters, and the address
    /// must be one address: no second at sign, no list separator (comma or semicolon).
    static bool FormIsComplete(std::string_view address, std::string_view device);

    /// The typed address followed by "'s Review".
    static std::string Subject(std::string_view address);
    /// The answer lines, the device line, the rule and the review: for each answer a line break,
    /// a space and the answer; a line break and " Device : " with the device; a line break, the
    /// rule, a space and a line break; then the review as typed.
    static std::string Body(const std::vector<std::string>& answers, std::string_view device,
                            std::string_view review);
    /// The mail to the feedback mailbox, from it (our account sends only in its own name), with
    /// the typed address as Reply-To when it is a bare address (otherwise it is only in the
    /// subject).
    static MailMessage Compose(const std::string& mailbox, std::string_view address,
                               const std::vector<std::string>& answers, std::string_view device,
                               std::string_view review);
};

} // namespace ih
