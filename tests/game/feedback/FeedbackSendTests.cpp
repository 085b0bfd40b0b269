// Sending the form through a real mail server on loopback.
#include "FeedbackFixture.h"
#include "engine/core/Settings.h"
#include "engine/net/MailService.h"
#include "game/menu/FeedbackSender.h"
#include "tests/support/SmtpTestServer.h"

#include <sstream>
#include <vector>

namespace ih::test {
namespace {

using Press = FeedbackSender::Press;

// Gives each test its own loopback server and its own list of results. Both are members, so they
// outlive TearDown and are still there when mail left over from a test is delivered.
class SendTest : public FeedbackFixture {
protected:
    // Starts the server first, because the port is read from it for the settings. Returns void,
    // since ASSERT_TRUE may only be used in a void function.
    void StartServer(SmtpTestServer::Mode mode = SmtpTestServer::Mode::StartTls) {
        std::string error;
        ASSERT_TRUE(server.Start(mode, error)) << error;
        Settings::Set("mail.host", "127.0.0.1");
        Settings::Set("mail.port", std::to_string(server.port()));
        // One mailbox serves as login, sender and recipient, which is why the tests expect the
        // same value in all three fields.
        Settings::Set("mail.mailbox", SmtpTestServer::kLogin);
        Settings::Set("mail.password", SmtpTestServer::kPassword);
        Settings::Set("mail.caFile", server.caFile());
        Settings::Set("mail.timeoutMs", "10000");
    }
    void TearDown() override {
        // Comes before the rest of the teardown: a callback handed over by Send captures `this`
        // and writes into `results`.
        MailService::Get().Deliver(true);
        Application::SetHeadless(false);
        FeedbackFixture::TearDown();
    }
    /// Presses Send; the result lands in `results`.
    Press Send() {
        // The callback runs on delivery, not here, so `results` counts delivered answers. A press
        // that is ignored or refused adds nothing.
        return FeedbackSender::SendReview(form, [this](const MailResult& r) { results.push_back(r); });
    }
    /// What a frame does with mail: headless, it waits for the result.
    static void DeliverResults() {
        // The flag is up for this one poll only; presses of Send run with it down. Without the
        // wait, checks on `results` would race with the server.
        Application::SetHeadless(true);
        MailService::Get().PollInput();
        Application::SetHeadless(false);
    }
    // Drops one trailing CR per line, so CRLF and LF bodies compare equal. "a\r\n\r\nb" gives "a",
    // "", "b"; a newline at the very end adds no empty line.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            out.push_back(line);
        }
        return out;
    }
    bool LogMentions(const std::string& needle) const {
        for (const LogEntry& e : Debug::captured())
            if (e.text.find(needle) != std::string::npos) return true;
        return false;
    }

    SmtpTestServer server;
    std::vector<MailResult> results;
};

TEST_F(SendTest, AnsweredFormArrivesWithTheExactSubjectAndBody) {
    StartServer();
    Question(0)->yes->SetIsOn(true);
    Question(2)->no->SetIsOn(true);
    Fill("player@example.com", "Pixel 7", "Great chases.\nОтличная игра!");
    EXPECT_FALSE(form.sendingIndicator->activeSelf());
    ASSERT_EQ(Send(), Press::Sending);
    EXPECT_TRUE(form.sendingIndicator->activeSelf());
    // The indicator and the flag stay on until the result is delivered, even if the server has
    // already answered, so these checks don't depend on timing.
    EXPECT_TRUE(FeedbackSender::sending());
    DeliverResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].sent) << results[0].error;
    EXPECT_FALSE(form.sendingIndicator->activeSelf());
    EXPECT_FALSE(FeedbackSender::sending());

    auto mails = server.Messages();
    ASSERT_EQ(mails.size(), 1u);
    const auto& m = mails[0];
    EXPECT_TRUE(m["tls"].get<bool>());
    EXPECT_EQ(m["login"], SmtpTestServer::kLogin);
    EXPECT_EQ(m["from"], SmtpTestServer::kLogin);
    EXPECT_EQ(m["to"], SmtpTestServer::kLogin);
    EXPECT_EQ(m["reply_to"], "player@example.com");
    EXPECT_EQ(m["subject"], "player@example.com's Review");
    // Question(1) was left untouched and reads as "No". The body opens with an empty line, and the
    // rule of 59 dashes ends in a space.
    const std::vector<std::string> expected = {
        "",
        " Do you like the game? : Yes",
        " Is the truck easy to drive? : No",
        " Would you recommend the game to a friend? : No",
        " Device : Pixel 7",
        std::string(59, '-') + " ",
        "Great chases.",
        "Отличная игра!",
    };
    EXPECT_EQ(Lines(m["body"].get<std::string>()), expected);
    // The form keeps what the player typed.
    EXPECT_EQ(form.senderMail_Adress->text, "player@example.com");
    EXPECT_TRUE(LogMentions("feedback mail sent"));
    EXPECT_FALSE(LogMentions(SmtpTestServer::kPassword));
}

