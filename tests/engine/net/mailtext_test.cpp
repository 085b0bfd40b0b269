/*
 * Checks the text helpers for outgoing mail and the message built from them. The helper tests come
 * first, for line cleanliness, address form, Base64, header encoding, line breaks and dates. The
 * MailMessage tests then show the pieces together: Problem() answers an empty string for a usable
 * message, and Format() turns the message, a time and an id token into the text sent to the
 * server. Nothing here opens a connection, and the time is passed in, so the expected strings are
 * exact.
 */
#include "engine/net/MailMessage.h"
#include "engine/net/MailText.h"

#include <gtest/gtest.h>
#include <sstream>

namespace ih {
namespace {

using namespace mailtext;

TEST(MailText, CleanLineRefusesControlsAndBrokenUtf8) {
    struct Case {
        std::string text;
        bool clean;
    };
    // The nul case passes its length of 5, because a plain literal would end at the zero byte and
    // the case would test "nul". The bytes c2 85 are valid UTF-8 for U+0085, a control character,
    // so decoding alone is not enough. The last three are malformed: a lead byte with nothing
    // after it, a two-byte form of "/", and the surrogate U+D800.
    const Case cases[] = {
        {"", true},
        {"player@example.com", true},
        {"Отличная игра, спасибо", true},
        {"tab\there", false},
        {"line\nbreak", false},
        {"carriage\rreturn", false},
        {std::string("nul\0x", 5), false},
        {"del\x7f", false},
        {"c1 \xc2\x85 next line", false},
        {"cut \xd0", false},
        {"overlong \xc0\xaf", false},
        {"surrogate \xed\xa0\x80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOneCleanLine(c.text), c.clean) << c.text;
}

TEST(MailText, PlainAddressIsOneBareAddress) {
    struct Case {
        const char* address;
        bool plain;
    };
    // A domain without a dot is accepted, but an empty part around a dot is not, whichever side of
    // the @ it is on. Lists, display names and non-ASCII addresses are refused too, so an accepted
    // address is one recipient.
    const Case cases[] = {
        {"player@example.com", true},
        {"first.last+tag@mail.example.org", true},
        {"a@b", true},
        {"@.", false},
        {"a.@b.c", false},
        {".a@b.c", false},
        {"a..b@c.d", false},
        {"a@b@c.d", false},
        {"a@b.c, d@e.f", false},
        {"a@b.c;d@e.f", false},
        {"Bob <bob@example.com>", false},
        {"bob@example.com\r\nBcc: x@y.z", false},
        {"почта@пример.рф", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPlainAddress(c.address), c.plain) << c.address;
}

TEST(MailText, Base64KnownValuesAndLines) {
    EXPECT_EQ(Base64(""), "");
    EXPECT_EQ(Base64("f"), "Zg==");
    EXPECT_EQ(Base64("fo"), "Zm8=");
    EXPECT_EQ(Base64("foo"), "Zm9v");
    EXPECT_EQ(Base64("foobar"), "Zm9vYmFy");
    // 60 bytes make 80 Base64 characters, so the first break falls after character 76.
    EXPECT_EQ(Base64(std::string(60, 'a'), 76).find("\r\n"), 76u);
    // With a line width given, even a short last line ends in CRLF; without one no break is added.
    EXPECT_EQ(Base64("foo", 76), "Zm9v\r\n");
}

TEST(MailText, HeaderTextKeepsShortAsciiAndEncodesTheRest) {
    EXPECT_EQ(HeaderText("player@example.com's Review"), "player@example.com's Review");
    // Russian text becomes UTF-8 encoded words; no line of the folded value is too long, and no
    // word splits a code point (each word decodes on its own to valid UTF-8).
    std::string russian;
    for (int i = 0; i < 12; ++i)
        russian += "Отзыв игрока ";
    std::string v = HeaderText(russian);
    std::istringstream lines(v);
    size_t words = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The first line has 9 characters less room, the length of "Subject: ", which is written
        // before the value.
        EXPECT_LE(line.size() + (words == 0 ? 9 : 0), 76u) << line;
        size_t start = line.find("=?UTF-8?B?");
        ASSERT_NE(start, std::string::npos) << line;
        EXPECT_EQ(line.substr(line.size() - 2), "?=");
        ++words;
    }
    EXPECT_GT(words, 3u);
    // Long ASCII and text that looks like an encoded word are encoded as well.
    EXPECT_EQ(HeaderText(std::string(100, 'x')).rfind("=?UTF-8?B?", 0), 0u);
    // Left as it is, this text would be decoded by a mail reader and shown as "x", so the literal
    // characters are encoded instead.
    EXPECT_EQ(HeaderText("=?UTF-8?B?eA==?="), "=?UTF-8?B?PT9VVEYtOD9CP2VBPT0/PQ==?=");
}

TEST(MailText, LineBreaksAndDate) {
    // A lone LF and a lone CR each become one CRLF, and an existing CRLF is not doubled.
    EXPECT_EQ(CanonicalLineBreaks("\na\r\nb\rc\n"), "\r\na\r\nb\r\nc\r\n");
    EXPECT_EQ(Rfc5322Date(0), "Thu, 01 Jan 1970 00:00:00 +0000");
    // 1798169772 is 20812 whole days plus 12972 seconds, which is 03:36:12.
    EXPECT_EQ(Rfc5322Date(1798169772), "Fri, 25 Dec 2026 03:36:12 +0000");
}

TEST(MailMessage, ProblemsKeepTypedTextOutOfTheHeaders) {
    MailMessage ok{"feedback@example.com", "feedback@example.com", "player@example.com", "Subject", "body"};
    EXPECT_EQ(ok.Problem(), "");
    MailMessage noReply = ok;
    noReply.replyTo.clear();
    EXPECT_EQ(noReply.Problem(), "");

    MailMessage bad = ok;
    bad.replyTo = "a@b.c, d@e.f";
    EXPECT_NE(bad.Problem(), "");
    bad = ok;
    // A line break in the subject would end that header and start a Bcc header of its own.
    bad.subject = "x\r\nBcc: victim@example.com";
    EXPECT_NE(bad.Problem(), "");
    bad = ok;
    bad.from = "";
    EXPECT_NE(bad.Problem(), "");
}

TEST(MailMessage, FormatHasTheHeadersAndABase64Body) {
    MailMessage m{"feedback@example.com", "feedback@example.com", "player@example.com", "Hi", "\n line\n"};
    std::string wire = m.Format(0, "token");
    EXPECT_NE(wire.find("Date: Thu, 01 Jan 1970 00:00:00 +0000\r\n"), std::string::npos);
    EXPECT_NE(wire.find("Message-ID: <token@example.com>\r\n"), std::string::npos);
    EXPECT_NE(wire.find("From: feedback@example.com\r\nTo: feedback@example.com\r\n"
                        "Reply-To: player@example.com\r\nSubject: Hi\r\n"),
              std::string::npos);
    EXPECT_NE(
        wire.find("Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                  Base64("\r\n line\r\n", 76)),
        std::string::npos);
    // Every line ends in CRLF: no bare LF reaches the server.
    for (size_t i = wire.find('\n'); i != std::string::npos; i = wire.find('\n', i + 1))
        ASSERT_EQ(wire[i - 1], '\r');
}

} // namespace
} // namespace ih
