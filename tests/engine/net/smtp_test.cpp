/*
 * Runs the SMTP client and the mail service against a test server on the loopback address. A test
 * starts the server in one mode, which also fills the settings, then may spoil a setting, sends,
 * and compares the result with what the server recorded. The server's lists of logins and mails
 * show what really left the client, so the failing cases can prove that nothing was sent. The last
 * test adds the service, which sends in the background and hands the result over when polled on
 * the main thread.
 */
#include "engine/core/Application.h"
#include "engine/net/MailService.h"
#include "engine/net/SmtpClient.h"
#include "tests/support/SmtpTestServer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace ih {
namespace {

using test::SmtpTestServer;

// One loopback server per test and the settings that reach it.
class SmtpTest : public ::testing::Test {
protected:
    // Call this first and change settings afterwards, since it overwrites the host, port, login,
    // CA file and timeout. A failed ASSERT here leaves only this helper, not the test that called
    // it.
    void StartServer(SmtpTestServer::Mode mode) {
        std::string error;
        ASSERT_TRUE(server.Start(mode, error)) << error;
        settings.host = "127.0.0.1";
        settings.port = server.port();
        settings.mailbox = SmtpTestServer::kLogin;
        settings.password = SmtpTestServer::kPassword;
        settings.caFile = server.caFile();
        settings.timeoutMs = 10000;
    }
    // The body gathers what transport can damage: a leading empty line, leading spaces, non-ASCII
    // text and a line holding a single dot.
    MailMessage Message() const {
        return {SmtpTestServer::kLogin, SmtpTestServer::kLogin, "player@example.com",
                "Отзыв player@example.com", "\n Вопрос : да\n line two\n.\n"};
    }
    void ExpectNoSecret(const std::string& text) {
        EXPECT_EQ(text.find(SmtpTestServer::kPassword), std::string::npos) << text;
    }

