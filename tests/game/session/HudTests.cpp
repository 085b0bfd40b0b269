// The chase HUD and the task window as the authored templates build them: one language per
// setting, no placeholder text on screen, the brake lamp, and the red edge that follows a jolt.
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menu/Localization.h"
#include "game/session/DamageFlash.h"
#include "game/session/ParkingBrakeLamp.h"
#include "game/weapons/ImpactPulse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ih::test {
namespace {

using Lang = GameEnums::Language;

// Gives each test an empty scene and builds the authored templates in it. The impact pulse and the
// current language are static and outlive the scene, so the fixture has to put them back itself.
class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssetDatabase::SetRoot("assets");
        SceneManager::CreateEmptyScene("hud");
        Debug::SetEchoToStderr(false);
        // Cleared before and after each test, since a jolt left over from another one would make
        // the screen edges glow from the first frame.
        ImpactPulse::Reset();
    }
    void TearDown() override {
        ImpactPulse::Reset();
        // The language tests switch this for the whole process; going back to Russian keeps their
        // choice from reaching later tests.
        Localization::SetUpLanguage(Lang::RU);
        EngineLoop::Shutdown();
        Debug::SetEchoToStderr(true);
    }
    // Returns null for an unknown template name, so callers assert the result before using it.
    static GameObject* Build(const char* name) {
        const Template* t = AssetDatabase::FindTemplate(name);
        return t ? Instantiate(t) : nullptr;
    }
    static std::vector<std::string> VisibleTexts(GameObject* root) {
        std::vector<Text*> texts;
        root->GetComponentsInChildren<Text>(texts);
        std::vector<std::string> out;
        for (Text* t : texts) out.push_back(t->text);
        return out;
    }
    // Reads the bytes as unsigned, because 0xD0 in a signed char is negative and would never
    // match. For example, "З" is D0 97. Continuation bytes lie between 80 and BF, so they cannot
    // be mistaken for a lead byte.
    static bool HasCyrillic(const std::string& s) {
        for (unsigned char c : s)
            if (c == 0xD0 || c == 0xD1) return true; // lead bytes of the Cyrillic block in UTF-8
        return false;
    }
    // Counts ASCII letters only. Digits, "$" and punctuation belong to neither language, so a text
    // such as "$100" passes in both.
    static bool HasLatin(const std::string& s) {
        for (char c : s)
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
        return false;
    }
};

