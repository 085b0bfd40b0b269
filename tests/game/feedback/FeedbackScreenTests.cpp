// The feedback form as a screen of the authored menu scene: reached from the settings window, its
// buttons, the back button, and what the message window says after Send.
#include "tests/game/session/SessionFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/menu/FeedbackQuestion.h"
#include "game/menu/FeedbackSendState.h"
#include "game/menu/FeedbackSender.h"
#include "game/menu/Localization.h"
#include "game/menu/MainMenuState.h"
#include "game/menu/MenuHandler.h"
#include "game/menu/MenuStates.h"
#include "game/menu/WarningStrings.h"
#include "game/menu/WarningWindow.h"
#include "tests/support/SmtpTestServer.h"

namespace ih::test {
namespace {

using Lang = GameEnums::Language;

class FeedbackScreen : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        LayerMask::LoadNames("assets/project.json");
        Input::Reset();
        Physics::SetGravity(Vec3(0, -9.81f, 0));
        Application::ClearOpenedUrls();
        // Headless frames wait for a mail's result, so it lands in the frame after Send.
        Application::SetHeadless(true);
        Localization::SetUpLanguage(Lang::ENG);
        ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenuWithCustomization"));
        Frames(2);
        menu = MenuHandler::Instance();
        ASSERT_TRUE(menu);
    }
    void TearDown() override {
        Frames(1);
        Application::SetHeadless(false);
        Application::ClearOpenedUrls();
        Input::Reset();
        SessionFixture::TearDown();
        Localization::SetUpLanguage(Lang::RU);
    }
    void UseServer(SmtpTestServer::Mode mode, int timeoutMs = 10000) {
        std::string error;
        ASSERT_TRUE(server.Start(mode, error)) << error;
        Settings::Set("mail.host", "127.0.0.1");
        Settings::Set("mail.port", std::to_string(server.port()));
        Settings::Set("mail.mailbox", SmtpTestServer::kLogin);
        Settings::Set("mail.password", SmtpTestServer::kPassword);
        Settings::Set("mail.caFile", server.caFile());
        Settings::Set("mail.timeoutMs", std::to_string(timeoutMs));
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            EngineLoop::RunFrame(1.0 / 30.0);
    }
    static void Press(const char* name) {
        GameObject* go = GameObject::Find(name);
        ASSERT_TRUE(go) << name;
        go->GetComponent<Button>()->Press();
        Frames(1);
    }
    void OpenForm() {
        Press("SettingsButton");
        ASSERT_EQ(menu->menu->currentState(), SettingsState::Instance());
        Press("FeedbackButton");
        ASSERT_EQ(menu->menu->currentState(), FeedbackSendState::Instance());
    }
    static void Type(const char* field, const std::string& text) {
        GameObject::Find(field)->GetComponent<InputField>()->SetText(text);
    }
    static std::string Shown() {
        WarningWindow* w = WarningWindow::Instance();
        return w->isShown() ? w->warningText->text : std::string();
    }
    static void CloseMessage() {
        if (Button* ok = WarningWindow::Instance()->okButton.Get()) ok->Press();
        Frames(1);
    }

    MenuHandler* menu = nullptr;
    SmtpTestServer server;
};

TEST_F(FeedbackScreen, SettingsLeadToTheFormAndBackLeadsToTheMainMenu) {
    const Feedback& f = menu->feedBack;
    EXPECT_FALSE(f.FeedbackWindow->activeInHierarchy());
    OpenForm();
    EXPECT_TRUE(f.FeedbackWindow->activeInHierarchy());
    EXPECT_TRUE(menu->BackButton->activeInHierarchy());
    EXPECT_FALSE(menu->settings.SettingsWindow->activeInHierarchy());
    EXPECT_EQ(f.QuickQuestions.size(), 3u);
    EXPECT_EQ(f.SendButton->onClick.listenerCount(), 1u);
    EXPECT_EQ(f.GoToGoogleButton->onClick.listenerCount(), 1u);
    menu->backButton()->Press();
    Frames(1);
    EXPECT_EQ(menu->menu->currentState(), MainMenuState::Instance());
    EXPECT_FALSE(f.FeedbackWindow->activeInHierarchy());
    EXPECT_EQ(f.SendButton->onClick.listenerCount(), 0u);
    EXPECT_EQ(f.GoToGoogleButton->onClick.listenerCount(), 0u);
    // Coming back any number of times leaves one action on each button; what was typed stays.
    OpenForm();
    Type("FeedbackMailField", "kept@example.com");
    menu->backButton()->Press();
    OpenForm();
    EXPECT_EQ(f.SendButton->onClick.listenerCount(), 1u);
    EXPECT_EQ(f.senderMail_Adress->text, "kept@example.com");
    // The main menu's own feedback button still opens the store page.
    menu->backButton()->Press();
    Frames(1);
    Press("SendFeedbackButton");
    EXPECT_EQ(menu->menu->currentState(), MainMenuState::Instance());
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{"market://details?id=com.ironhaul.game"});
}

