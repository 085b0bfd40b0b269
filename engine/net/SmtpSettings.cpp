/*
 * Reads the mail settings and checks them. FromSettings does no checking itself and passes
 * defaults for the port and the timeout. SmtpClient::Send calls Problem and gives up on a
 * non-empty answer before it uses them.
 */
#include "engine/net/SmtpSettings.h"

#include "engine/core/Settings.h"
#include "engine/net/MailText.h"

namespace ih {

SmtpSettings SmtpSettings::FromSettings() {
    SmtpSettings s;
    s.host = Settings::GetString("mail.host");
    s.port = Settings::GetInt("mail.port", kDefaultPort);
    s.mailbox = Settings::GetString("mail.mailbox");
    s.password = Settings::GetString("mail.password");
    s.timeoutMs = Settings::GetInt("mail.timeoutMs", kDefaultTimeoutMs);
    s.caFile = Settings::GetString("mail.caFile");
    return s;
}

std::string SmtpSettings::Problem() const {
    if (host.empty()) return "mail is not set up: mail.host is empty";
    // The host goes into the server URL, so it may only be a name or an address.
    for (char c : host) {
        // Colons and brackets are let in for IPv6 addresses. Characters such as "/", "@" or "?"
        // would change how the URL is split.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '-' || c == ':' || c == '[' || c == ']';
        if (!ok) return "mail.host is not a host name";
    }
    if (port < 1 || port > 65535) return "mail.port must be 1..65535";
    if (!mailtext::IsPlainAddress(mailbox)) return "mail is not set up: mail.mailbox is not a mail address";
    if (password.empty()) return "mail is not set up: mail.password is empty";
    // curl takes a timeout of 0 as no limit.
    if (timeoutMs <= 0) return "mail.timeoutMs must be above 0";
    return {};
}

} // namespace ih
