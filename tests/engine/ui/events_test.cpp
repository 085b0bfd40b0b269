#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include "UiWorld.h"

#include <string>
#include <vector>

namespace ih::test {
namespace {

// Stands in for the game's own touch handling: counts the touches that are not the UI's.
class SceneTouchCounter final : public Component {
    IH_COMPONENT(SceneTouchCounter)
public:
    SceneTouchCounter() { UseTicks(kTickUpdate); }
    void Update() override {
        for (const Touch& t : Input::touches())
            if (t.phase == TouchPhase::Began && !EventSystem::IsPointerOverUI(t.fingerId)) sceneTouches++;
    }
    int sceneTouches = 0;
};

using EventsTest = UiWorld;

TEST_F(EventsTest, ClickListenersRunInOrderAndRemoveAllClearsThem) {
    GameObject* canvas = MakeCanvas();
    Button* b = MakeWidget<Button>("Play", canvas, Vec2(0), Vec2(200, 80));
    std::vector<std::string> calls;
    b->onClick.AddListener([&] { calls.push_back("save"); });
    b->onClick.AddListener([&] {
        calls.push_back("release");
        // Added during the firing: runs from the next press on, not in this one.
        if (calls.size() < 3) b->onClick.AddListener([&] { calls.push_back("late"); });
    });
    b->onClick.AddListener([&] { calls.push_back("hide"); });
    Vec2 at = Centre(b->gameObject());
    Click(at);
    EXPECT_EQ(calls, (std::vector<std::string>{"save", "release", "hide"}));
    calls.clear();
    Click(at);
    EXPECT_EQ(calls, (std::vector<std::string>{"save", "release", "hide", "late"}));

    // Binding an action: clear, then add.
    b->onClick.RemoveAllListeners();
    calls.clear();
    Click(at);
    EXPECT_TRUE(calls.empty());
    b->onClick.AddListener([&] { calls.push_back("ok"); });
    Click(at);
    EXPECT_EQ(calls, std::vector<std::string>{"ok"});
    EXPECT_EQ(b->clickCount(), 4);
}

TEST_F(EventsTest, PressesGoToTheTopmostWidget) {
    GameObject* low = MakeCanvas("Low", 0);
    GameObject* high = MakeCanvas("High", 5);
    high->transform()->SetAsFirstSibling(); // creation order must not matter, only the sorting order
    int a = 0, b = 0, c = 0, d = 0;
    Button* under = MakeWidget<Button>("Under", low, Vec2(0), Vec2(500, 300));
    Button* over = MakeWidget<Button>("Over", low, Vec2(0), Vec2(500, 300)); // later sibling: on top
    Button* onHigh = MakeWidget<Button>("OnHigh", high, Vec2(200, 0), Vec2(100, 100));
    Button* passive = MakeWidget<Button>("Passive", high, Vec2(-100, 0), Vec2(100, 100));
    Button* ignored = MakeWidget<Button>("Ignored", low, Vec2(-400, 0), Vec2(100, 100));
    under->onClick.AddListener([&] { a++; });
    over->onClick.AddListener([&] { b++; });
    onHigh->onClick.AddListener([&] { c++; });
    passive->onClick.AddListener([&] { d++; });
    ignored->onClick.AddListener([&] { d++; });
    passive->GetComponent<Image>()->raycastTarget = false; // decoration: presses fall through

    Click(Vec2(640, 360));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    Click(Vec2(840, 360)); // over the low buttons' right part and the high canvas button
    EXPECT_EQ(c, 1);
    EXPECT_EQ(b, 1);
    Click(Vec2(540, 360)); // the passive button lets the press through to "Over"
    EXPECT_EQ(d, 0);
    EXPECT_EQ(b, 2);

    // A plain panel on top blocks what is under it, and a button that is not interactable takes
    // the press without acting.
    GameObject* panel = MakeRect("Panel", high, Vec2(0), Vec2(60, 60));
    panel->AddComponent<Image>();
    Click(Vec2(640, 360));
    EXPECT_EQ(b, 2);
    ignored->interactable = false;
    Click(Vec2(240, 360));
    EXPECT_EQ(d, 0);
}

TEST_F(EventsTest, APressOnTheUiDoesNotReachTheScene) {
    GameObject* canvas = MakeCanvas();
    MakeWidget<Button>("Fire", canvas, Vec2(0), Vec2(200, 100));
    auto* counter = GameObject::Create("Game")->AddComponent<SceneTouchCounter>();

    Input::PostPointerDown(3, Vec2(640, 360));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    int finger = Input::GetTouch(0).fingerId;
    EXPECT_TRUE(EventSystem::IsPointerOverUI(finger));
    Input::PostPointerMove(3, Vec2(100, 100)); // dragged off the button: still the UI's
    Frames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverUI(finger));
    Input::PostPointerUp(3, Vec2(100, 100));
    Frames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverUI(finger)); // the release frame still belongs to it
    EXPECT_EQ(counter->sceneTouches, 0);

