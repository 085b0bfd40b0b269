// The player messages, the message window, bilingual labels, help buttons and the device language.
#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/DDOL.h"
#include "game/menu/AchievmentsGag.h"
#include "game/menu/ControlsQuestion.h"
#include "game/menu/Localization.h"
#include "game/menu/LocalizedText.h"
#include "game/menu/WarningStrings.h"
#include "game/menu/WarningWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <optional>
#include <string>

namespace ih::test {
namespace {

using Lang = GameEnums::Language;

// ---- texts -----------------------------------------------------------------------------------

struct MessageCase {
    // A plain function pointer, so one row can be called again after each language switch. The
    // accessor takes no argument and has to look up the current language at the moment of the
    // call.
    std::string (*accessor)();
    const char* english;
    const char* russian;
};

// Runs one test per message. The language is shared by the whole process, so the fixture puts
// Russian back after each case, even after a failed expectation.
class WarningStringsTest : public ::testing::TestWithParam<MessageCase> {
protected:
    void TearDown() override { Localization::SetUpLanguage(Lang::RU); }
};

// The order of the three languages matters. Russian stands between English and the unknown value,
// so if SetUpLanguage simply ignored 7 the text would stay Russian and the last check would fail.
TEST_P(WarningStringsTest, ReadsAsWrittenInEachLanguage) {
    const MessageCase& c = GetParam();
    Localization::SetUpLanguage(Lang::ENG);
    // The accessor returns a std::string, so this compares characters and not the addresses of two
    // literals.
    EXPECT_EQ(c.accessor(), c.english);
    Localization::SetUpLanguage(Lang::RU);
    EXPECT_EQ(c.accessor(), c.russian);
    // A language value the game does not know reads English.
    Localization::SetUpLanguage(Lang(7));
    EXPECT_EQ(c.accessor(), c.english);
}

// Nine messages are listed here; FillStringsRequest, which is assembled from parts, has its own
// test below. The texts are written out in full, so a change of wording has to be made in both
// places, down to capitals, spaces and the doubled single quotes. Test names come from the row's
// position, message0 to message8, so a row inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    TheTen, WarningStringsTest,
    ::testing::Values(
        MessageCase{&WarningStrings::InternetConnectionWarning,
                    "Something went wrong. Please, check your internet connection and try again.",
                    "Что-то пошло не так. Пожалуйста, проверьте подключение к интернету и попробуйте снова."},
        MessageCase{&WarningStrings::LogInRequestWarning,
                    "Please login with ''LogIn'' button in main menu to look at leaders and your position in "
                    "leaderboards.",
                    "Пожалуйста, войдите в систему с помощью кнопки ''Войти'' в главном меню, чтобы увидеть "
                    "лидеров и свою позицию в рейтингах."},
        MessageCase{
            &WarningStrings::LoadGeneralGameWarning,
            "Please wait while the world is generated. on a recent launch of the game This may take a "
            "little time.",
            "Пожалуйста, подождите пока сгенерируется мир. при недавнем запуске игры Это может занять "
            "немного времени."},
        MessageCase{
            &WarningStrings::ThanksForReview,
            "Feedback sent successfully! Thank you for your time in testing this version of the game.",
            "отзыв успешно отправлен! спасибо за уделенное вами время на тестирование данной версии "
            "игры."},
        MessageCase{&WarningStrings::NotImplementedFunc,
                    "sorry, this feature is not yet available, but will appear shortly.",
                    "извините, эта функция пока недоступна, но появится в скором времени."},
        MessageCase{&WarningStrings::DontHaveMoney, "you do not have enough money",
                    "у вас недостаточно денег"},
        MessageCase{&WarningStrings::DontHaveExperience, "you do not have enough experience",
                    "у вас недостаточно опыта"},
        MessageCase{&WarningStrings::CanImproveTruck,
                    "You have reached a new level! Now you can upgrade your truck and add a weapon slot",
                    "Вы достигли нового уровня! Теперь вы можете улучшить свой грузовик и добавить слот для "
                    "оружия"},
        MessageCase{&WarningStrings::GooglePSLogInSuccessfully,
                    "Login successful! Now you can participate in ratings among players in the section '' "
                    "statistics ''!",
                    "вход выполнен успешно! теперь вы можете участвовать в рейтингах среди игроков в разделе "
                    "''статистика''!"}),
    [](const ::testing::TestParamInfo<MessageCase>& i) { return "message" + std::to_string(i.index); });

// The expected text takes the address from the same constant the message uses, so the address may
// change freely while the words around it are fixed.
TEST(FillStringsRequestTest, PutsTheSampleAddressBetweenTheFixedParts) {
    // Held as a std::string so that the literals on both sides can be joined to it with plus.
    const std::string sample = WarningStrings::sampleMailAddress;
    Localization::SetUpLanguage(Lang::ENG);
    EXPECT_EQ(WarningStrings::FillStringsRequest(),
              "please fill in your mail field (for example : " + sample +
                  "), and indicate your device if it is not specified.");
    // Russian comes last on purpose: this test has no fixture, and so it leaves the language as
    // the other tests restore it.
    Localization::SetUpLanguage(Lang::RU);
    EXPECT_EQ(WarningStrings::FillStringsRequest(),
              "пожалуйста, заполните поле вашей почты (например : " + sample +
                  "), а так же укажите ваше устройство, если оно не указано.");
}

// A notice without a text of its own shows an empty window, or none when it comes alone: the player
// would never learn that nothing is being saved.
TEST(SaveNoticeTextTest, EveryNoticeHasItsOwnTextInBothLanguages) {
    // The list is kept by hand. A new SaveNotice value is covered only after it is added here.
    const SaveNotice notices[] = {SaveNotice::ProgressRecovered, SaveNotice::ProgressLost,
                                  SaveNotice::SavingFailed, SaveNotice::SaveUnreadable};
    // Declared outside the language loop, so texts must differ across languages as well as between
    // notices: four notices in two languages make eight distinct strings. A Russian text left in
    // English would be caught as a repeat.
    std::set<std::string> seen;
    for (Lang lang : {Lang::ENG, Lang::RU}) {
        Localization::SetUpLanguage(lang);
        for (SaveNotice notice : notices) {
            const std::string text = WarningStrings::SaveNoticeText(notice);
            EXPECT_FALSE(text.empty()) << "notice " << int(notice);
            // The second member of what insert returns is false when the set already holds the
            // text.
            EXPECT_TRUE(seen.insert(text).second) << "notice " << int(notice) << " repeats another text";
        }
    }
    // Reached after failures too, since EXPECT checks do not leave the function.
    Localization::SetUpLanguage(Lang::RU);
}

// ---- the window and the small buttons -----------------------------------------------------------

class WindowTest : public ::testing::Test {
protected:
    // Builds a small window by hand: a carrier holding the WarningWindow, with the shade, the
    // message and the OK button as its children. The scene is created first so that the objects
    // have one to live in, and the references are filled in before the window is used.
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        SceneManager::CreateEmptyScene("messages");
        GameObject* carrier = GameObject::Create("WarningWindow");
        shade = GameObject::Create("Shade");
        // The window gets no pointer to the shade, unlike the text and the button. A test that
        // finds it hidden therefore shows that the window also handles objects it was not given
        // directly.
        shade->transform()->SetParent(carrier->transform());
        GameObject* message = GameObject::Create("Message");
        message->transform()->SetParent(carrier->transform());
        GameObject* ok = GameObject::Create("OkButton");
        ok->transform()->SetParent(carrier->transform());
        okButton = ok->AddComponent<Button>();
        window = carrier->AddComponent<WarningWindow>();
        window->warningText = message->AddComponent<Text>();
        window->okButton = okButton;
        // Each test starts from a closed window. This comes after both references are set, so the
        // call works on a completely wired window.
        window->ShowDetails(false);
    }
    // Undoes what outlives a test: the engine's objects, the language and the muted log.
    void TearDown() override {
        EngineLoop::Shutdown();
        Localization::SetUpLanguage(Lang::RU);
        Debug::SetEchoToStderr(true);
    }
    // Reads the label itself, so the tests check what is displayed and not merely what was passed
    // in.
    std::string shownText() const { return window->warningText->text; }