TEST_F(FeedbackScreen, TheStoreButtonWorksWithoutAnyInput) {
    OpenForm();
    Press("FeedbackStoreButton");
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{"market://details?id=com.ironhaul.game"});
    EXPECT_EQ(Shown(), "");
}

TEST_F(FeedbackScreen, AnIncompleteFormGetsTheFillInRequestInThePlayersLanguage) {
    UseServer(SmtpTestServer::Mode::StartTls);
    OpenForm();
    Press("FeedbackSendButton");
    EXPECT_EQ(Shown(), WarningStrings::FillStringsRequest());
    CloseMessage();
    Localization::SetUpLanguage(Lang::RU);
    Type("FeedbackMailField", "player@example.com\r\nBcc: victim@example.com");
    Type("FeedbackDeviceField", "Pixel 7");
    Press("FeedbackSendButton");
    EXPECT_EQ(Shown(), WarningStrings::FillStringsRequest());
    EXPECT_NE(Shown().find("пожалуйста"), std::string::npos);
    Frames(2);
    EXPECT_TRUE(server.Messages().empty());
}

TEST_F(FeedbackScreen, ASentFormIsThankedAndRussianAnswersReadAsShown) {
    UseServer(SmtpTestServer::Mode::StartTls);
    Localization::SetUpLanguage(Lang::RU);
    OpenForm();
    menu->feedBack.QuickQuestions[0]->yes->SetIsOn(true);
    Type("FeedbackMailField", "player@example.com");
    Type("FeedbackDeviceField", "Смартфон");
    Type("FeedbackReviewField", "Хорошо");
    Press("FeedbackSendButton");
    Frames(1);
    EXPECT_EQ(Shown(), WarningStrings::ThanksForReview());
    auto mails = server.Messages();
    ASSERT_EQ(mails.size(), 1u);
    const std::string body = mails[0]["body"];
    EXPECT_NE(body.find(" Вам нравится игра? : Да\r\n Удобно ли управлять грузовиком? : Нет\r\n"),
              std::string::npos)
        << body;
    // The form keeps its contents after a send.
    EXPECT_EQ(menu->feedBack.senderDevice->text, "Смартфон");
}

TEST_F(FeedbackScreen, TheResultReachesThePlayerAfterHeLeftTheForm) {
    UseServer(SmtpTestServer::Mode::Stall, 1000);
    Application::SetHeadless(false); // let the send run in the background across frames
    OpenForm();
    Type("FeedbackMailField", "player@example.com");
    Type("FeedbackDeviceField", "Pixel 7");
    Press("FeedbackSendButton");
    EXPECT_TRUE(menu->feedBack.sendingIndicator->activeInHierarchy());
    Press("FeedbackSendButton"); // ignored while the first is on its way
    menu->backButton()->Press();
    Frames(1);
    EXPECT_EQ(menu->menu->currentState(), MainMenuState::Instance());
    EXPECT_EQ(Shown(), "");
    Application::SetHeadless(true);
    Frames(1);
    EXPECT_NE(Shown().find("timed out"), std::string::npos) << Shown();
    EXPECT_FALSE(FeedbackSender::sending());
    EXPECT_EQ(FeedbackSendState::lastMessage(), Shown());
}

} // namespace
} // namespace ih::test