TEST_F(HudTest, TheConditionBarShowsNoPlaceholderFromItsFirstFrame) {
    GameObject* hud = Build("ChaseHud");
    ASSERT_TRUE(hud);
    // One frame is run first, so the label is checked as the player would first see it and not as
    // the template stores it.
    EngineLoop::RunFrame(1.0 / 30.0);
    Transform* label = hud->transform()->Find("PlayerCondition/Label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->gameObject()->GetComponent<Text>()->text, "");
    // Three dots anywhere in a text count as a placeholder here, so an authored text that ends in
    // an ellipsis written as dots would fail too.
    for (const std::string& s : VisibleTexts(hud)) EXPECT_EQ(s.find("..."), std::string::npos) << s;
}

struct LanguageCase {
    Lang language;
    const char* title;
};

class OneLanguageTest : public HudTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(OneLanguageTest, EveryChaseWindowSpeaksTheChosenLanguageOnly) {
    // Comes before the window is built and shown, since the labels take their language at that
    // moment.
    Localization::SetUpLanguage(GetParam().language);
    GameObject* tasks = Build("TaskWindow");
    ASSERT_TRUE(tasks);
    tasks->SetActive(true); // as the chase shows it; labels take their language when shown
    Transform* title = tasks->transform()->Find("Panel/Title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->gameObject()->GetComponent<Text>()->text, GetParam().title);
    const bool russian = GetParam().language == Lang::RU;
    for (const char* name : {"TaskWindow", "ChaseHud", "Controls"}) {
        // The task window that is already built and active is used again; the other two are built
        // here. Wrapping the literal in std::string makes this a comparison of text, not of
        // pointers.
        GameObject* root = name == std::string("TaskWindow") ? tasks : Build(name);
        ASSERT_TRUE(root) << name;
        for (const std::string& s : VisibleTexts(root)) {
            // "OK" and the "$" rows are the same in both languages; nothing mixes the two.
            EXPECT_FALSE(HasCyrillic(s) && HasLatin(s)) << name << ": " << s;
            // English is held to the stricter rule. A Russian window may show a purely Latin text
            // such as "OK", but an English one may show no Cyrillic at all.
            if (!russian) {
                EXPECT_FALSE(HasCyrillic(s)) << name << ": " << s;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Both, OneLanguageTest,
                         ::testing::Values(LanguageCase{Lang::RU, "Задания"}, LanguageCase{Lang::ENG, "Tasks"}));

TEST_F(HudTest, TheTaskWindowLeavesTheCountersAtTheTopInView) {
    GameObject* tasks = Build("TaskWindow");
    GameObject* hud = Build("ChaseHud");
    ASSERT_TRUE(tasks && hud);
    auto* panel = tasks->transform()->Find("Panel")->gameObject()->GetComponent<RectTransform>();
    ASSERT_TRUE(panel);
    // Centre-anchored: its top edge in canvas units below the screen's top (720 high).
    const float panelTop = 360.f - (panel->anchoredPosition.y + panel->sizeDelta.y * 0.5f);
    // Both edges are measured downwards from the top of the screen. A panel 400 high at y 0 begins
    // at 360 - 200 = 160, so a box must end before 160.
    for (const char* box : {"DefeatedEnemies", "TraveledDistance"}) {
        auto* r = hud->transform()->Find(box)->gameObject()->GetComponent<RectTransform>();
        ASSERT_TRUE(r) << box;
        // Positions below a top anchor are negative, hence the minus: a box at y -20 that is 60
        // high ends at 20 + 60 = 80.
        const float boxBottom = -r->anchoredPosition.y + r->sizeDelta.y; // top-anchored, pivot on top
        EXPECT_LT(boxBottom, panelTop) << box;
    }
}

TEST_F(HudTest, TheBrakeLampIsOutWithoutAPlayerAndTheEdgeGlowsOnlyWithAJolt) {
    GameObject* controls = Build("Controls");
    GameObject* hud = Build("ChaseHud");
    ASSERT_TRUE(controls && hud);
    auto* lamp = controls->GetComponentInChildren<ParkingBrakeLamp>(true);
    ASSERT_TRUE(lamp);
    Transform* lampChild = lamp->transform()->Find("Lamp");
    ASSERT_TRUE(lampChild);
    // The scene has no player truck, and the lamp must cope with that during its update and stay
    // dark.
    EngineLoop::RunFrame(1.0 / 30.0);
    EXPECT_FALSE(ParkingBrakeLamp::Latched());
    EXPECT_FALSE(lamp->shown());
    EXPECT_FALSE(lampChild->gameObject()->activeSelf());

    std::vector<DamageFlash*> edges;
    hud->GetComponentsInChildren<DamageFlash>(edges);
    ASSERT_EQ(edges.size(), 4u);
    // The edges are hidden through the alpha of their image (color.w), so that is the value
    // checked before, during and after the jolt.
    for (DamageFlash* e : edges) EXPECT_FLOAT_EQ(e->GetComponent<Image>()->color.w, 0.f);
    // The kick is stamped with the current game time, from which its fading is measured. One frame
    // later the alpha is still above 0.2; after 20 more, 0.7 s after the kick, it must be back at
    // exactly 0.
    ImpactPulse::Kick(1.f, float(Time::time()));
    EngineLoop::RunFrame(1.0 / 30.0);
    for (DamageFlash* e : edges) EXPECT_GT(e->GetComponent<Image>()->color.w, 0.2f);
    for (int i = 0; i < 20; ++i) EngineLoop::RunFrame(1.0 / 30.0);
    for (DamageFlash* e : edges) EXPECT_FLOAT_EQ(e->GetComponent<Image>()->color.w, 0.f);
}

} // namespace
} // namespace ih::test
