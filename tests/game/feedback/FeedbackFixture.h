#pragma once
// The feedback window built from its authored template, with the form record pointing into it as
// the menu scene's record does.
#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/menu/Feedback.h"
#include "game/menu/FeedbackQuestion.h"
#include "game/menu/Localization.h"

#include <gtest/gtest.h>
#include <string>

namespace ih::test {

class FeedbackFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AssetDatabase::SetRoot("assets");
        SceneManager::CreateEmptyScene("feedback");
        Debug::SetEchoToStderr(false);
        Debug::ClearCapture();
        Localization::SetUpLanguage(GameEnums::Language::ENG);
        const Template* t = AssetDatabase::FindTemplate("FeedbackWindow");
        ASSERT_NE(t, nullptr);
        window = Instantiate(t);
        ASSERT_NE(window, nullptr);
        window->SetActive(true);
        form.FeedbackWindow = window;
        for (const char* q : {"FeedbackQuestion1", "FeedbackQuestion2", "FeedbackQuestion3"})
            form.QuickQuestions.push_back(Get(std::string("Panel/") + q)->GetComponent<FeedbackQuestion>());
        form.SendButton = Get("Panel/FeedbackSendButton")->GetComponent<Button>();
        form.GoToGoogleButton = Get("Panel/FeedbackStoreButton")->GetComponent<Button>();
        form.senderMail_Adress = Get("Panel/FeedbackMailField/Text")->GetComponent<Text>();
        form.senderDevice = Get("Panel/FeedbackDeviceField/Text")->GetComponent<Text>();
        form.senderReview = Get("Panel/FeedbackReviewField/Text")->GetComponent<Text>();
        form.sendingIndicator = Get("Panel/FeedbackSending");
        for (auto& q : form.QuickQuestions)
            ASSERT_TRUE(q.Get());
    }
    void TearDown() override {
        EngineLoop::Shutdown();
        Localization::SetUpLanguage(GameEnums::Language::RU);
        Debug::SetEchoToStderr(true);
    }
    GameObject* Get(const std::string& path) const {
        Transform* t = window->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    FeedbackQuestion* Question(int i) const { return form.QuickQuestions[size_t(i)].Get(); }
    /// Types into the form's fields as a player (or a script) does.
    void Fill(const std::string& address, const std::string& device, const std::string& review) {
        Get("Panel/FeedbackMailField")->GetComponent<InputField>()->SetText(address);
        Get("Panel/FeedbackDeviceField")->GetComponent<InputField>()->SetText(device);
        Get("Panel/FeedbackReviewField")->GetComponent<InputField>()->SetText(review);
    }

    GameObject* window = nullptr;
    Feedback form;
};

} // namespace ih::test
