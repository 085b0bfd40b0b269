#pragma once
#include <string>

namespace ih {

/// Where and as whom mail is sent. Read from the settings ("mail.*" keys in config/settings.json,
/// or IRONHAUL_MAIL_* in the environment); nothing here has a value in code except the port and
/// the timeout. The password is a secret: nothing prints, logs or reports it.
struct SmtpSettings {
    static constexpr int kDefaultPort = 587;
    static constexpr int kDefaultTimeoutMs = 20000;

    /// Host name or address of the mail server ("mail.host").
    std::string host;
    /// "mail.port", 1..65535.
    int port = kDefaultPort;
    /// The account: both the user name for authentication and the feedback address ("mail.mailbox").
    std::string mailbox;
    /// "mail.password".
    std::string password;
    /// Whole send, connection included, in milliseconds ("mail.timeoutMs", > 0).
    int timeoutMs = kDefaultTimeoutMs;
    /// Optional PEM file of extra certificate authorities trusted besides the system's
    /// ("mail.caFile"), for a self-hosted server.
    std::string caFile;

    static SmtpSettings FromSettings();
    /// Empty when the settings can be used; otherwise a one-line reason naming the setting.
    std::string Problem() const;
};

} // namespace ih
