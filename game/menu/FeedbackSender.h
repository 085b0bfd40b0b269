#pragma once
#include "engine/net/SmtpClient.h"

#include <cstdint>
#include <functional>

namespace ih {

struct Feedback;

/// Sends the feedback form as a mail without holding up the screen. While a mail is on its way the
/// form shows its sending indicator and further presses of Send are ignored; the result comes back
/// on the main thread. The mail account comes from the settings (SmtpSettings).
class FeedbackSender {
public:
    /// What a press of Send did.
    enum class Press : uint8_t {
        FillInRequest, ///< the form is incomplete: nothing is sent
        Sending,       ///< a mail is on its way; `done` will run
        Ignored,       ///< an earlier mail is still on its way
    };
    /// Runs on the main thread once the mail is sent or has failed (with the mail client's error).
    using Done = std::function<void(const MailResult& result)>;

    /// Validates, composes and sends the form's mail.
    static Press SendReview(const Feedback& form, Done done);
    /// A mail is on its way.
    static bool sending() { return s_sending; }

private:
    static inline bool s_sending = false;
};

} // namespace ih