    // Plain pointers that the fixture does not own. GoogleTest makes a new fixture object for each
    // test, so SetUp fills them afresh.
    WarningWindow* window = nullptr;
    Button* okButton = nullptr;
    GameObject* shade = nullptr;
};

// Two messages without an OK in between must behave like one: the second text replaces the first
// and a single press closes the window.
TEST_F(WindowTest, TwoMessagesInARowShowTheSecondAndOneOkClosesThem) {
    window->ShowWarning("first");
    window->ShowWarning("second");
    EXPECT_TRUE(window->isShown());
    // The carrier is active while the window is open and also after it closes, so isShown cannot
    // be answered from the carrier's own active flag.
    EXPECT_TRUE(window->gameObject()->activeSelf()) << "the carrier itself stays active";
    EXPECT_EQ(shownText(), "second");
    // Each ShowWarning needs a listener on OK. One after two calls means the second replaced the
    // first; stacked listeners would give 2.
    EXPECT_EQ(okButton->onClick.listenerCount(), 1u);
    okButton->Press();
    EXPECT_FALSE(window->isShown());
    EXPECT_FALSE(shade->activeSelf());
    EXPECT_EQ(okButton->onClick.listenerCount(), 0u) << "closing clears OK";
    EXPECT_TRUE(window->gameObject()->activeSelf());
}

