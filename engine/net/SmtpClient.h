#pragma once
#include "engine/net/MailMessage.h"
#include "engine/net/SmtpSettings.h"

#include <atomic>
#include <string>

namespace ih {

/// How a send ended. `error` is the mail client's own account of a failure (with the server's
/// last refusal when there was one); it never contains the password.
struct MailResult {
    bool sent = false;
    std::string error;
};

/// Sends one message over SMTP and returns when it is done (call it off the main thread; see
/// MailService). The connection must switch to TLS with STARTTLS before anything else is said,
/// and never goes on in the clear; the server's certificate and name are checked against the
/// system's trust store plus the settings' extra CA file; the login is the configured account
/// only (never netrc or other stored credentials). The whole send is bounded by the timeout.
class SmtpClient {
public:
    /// `cancel`, when set by another thread, ends the send early with a failure.
    static MailResult Send(const SmtpSettings& settings, const MailMessage& message,
                           const std::atomic<bool>* cancel = nullptr);
    /// `text` with every trace of the password (plain, or inside an AUTH PLAIN token) masked.
    static std::string Scrub(std::string text, const SmtpSettings& settings);
};

} // namespace ih
