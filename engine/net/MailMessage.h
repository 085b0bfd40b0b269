#pragma once
#include <ctime>
#include <string>

namespace ih {

/// One plain-text mail. Addresses are bare ASCII addresses ("name@example.com"); the subject and
/// body are UTF-8 and are encoded for the wire by Format.
struct MailMessage {
    std::string from;
    std::string to;
    /// Where replies go; empty for none.
    std::string replyTo;
    /// One line of UTF-8.
    std::string subject;
    /// UTF-8 text; lines may end in "\n" or "\r\n".
    std::string body;

    /// Empty when the message can be sent; otherwise a one-line reason. The addresses must be bare
    /// addresses and the subject one clean line, so nothing typed can add or split a header.
    std::string Problem() const;
    /// The message as it goes on the wire: headers (Date, Message-ID, From, To, Reply-To, Subject,
    /// MIME) then the body as base64 UTF-8 text, every line ending in CRLF. `date` is UTC seconds
    /// since the epoch; `messageToken` makes the Message-ID unique.
    std::string Format(std::time_t date, const std::string& messageToken) const;
};

} // namespace ih