    SmtpTestServer server;
    SmtpSettings settings;
};

TEST_F(SmtpTest, DeliversOverTlsWithTheConfiguredLogin) {
    StartServer(SmtpTestServer::Mode::StartTls);
    MailResult r = SmtpClient::Send(settings, Message());
    ASSERT_TRUE(r.sent) << r.error;
    auto mails = server.Messages();
    // This must stop the test on failure, because mails[0] is read next.
    ASSERT_EQ(mails.size(), 1u);
    const auto& m = mails[0];
    EXPECT_TRUE(m["tls"].get<bool>());
    EXPECT_TRUE(m["authenticated"].get<bool>());
    EXPECT_EQ(m["login"], SmtpTestServer::kLogin);
    EXPECT_EQ(m["mail_from"], SmtpTestServer::kLogin);
    // The only recipient is the mailbox itself; the player's address appears as Reply-To and gets
    // no copy.
    EXPECT_EQ(m["rcpt_tos"], nlohmann::json::array({SmtpTestServer::kLogin}));
    EXPECT_EQ(m["from"], SmtpTestServer::kLogin);
    EXPECT_EQ(m["reply_to"], "player@example.com");
    EXPECT_EQ(m["subject"], "Отзыв player@example.com");
    EXPECT_EQ(m["charset"], "utf-8");
    // The lone dot line survives the SMTP end-of-data marker.
    EXPECT_EQ(m["body"], "\r\n Вопрос : да\r\n line two\r\n.\r\n");
    auto auth = server.AuthAttempts();
    ASSERT_EQ(auth.size(), 1u);
    EXPECT_TRUE(auth[0]["tls"].get<bool>());
}

TEST_F(SmtpTest, WrongPasswordShowsTheServersRefusal) {
    StartServer(SmtpTestServer::Mode::StartTls);
    settings.password = "not-the-password";
    MailResult r = SmtpClient::Send(settings, Message());
    EXPECT_FALSE(r.sent);
    // 535 is the SMTP reply code for refused credentials. The error has to carry the server's own
    // words but not the password that was tried.
    EXPECT_NE(r.error.find("535"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("Authentication credentials invalid"), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find("not-the-password"), std::string::npos) << r.error;
    EXPECT_TRUE(server.Messages().empty());
}

TEST_F(SmtpTest, NoStartTlsMeansNoCredentialsAndNoMail) {
    // Without STARTTLS the login would cross the network unencrypted, so the client has to give up
    // before AUTH.
    StartServer(SmtpTestServer::Mode::NoStartTls);
    MailResult r = SmtpClient::Send(settings, Message());
    EXPECT_FALSE(r.sent);
    EXPECT_FALSE(r.error.empty());
    ExpectNoSecret(r.error);
    EXPECT_TRUE(server.AuthAttempts().empty());
    EXPECT_TRUE(server.Messages().empty());
}

TEST_F(SmtpTest, UntrustedCertificateFailsBeforeTheLogin) {
    StartServer(SmtpTestServer::Mode::StartTls);
    // Neither an unrelated extra authority nor the system's store alone vouches for the server.
    for (std::string ca : {server.otherCaFile(), std::string()}) {
        settings.caFile = ca;
        MailResult r = SmtpClient::Send(settings, Message());
        EXPECT_FALSE(r.sent) << ca;
        EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
    }
    // Both rounds use the same server, so one check at the end covers the two of them.
    EXPECT_TRUE(server.AuthAttempts().empty());
    EXPECT_TRUE(server.Messages().empty());
}

TEST_F(SmtpTest, StalledServerFailsWithinTheTimeout) {
    StartServer(SmtpTestServer::Mode::Stall);
    // The lower bound of 1.4 s shows that the client really waited, with 0.1 s of slack for
    // timers. The upper bound leaves room for a slow machine while still catching a timeout that
    // is applied several times over.
    settings.timeoutMs = 1500;
    auto start = std::chrono::steady_clock::now();
    MailResult r = SmtpClient::Send(settings, Message());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(r.sent);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
    EXPECT_GE(seconds, 1.4);
    EXPECT_LT(seconds, 5.0);
}

TEST_F(SmtpTest, UnusableSettingsOrMessageSendNothing) {
    StartServer(SmtpTestServer::Mode::StartTls);
    struct Case {
        const char* what;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*edit)(SmtpSettings&, MailMessage&);
        const char* error;
    };
    // Each case breaks one thing, and the last column is a piece of the error that must name it,
    // so a refusal for some other reason does not pass.
    const Case cases[] = {
        {"no host", [](SmtpSettings& s, MailMessage&) { s.host.clear(); }, "mail.host"},
        {"host with a path", [](SmtpSettings& s, MailMessage&) { s.host = "127.0.0.1/x"; }, "mail.host"},
        {"no password", [](SmtpSettings& s, MailMessage&) { s.password.clear(); }, "mail.password"},
        {"no mailbox", [](SmtpSettings& s, MailMessage&) { s.mailbox = "nobody"; }, "mail.mailbox"},
        {"bad port", [](SmtpSettings& s, MailMessage&) { s.port = 70000; }, "mail.port"},
        {"missing CA file", [](SmtpSettings& s, MailMessage&) { s.caFile = "/nonexistent/ca.pem"; },
         "CA file"},
        {"header in the subject", [](SmtpSettings&, MailMessage& m) { m.subject = "a\r\nBcc: x@y.z"; },
         "subject"},
        {"two reply addresses", [](SmtpSettings&, MailMessage& m) { m.replyTo = "a@b.c,d@e.f"; }, "reply"},
    };
    for (const Case& c : cases) {
        // Fresh copies for every case keep one edit from spoiling the next.
        SmtpSettings s = settings;
        MailMessage m = Message();
        c.edit(s, m);
        MailResult r = SmtpClient::Send(s, m);
        EXPECT_FALSE(r.sent) << c.what;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
    }
    EXPECT_TRUE(server.AuthAttempts().empty());
    EXPECT_TRUE(server.Messages().empty());
}

// A server reply or a log could repeat the password as typed or inside the encoded login, so both
// forms are masked, at every place they occur. For these settings the login token is 1 + 5 + 1 + 8
// = 15 bytes, which gives exactly 20 Base64 characters without padding.
TEST(SmtpScrub, MasksThePasswordAndItsLoginToken) {
    SmtpSettings s;
    s.mailbox = "a@b.c";
    s.password = "hunter22";
    EXPECT_EQ(SmtpClient::Scrub("x hunter22 y hunter22", s), "x *** y ***");
    // AUTH PLAIN carries "\0login\0password" in base64.
    EXPECT_EQ(SmtpClient::Scrub("AGFAYi5jAGh1bnRlcjIy", s), "***");
}

TEST_F(SmtpTest, ServiceSendsOffTheMainThreadAndDeliversOnIt) {
    StartServer(SmtpTestServer::Mode::Stall);
    // The stalled server keeps the send busy for about 800 ms, so it is still running when the
    // first poll below comes.
    settings.timeoutMs = 800;
    MailService& service = MailService::Get();
    // Outside headless mode a poll does not wait, which the first PollInput relies on.
    Application::SetHeadless(false);
    const auto mainThread = std::this_thread::get_id();
    int calls = 0;
    MailResult got;
    auto start = std::chrono::steady_clock::now();
    // The callback holds references to locals of this test, so it has to run before the test
    // returns; the headless poll below sees to that.
    service.Send(settings, Message(), [&](const MailResult& r) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        got = r;
        ++calls;
    });
    // Sending returned at once; nothing is delivered until a frame asks for it.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.3);
    // A send counts as pending until its callback has run, not just until the network work is
    // over.
    EXPECT_EQ(service.pending(), 1u);
    service.PollInput();
    EXPECT_EQ(calls, 0);
    // A headless frame waits for the result, so it lands in the next frame every time.
    Application::SetHeadless(true);
    service.PollInput();
    Application::SetHeadless(false);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got.sent);
    EXPECT_NE(got.error.find("timed out"), std::string::npos) << got.error;
    EXPECT_EQ(service.pending(), 0u);
}

} // namespace
} // namespace ih