    Click(Vec2(100, 100)); // empty screen: the scene's
    EXPECT_EQ(counter->sceneTouches, 1);
    EXPECT_FALSE(EventSystem::IsPointOverUI(Vec2(100, 100)));
    EXPECT_TRUE(EventSystem::IsPointOverUI(Vec2(640, 360)));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(42));
}

TEST_F(EventsTest, AClickNeedsTheReleaseOverTheSameButtonAndShowsThePressedLook) {
    GameObject* canvas = MakeCanvas();
    Button* b = MakeWidget<Button>("B", canvas, Vec2(0), Vec2(200, 100));
    int clicks = 0, presses = 0, releases = 0;
    b->onClick.AddListener([&] { clicks++; });
    b->onPress.AddListener([&] { presses++; });
    b->onRelease.AddListener([&] { releases++; });
    Image* img = b->GetComponent<Image>();

    Input::PostPointerDown(1, Vec2(640, 360));
    Frames(1);
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(img->tint(), b->pressedColor);
    EXPECT_EQ(presses, 1);
    Input::PostPointerMove(1, Vec2(100, 100));
    Frames(1);
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(img->tint(), b->normalColor);
    Input::PostPointerUp(1, Vec2(100, 100));
    Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(releases, 1);

    // Held controls are let go when they are hidden mid-press.
    Input::PostPointerDown(1, Vec2(640, 360));
    Frames(1);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(releases, 2);
    Input::PostPointerUp(1, Vec2(640, 360));
    Frames(1);
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(clicks, 0);

    b->gameObject()->SetActive(true);
    b->interactable = false;
    Frames(1);
    EXPECT_EQ(img->tint(), b->disabledColor);
}

TEST_F(EventsTest, ScriptedClicksOnNamedTogglesFlipThem) {
    GameObject* canvas = MakeCanvas();
    Toggle* t = MakeWidget<Toggle>("Sound", canvas, Vec2(0, 100), Vec2(60, 60));
    GameObject* check = MakeRect("Check", t->gameObject(), Vec2(0), Vec2(40, 40));
    t->graphic = check->AddComponent<Image>();
    t->SetIsOnWithoutNotify(false);
    std::vector<bool> values;
    t->onValueChanged.AddListener([&](bool on) { values.push_back(on); });

    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(nlohmann::json::parse(R"([
        {"frame": 2, "type": "click", "on": "Sound"},
        {"frame": 6, "type": "click", "on": "Canvas/Sound", "finger": 2}
    ])"),
                             error))
        << error;
    InputScriptPlayer player(std::move(script));
    EngineLoop::AddSystem(&player);
    Frames(4);
    EXPECT_TRUE(t->isOn);
    EXPECT_FALSE(check->GetComponent<Image>()->hidden());
    Frames(6);
    EngineLoop::RemoveSystem(&player);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(player.skipped(), 0);
    EXPECT_FALSE(t->isOn);
    EXPECT_TRUE(check->GetComponent<Image>()->hidden());
    EXPECT_EQ(values, (std::vector<bool>{true, false}));

    t->SetIsOn(false); // no change, no event
    t->SetIsOn(true);
    EXPECT_EQ(values.size(), 3u);
}