TEST_F(WindowTest, TheNextMessageShowsAnOkThatWasHidden) {
    window->ShowWarning("wait");
    // Only the button is switched off; the window stays open with its text.
    okButton->gameObject()->SetActive(false); // a message that cannot be dismissed
    window->ShowWarning("next");
    // activeInHierarchy also requires the parents to be active, so this asks whether the player
    // can really see the button.
    EXPECT_TRUE(okButton->gameObject()->activeInHierarchy());
    okButton->Press();
    EXPECT_FALSE(window->isShown());
}

// The help button is given no window, yet its press has to end up in the one built by the fixture.
// LocalizedText serves here as a holder of two strings, as the object has no Text.
TEST_F(WindowTest, AHelpButtonShowsItsOwnTextOnceHoweverOftenItIsShown) {
    GameObject* help = GameObject::Create("Help");
    Button* b = help->AddComponent<Button>();
    auto* texts = help->AddComponent<LocalizedText>();
    texts->RU = "помощь";
    texts->ENG = "help";
    help->AddComponent<ControlsQuestion>();
    for (int i = 0; i < 3; ++i) {
        // Switching off first makes each pass a real change from hidden to shown. Three passes
        // that each left a listener behind would give a count above 1.
        help->SetActive(false);
        help->SetActive(true);
    }
    EXPECT_EQ(b->onClick.listenerCount(), 1u);
    Localization::SetUpLanguage(Lang::ENG);
    b->Press();
    EXPECT_EQ(shownText(), "help");
    // The button is not shown again between the presses, so the text must be picked when it is
    // pressed and not when the listener is added.
    Localization::SetUpLanguage(Lang::RU);
    b->Press();
    EXPECT_EQ(shownText(), "помощь");
}

TEST_F(WindowTest, TheAchievementsPlaceholderSaysItIsNotThereYet) {
    GameObject* gag = GameObject::Create("Achievements");
    Button* b = gag->AddComponent<Button>();
    gag->AddComponent<AchievmentsGag>();
    // The frame must come before the press, or the button would not be ready. The help button
    // above is pressed without one.
    EngineLoop::RunFrame(1.0 / 30); // Start
    Localization::SetUpLanguage(Lang::ENG);
    b->Press();
    EXPECT_TRUE(window->isShown());
    // Compared with the English constant and not with the accessor, so a wrong choice of language
    // shows up too.
    EXPECT_EQ(shownText(), WarningStrings::notImplementedFunc_Eng);
}

TEST_F(WindowTest, ALabelFollowsTheLanguageAndIsSetAgainWhenShownAgain) {
    GameObject* go = GameObject::Create("Label");
    Text* t = go->AddComponent<Text>();
    auto* l = go->AddComponent<LocalizedText>();
    l->RU = "Играть";
    l->ENG = "Play";
    // The strings are assigned after the component was added, so the label is refreshed once by
    // hand. From here on it has to follow the language without further calls.
    l->ResetText();
    Localization::SetUpLanguage(Lang::ENG);
    EXPECT_EQ(t->text, "Play");
    go->SetActive(false);
    // The label misses this change while hidden. Showing it again has to catch up, which is why it
    // turns Russian only after SetActive(true).
    Localization::SetUpLanguage(Lang::RU);
    EXPECT_EQ(t->text, "Play") << "a hidden label is not touched";
    go->SetActive(true);
    EXPECT_EQ(t->text, "Играть");
    // Labels differ from the warnings here: an unknown language makes a warning read English, but
    // a label keeps its last text, even though GetLocalizedText returns an empty string.
    Localization::SetUpLanguage(Lang(9));
    EXPECT_EQ(t->text, "Играть") << "an unknown language leaves the label as it is";
    EXPECT_EQ(l->GetLocalizedText(), "");

    // A LocalizedText on an object without a Text must survive a language change, with its text
    // pointer still null.
    GameObject* bare = GameObject::Create("NoLabel");
    auto* none = bare->AddComponent<LocalizedText>();
    none->ENG = "x";
    Localization::SetUpLanguage(Lang::ENG);
    EXPECT_FALSE(none->text);
}

// ---- the device language ------------------------------------------------------------------------