TEST_F(SendTest, RussianAddressAndTextAreEncodedAndTheAddressStaysInTheSubject) {
    StartServer();
    Fill("игрок@почта.рф", "Смартфон", "Очень понравилось");
    ASSERT_EQ(Send(), Press::Sending);
    DeliverResults();
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].sent) << results[0].error;
    auto mails = server.Messages();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0]["subject"], "игрок@почта.рф's Review");
    // An address outside ASCII leaves Reply-To empty but does not stop the mail; the subject still
    // carries it.
    EXPECT_EQ(mails[0]["reply_to"], "");
    EXPECT_EQ(mails[0]["charset"], "utf-8");
    auto lines = Lines(mails[0]["body"].get<std::string>());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Очень понравилось");
    // Index 4 is the device line: the empty line is 0 and the three questions are 1 to 3.
    EXPECT_EQ(lines[4], " Device : Смартфон");
}

TEST_F(SendTest, ASecondSendWhileTheFirstIsOnItsWayIsIgnored) {
    StartServer();
    Fill("player@example.com", "Pixel 7", "once");
    ASSERT_EQ(Send(), Press::Sending);
    // No delivery has happened in between, so the first mail still counts as on its way. The
    // ignored press must leave neither a result nor a mail.
    EXPECT_EQ(Send(), Press::Ignored);
    DeliverResults();
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(server.Messages().size(), 1u);
    // Once the result is in, Send works again and builds a new mail.
    ASSERT_EQ(Send(), Press::Sending);
    DeliverResults();
    // Both lists keep growing through the test, so the second mail makes 2.
    EXPECT_EQ(results.size(), 2u);
    EXPECT_EQ(server.Messages().size(), 2u);
}

TEST_F(SendTest, IncompleteOrUnsafeFormsSendNothing) {
    StartServer();
    // In turn: no at sign, a CRLF that would start another header, a bare LF doing the same, and
    // two addresses in one field. The address ends up in mail headers, so a line break in it must
    // be refused.
    const char* addresses[] = {"playerexample.com", "player@example.com\r\nBcc: victim@example.com",
                               "player@example.com\nX: y", "a@b.c, d@e.f"};
    for (const char* address : addresses) {
        Fill(address, "Pixel 7", "review");
        EXPECT_EQ(Send(), Press::FillInRequest) << address;
        EXPECT_FALSE(form.sendingIndicator->activeSelf());
    }
    // The address is good here; the empty device field alone is enough for a refusal.
    Fill("player@example.com", "", "review");
    EXPECT_EQ(Send(), Press::FillInRequest);
    EXPECT_EQ(MailService::Get().pending(), 0u);
    DeliverResults();
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(server.Messages().empty());
    // Stricter than having no message: the server did not even see a login.
    EXPECT_TRUE(server.AuthAttempts().empty());
}

TEST_F(SendTest, FailuresComeBackWithTheClientsErrorAndNeverTheSecret) {
    StartServer();
    // Must follow StartServer, which writes the right password and would overwrite this one.
    Settings::Set("mail.password", "wrong-password-42");
    Fill("player@example.com", "Pixel 7", "review");
    ASSERT_EQ(Send(), Press::Sending);
    DeliverResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].sent);
    // 535 is the SMTP reply for rejected credentials, so the server's own answer has to reach the
    // caller.
    EXPECT_NE(results[0].error.find("535"), std::string::npos) << results[0].error;
    EXPECT_TRUE(LogMentions("feedback mail not sent: "));
    EXPECT_FALSE(LogMentions("wrong-password-42"));
    EXPECT_EQ(results[0].error.find("wrong-password-42"), std::string::npos);
    EXPECT_TRUE(server.Messages().empty());
    EXPECT_FALSE(form.sendingIndicator->activeSelf());
}

TEST_F(SendTest, ASendWithNoServerFailsAndTheFormWorksAgain) {
    StartServer();
    // The settings still name the port, but nobody listens there now. The press is accepted all
    // the same, and the failure shows up only in the result.
    server.Stop();
    Fill("player@example.com", "Pixel 7", "review");
    ASSERT_EQ(Send(), Press::Sending);
    DeliverResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].sent);
    EXPECT_NE(results[0].error.find("connect"), std::string::npos) << results[0].error;
    // A flag left on after a failure would make the next press count as a second send and be
    // ignored.
    EXPECT_FALSE(FeedbackSender::sending());
}

} // namespace
} // namespace ih::test
