// The form's quick questions, its check before sending, and the subject and body it makes.
#include "FeedbackFixture.h"
#include "game/menu/FeedbackMail.h"

namespace ih::test {
namespace {

using FormTest = FeedbackFixture;

TEST_F(FormTest, TogglesStartOffAndThenMirrorEachOther) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Question(i)->yes->isOn);
        EXPECT_FALSE(Question(i)->no->isOn);
    }
    FeedbackQuestion* q = Question(0);
    q->yes->SetIsOn(true);
    EXPECT_FALSE(q->no->isOn);
    q->no->SetIsOn(true);
    EXPECT_FALSE(q->yes->isOn);
    q->no->SetIsOn(false);
    EXPECT_TRUE(q->yes->isOn);
    FeedbackQuestion::ChangeMirrorAnswer(q->yes.Get(), q->no.Get());
    EXPECT_TRUE(q->yes->isOn);
    EXPECT_FALSE(q->no->isOn);
    // The other questions are untouched.
    EXPECT_FALSE(Question(1)->yes->isOn || Question(1)->no->isOn);
}

TEST_F(FormTest, AnswersNameTheQuestionAndTheWordOfTheToggleThatIsOn) {
    Question(0)->yes->SetIsOn(true);
    Question(2)->no->SetIsOn(true);
    EXPECT_EQ(Question(0)->GetAnswer(), "Do you like the game? : Yes");
    // Untouched reads as the word of "no".
    EXPECT_EQ(Question(1)->GetAnswer(), "Is the truck easy to drive? : No");
    EXPECT_EQ(Question(2)->GetAnswer(), "Would you recommend the game to a friend? : No");
}

TEST(FeedbackCheck, TheFormNeedsAnAddressWithAtAndDotAndADevice) {
    struct Case {
        const char* address;
        const char* device;
        bool complete;
    };
    const Case cases[] = {
        {"player@example.com", "Pixel 7", true},
        {"playerexample.com", "Pixel 7", false}, // no at sign
        {"player@examplecom", "Pixel 7", false}, // no dot
        {"player@example.com", "", false},       // no device
        {"", "Pixel 7", false},
        {"first.last@example", "Pixel 7", true}, // the only dot before the at sign
        {"@.", "Pixel 7", true},                 // the two characters alone
        {".@", "Pixel 7", true},
        {"игрок@почта.рф", "Смартфон", true},
        // Typed text reaches the mail's header and its lines: one line, one address.
        {"player@example.com\r\nBcc: x@y.z", "Pixel 7", false},
        {"player@example.com\n", "Pixel 7", false},
        {"player@example.com\t", "Pixel 7", false},
        {"player@example.com", "Pixel\n Device : other", false},
        {"player@example.com", "Pixel\x7f", false},
        {"a@b.c, d@e.f", "Pixel 7", false},
        {"a@b.c;d@e.f", "Pixel 7", false},
        {"a@b@c.d", "Pixel 7", false},
        {"bad\xff@utf8.com", "Pixel 7", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FeedbackMail::FormIsComplete(c.address, c.device), c.complete)
            << c.address << " / " << c.device;
}

TEST(FeedbackCompose, SubjectAndBodyAreLaidOutExactly) {
    EXPECT_EQ(FeedbackMail::Subject("player@example.com"), "player@example.com's Review");
    const std::string rule(59, '-');
    EXPECT_EQ(FeedbackMail::Body({"Q1 : Yes", "Q2 : No", "Q3 : No"}, "Pixel 7", "Fun.\nMore trucks!"),
              "\n Q1 : Yes\n Q2 : No\n Q3 : No\n Device : Pixel 7\n" + rule + " \nFun.\nMore trucks!");
    EXPECT_EQ(FeedbackMail::Body({}, "D", ""), "\n Device : D\n" + rule + " \n");
}

TEST(FeedbackCompose, OurAccountSendsAndTheTypedAddressIsWhereRepliesGo) {
    MailMessage m =
        FeedbackMail::Compose("feedback@ironhaul.test", "player@example.com", {"Q : Yes"}, "Pixel", "ok");
    EXPECT_EQ(m.from, "feedback@ironhaul.test");
    EXPECT_EQ(m.to, "feedback@ironhaul.test");
    EXPECT_EQ(m.replyTo, "player@example.com");
    EXPECT_EQ(m.subject, "player@example.com's Review");
    EXPECT_EQ(m.Problem(), "");
    // A trailing space left by the keyboard does not cost the reply address.
    EXPECT_EQ(FeedbackMail::Compose("f@i.t", "player@example.com ", {}, "P", "").replyTo,
              "player@example.com");
    // An address that passes the form's check but is no mail address stays in the subject only.
    for (const char* odd : {"@.", "игрок@почта.рф", "Bob <bob@example.com>"}) {
        MailMessage o = FeedbackMail::Compose("f@i.t", odd, {}, "P", "");
        EXPECT_EQ(o.replyTo, "") << odd;
        EXPECT_EQ(o.subject, std::string(odd) + "'s Review");
        EXPECT_EQ(o.Problem(), "") << odd;
    }
}

} // namespace
} // namespace ih::test
