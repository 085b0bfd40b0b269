// The current language: Russian until the first scene change, then the device's.
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/framework/DDOL.h"
#include "game/menu/Localization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace ih::test {
namespace {

using Lang = GameEnums::Language;

/// Sets the system language the engine reports (LC_ALL wins over the others) and puts the old
/// value back afterwards.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string at once, since a later setenv may invalidate the pointer from
        // getenv. A variable that was not set leaves the optional empty.
        if (const char* v = std::getenv("LC_ALL")) saved = v;
        AssetDatabase::SetRoot("assets");
        Debug::SetEchoToStderr(false);
    }
    void TearDown() override {
        EngineLoop::Shutdown();
        // Unset and empty are different states for LC_ALL, so a variable that did not exist before
        // is removed, not set to "".
        if (saved)
            setenv("LC_ALL", saved->c_str(), 1);
        else
            unsetenv("LC_ALL");
        // The language is static and outlives the scene; the next test counts on starting in
        // Russian.
        Localization::SetUpLanguage(Lang::RU);
        Debug::SetEchoToStderr(true);
    }
    // The final 1 lets setenv replace a value that is already there.
    static void Device(const char* locale) { setenv("LC_ALL", locale, 1); }
    /// A Localization that lives through scene changes.
    static Localization* Kept() {
        GameObject* go = GameObject::Create("Localization");
        // Without this the object would go away with its scene and could not react to the change
        // the tests wait for.
        go->AddComponent<DDOL>();
        return go->AddComponent<Localization>();
    }
    std::optional<std::string> saved;
};

TEST_F(LocalizationTest, FollowsTheDeviceAtEachSceneChange) {
    SceneManager::CreateEmptyScene("first");
    // Set before the component exists, which shows that creating it does not read the device
    // language; the next scene change does.
    Device("en_GB.UTF-8");
    Kept();
    EXPECT_EQ(Localization::currentLanguage(), Lang::RU) << "Russian until the first scene change";

    SceneManager::CreateEmptyScene("second");
    EXPECT_EQ(Localization::currentLanguage(), Lang::ENG);
    Device("ru_RU.UTF-8");
    SceneManager::CreateEmptyScene("third");
    EXPECT_EQ(Localization::currentLanguage(), Lang::RU);
    // German is neither of the two supported languages and ends up as English. Coming from
    // Russian, the switch is visible.
    Device("de_DE.UTF-8");
    SceneManager::CreateEmptyScene("fourth");
    EXPECT_EQ(Localization::currentLanguage(), Lang::ENG);
}

TEST_F(LocalizationTest, TellsItsListenersInOrderOncePerChoice) {
    SceneManager::CreateEmptyScene("first");
    Device("ru_RU.UTF-8");
    Kept();
    std::vector<std::string> heard;
    uint64_t a = Localization::OnLanguageChanged().Add([&] { heard.push_back("a"); });
    // Reads the language inside the callback, so the new value must be in place before listeners
    // are called.
    uint64_t b = Localization::OnLanguageChanged().Add(
        [&] { heard.push_back(Localization::currentLanguage() == Lang::RU ? "b:RU" : "b:ENG"); });
    // The language is Russian before and after this change, and the listeners are still told: a
    // notification marks a choice, not a difference.
    SceneManager::CreateEmptyScene("second");
    Localization::SetUpLanguage(Lang::ENG);
    // The listeners hold references to the local vector, so they must be gone before the test
    // returns.
    Localization::OnLanguageChanged().Remove(a);
    Localization::OnLanguageChanged().Remove(b);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b:RU", "a", "b:ENG"}));
}

TEST_F(LocalizationTest, ADisabledOneStopsListeningToSceneChanges) {
    SceneManager::CreateEmptyScene("first");
    Localization* l = Kept();
    l->SetEnabled(false);
    Device("en_US.UTF-8");
    // The device says English now, so staying in Russian shows that the disabled component ignored
    // the change.
    SceneManager::CreateEmptyScene("second");
    EXPECT_EQ(Localization::currentLanguage(), Lang::RU);
}

TEST_F(LocalizationTest, TheDemoSceneCarriesOne) {
    Device("en_US.UTF-8");
    // No component is added by hand here; the one in the loaded scene has to pick up the language
    // during that same load.
    ASSERT_TRUE(SceneManager::LoadSceneNow("TaskWindowDemo"));
    EXPECT_EQ(Localization::currentLanguage(), Lang::ENG);
}

} // namespace
} // namespace ih::test