/// Sets the locale variables for one case and puts the old values back.
class DeviceLanguageTest : public ::testing::Test {
protected:
    // The position in this list is also the position in saved, so the list, that array and the
    // loops up to 4 must change together.
    static constexpr const char* kVars[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    void SetUp() override {
        // Copied into strings at once, because the pointer getenv returns may become invalid when
        // the environment is changed.
        for (int i = 0; i < 4; ++i)
            if (const char* v = std::getenv(kVars[i])) saved[i] = v;
        for (const char* v : kVars)
            unsetenv(v);
        // Remembered because a test replaces the query; TearDown installs it again.
        s_platform = Application::preferredLocalesQuery();
        Debug::SetEchoToStderr(false);
    }
    void TearDown() override {
        // An empty optional means the variable was not set and must be removed again. A variable
        // set to an empty string is a different case and is restored as such.
        for (int i = 0; i < 4; ++i)
            if (saved[i])
                setenv(kVars[i], saved[i]->c_str(), 1);
            else
                unsetenv(kVars[i]);
        Application::SetPreferredLocalesQuery(s_platform);
        EngineLoop::Shutdown();
        Localization::SetUpLanguage(Lang::RU);
        Debug::SetEchoToStderr(true);
    }
    std::optional<std::string> saved[4];
    static inline Application::PreferredLocalesQuery s_platform = nullptr;
};

// Creating the component changes nothing by itself; the device is asked at a scene change. With
// LANG English the second scene gives English, and with LANG Russian the third gives Russian.
TEST_F(DeviceLanguageTest, ARussianDeviceGetsRussianOnlyFromTheFirstSceneChangeOn) {
    Localization::SetUpLanguage(Lang::RU);
    setenv("LANG", "en_GB.UTF-8", 1);
    SceneManager::CreateEmptyScene("first");
    // Made once in the first scene, yet it has to react to two later scene changes.
    GameObject* go = GameObject::Create("Localization");
    go->AddComponent<DDOL>();
    go->AddComponent<Localization>();
    EXPECT_EQ(Localization::currentLanguage(), Lang::RU)
        << "Russian before the first change, whatever the device";
    SceneManager::CreateEmptyScene("second");
    EXPECT_EQ(Localization::currentLanguage(), Lang::ENG);
    // Changed midway to show that the device language is read again at the next change and not
    // remembered from the last one.
    setenv("LANG", "ru_RU.UTF-8", 1);
    SceneManager::CreateEmptyScene("third");
    EXPECT_EQ(Localization::currentLanguage(), Lang::RU);
}

// A null pointer means the variable is not set at all, which is not the same as a value like C
// that is set but names no language.
struct LocaleCase {
    const char* lcAll;
    const char* lang;
    std::vector<std::string> platform;
    const char* expected;
};

// Each row needs one more rule than a simple lookup. With LC_ALL at C.UTF-8 and the platform list
// at ru, LC_ALL names no language, the list is asked next, and the answer is Russian.
TEST_F(DeviceLanguageTest, ExplicitVariablesThenThePlatformListThenLang) {
    // Static so that the lambda below can return it without capturing anything.
    static std::vector<std::string> s_list;
    const LocaleCase cases[] = {
        {nullptr, nullptr, {"ru_RU", "en"}, "Russian"},
        {nullptr, nullptr, {"de_DE", "ru"}, "English"}, // the first language counts
        {nullptr, nullptr, {"C"}, "English"},           // names no language
        {nullptr, "ru_RU.UTF-8", {"C"}, "Russian"},     // skipped, LANG decides
        {nullptr, "ru_RU.UTF-8", {}, "Russian"},
        {"ru_RU.UTF-8", "en_US.UTF-8", {"en_US"}, "Russian"}, // LC_ALL overrides everything
        {"en_US.UTF-8", nullptr, {"ru_RU"}, "English"},
        {"C.UTF-8", nullptr, {"ru"}, "Russian"},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lang ? c.lang : "-"));
        // Unsetting matters as much as setting: otherwise a value from the previous row would
        // still be there. LC_MESSAGES and LANGUAGE stay unset from SetUp.
        c.lcAll ? setenv("LC_ALL", c.lcAll, 1) : unsetenv("LC_ALL");
        c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
        s_list = c.platform;
        Application::SetPreferredLocalesQuery([] { return s_list; });
        EXPECT_EQ(Application::systemLanguage(), c.expected);
    }
}

// Headless mode is switched on before OpenURL so that the address is recorded. The list and the
// mode are shared and not covered by the fixture, so the test clears the one and restores the
// other itself.
TEST_F(DeviceLanguageTest, HeadlessRunsRecordTheUrlsTheyWouldOpen) {
    const bool wasHeadless = Application::isHeadless();
    Application::SetHeadless(true);
    Application::ClearOpenedUrls();
    Application::OpenURL("market://details?id=com.example");
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{"market://details?id=com.example"});
    Application::ClearOpenedUrls();
    Application::SetHeadless(wasHeadless);
}

} // namespace
} // namespace ih::test