TEST_F(EventsTest, SlidersShowTheirValueAndTakeDragsOnlyWhenInteractive) {
    GameObject* canvas = MakeCanvas();
    Slider* s = MakeWidget<Slider>("Condition", canvas, Vec2(0), Vec2(400, 40));
    GameObject* fill = MakeRect("Fill", s->gameObject(), Vec2(0), Vec2(0));
    fill->AddComponent<Image>();
    s->fillRect = fill->GetComponent<RectTransform>();
    s->minValue = 0;
    s->maxValue = 200;
    std::vector<float> changes;
    s->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    s->SetValue(50);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.25f);
    Frames(1);
    UiRect r = fill->GetComponent<RectTransform>()->screenRect();
    EXPECT_FLOAT_EQ(r.x, 440);
    EXPECT_FLOAT_EQ(r.width, 100);
    s->SetValue(1000); // clamped
    EXPECT_FLOAT_EQ(s->value, 200);
    s->SetValue(-5);
    EXPECT_FLOAT_EQ(s->value, 0);
    EXPECT_EQ(changes, (std::vector<float>{50, 200, 0}));

    // Display only: the press is taken (it does not reach the scene) but changes nothing.
    Click(Vec2(740, 360));
    EXPECT_FLOAT_EQ(s->value, 0);
    EXPECT_EQ(s->GetComponent<Image>()->tint(), s->normalColor); // not dimmed

    s->interactable = true;
    s->wholeNumbers = true;
    Input::PostPointerDown(1, Vec2(740, 360)); // 3/4 along the track
    Frames(1);
    EXPECT_FLOAT_EQ(s->value, 150);
    Input::PostPointerMove(1, Vec2(2000, 360)); // dragged past the end
    Frames(1);
    EXPECT_FLOAT_EQ(s->value, 200);
    Input::PostPointerMove(1, Vec2(541.3f, 360));
    Frames(1);
    EXPECT_FLOAT_EQ(s->value, 51); // 101.3 / 400 × 200 rounds to 51
    Input::PostPointerUp(1, Vec2(541.3f, 360));
    Frames(1);
}

TEST_F(EventsTest, WorldCanvasButtonsArePressedThroughTheCamera) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->SetTag("MainCamera");
    Camera* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 60;

    GameObject* world = GameObject::Create("Sign");
    world->transform()->SetPosition(Vec3(2, 0, 10)); // right of centre, 10 m ahead
    auto* wrt = world->AddComponent<RectTransform>();
    wrt->sizeDelta = Vec2(200, 100); // 2 m × 1 m at 0.01 m per unit
    Canvas* wc = world->AddComponent<Canvas>();
    wc->renderMode = CanvasRenderMode::WorldSpace;
    Button* b = MakeWidget<Button>("SignButton", world, Vec2(0), Vec2(200, 100));
    int clicks = 0;
    b->onClick.AddListener([&] { clicks++; });

    UiSystem::Get().Layout();
    ASSERT_TRUE(wc->visible());
    Vec3 centre = cam->WorldToScreenPoint(Vec3(2, 0, 10));
    EXPECT_GT(centre.x, 640); // +x shows right of centre
    float pixelsPerMetre = 720.f / (2 * 10 * std::tan(30 * Math::kDeg2Rad));
    UiRect r = b->GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(r.width, 2 * pixelsPerMetre, 0.5f);
    EXPECT_NEAR(r.x + r.width / 2, centre.x, 0.5f);
    Vec2 p;
    ASSERT_TRUE(Input::ResolveNamedPoint("SignButton", p));
    Click(p);
    EXPECT_EQ(clicks, 1);

    // Behind the camera it is neither drawn nor pressed.
    world->transform()->SetPosition(Vec3(2, 0, -10));
    UiSystem::Get().Layout();
    EXPECT_FALSE(wc->visible());
    EXPECT_FALSE(Input::ResolveNamedPoint("SignButton", p));
    Click(Vec2(centre));
    EXPECT_EQ(clicks, 1);

    // A marker that keeps its screen size: as big at 40 m as at 10 m, one unit per reference
    // pixel (a 1280 x 720 screen), still centred on its point and pressed there.
    wc->keepScreenSize = true;
    for (float z : {10.f, 40.f}) {
        world->transform()->SetPosition(Vec3(2, 0, z));
        UiSystem::Get().Layout();
        const Vec3 at = cam->WorldToScreenPoint(Vec3(2, 0, z));
        r = b->GetComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(r.width, 200, 0.5f) << z;
        EXPECT_NEAR(r.height, 100, 0.5f) << z;
        EXPECT_NEAR(r.x + r.width / 2, at.x, 0.5f) << z;
        EXPECT_NEAR(r.y + r.height / 2, at.y, 0.5f) << z;
        Click(Vec2(at));
    }
    EXPECT_EQ(clicks, 3);
    wc->keepScreenSize = false;

    // A screen canvas is over the world canvas.
    world->transform()->SetPosition(Vec3(2, 0, 10));
    GameObject* hud = MakeCanvas("Hud");
    MakeRect("Cover", hud, Vec2(0), Vec2(1280, 720))->AddComponent<Image>();
    Click(Vec2(centre));
    EXPECT_EQ(clicks, 3);
}

} // namespace
} // namespace ih::test

IH_REGISTER_COMPONENT(ih::test::SceneTouchCounter);
