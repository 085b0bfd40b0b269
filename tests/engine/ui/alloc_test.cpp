// Counts heap allocations with a replaced global operator new: this binary holds only this test.
#include "tests/support/CountingAllocator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include "UiWorld.h"

#include <atomic>
#include <cstdlib>
#include <new>


namespace ih::test {
namespace {

// Listener for the fire button. Its count shows that the scripted presses really arrive, so a run
// without allocations cannot pass merely because nothing happened.
class Tally final : public Component {
    IH_COMPONENT(Tally)
public:
    void Hit() { hits++; }
    int hits = 0;
};

using UiAllocTest = UiWorld;

// A HUD in play: labels whose text changes every frame, a held slider, button presses, a toggle,
// a world-space sign and one-shot sounds, drawn into the overlay each frame.
TEST_F(UiAllocTest, SteadyPlayWithDrawingAllocatesNothing) {
    AudioSystem::Get().UseNullBackend();
    UiSystem::Get().SetDrawing(true);
    GameObject::Create("Camera")->AddComponent<Camera>();
    GameObject* canvas = MakeCanvas();
    Text* speed = MakeRect("Speed", canvas, Vec2(0, 300), Vec2(400, 60))->AddComponent<Text>();
    speed->fontSize = 28;
    // Offsets are from the centre of the 1280 × 720 screen, so this button is centred on (640 +
    // 400, 360 - 200) = (1040, 160), the point the script presses. Moving a widget means changing
    // its point in the script too.
    Button* fire = MakeWidget<Button>("Fire", canvas, Vec2(400, -200), Vec2(160, 80));
    Text* label = MakeRect("Label", fire->gameObject(), Vec2(0), Vec2(150, 70))->AddComponent<Text>();
    label->text = "Огонь <color=red>!</color>";
    Tally* tally = fire->gameObject()->AddComponent<Tally>();
    fire->onClick.AddListener<&Tally::Hit>(tally);
    // Centred on (340, 160) and 400 wide, so it spans x from 140 to 540 and the scripted drags
    // stay on it.
    Slider* slider = MakeWidget<Slider>("Throttle", canvas, Vec2(-300, -200), Vec2(400, 40));
    slider->interactable = true;
    // Starts with no size because the slider sets the fill's rectangle from its value.
    GameObject* fill = MakeRect("Fill", slider->gameObject(), Vec2(0), Vec2(0));
    fill->AddComponent<Image>()->cornerRadius = 8;
    slider->fillRect = fill->GetComponent<RectTransform>();
    Toggle* toggle = MakeWidget<Toggle>("Auto", canvas, Vec2(0, -300), Vec2(50, 50));
    InputField* field = MakeWidget<InputField>("Name", canvas, Vec2(0, 100), Vec2(300, 50));
    field->textComponent =
        MakeRect("Text", field->gameObject(), Vec2(0), Vec2(280, 40))->AddComponent<Text>();
    field->text = "Driver";

    GameObject* sign = GameObject::Create("Sign");
    sign->transform()->SetPosition(Vec3(0, 0, 8));
    sign->AddComponent<RectTransform>()->sizeDelta = Vec2(200, 80);
    sign->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    MakeRect("SignText", sign, Vec2(0), Vec2(200, 80))->AddComponent<Text>()->text =
        "Road <color=yellow>5</color>";

    auto* speaker = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    // 2205 mono samples at 22050 Hz last 0.1 s. The clip is made once here, so playing it later
    // only passes the shared pointer.
    std::shared_ptr<AudioClip> shot = AudioClip::FromFloats("shot", 22050, 1, std::vector<float>(2205, 0.1f));

    // Built before counting starts, so the loop only assigns existing strings. Differing texts
    // force the label to change every frame, and the Cyrillic one needs other glyphs and more
    // bytes.
    const std::string speeds[] = {"Speed 100 km/h", "Speed 101 km/h", "Скорость 102 км/ч"};
    int frame = 0;
    // The frame number lives outside the lambda and runs on between calls. The warm-up's 120
    // frames are ten whole cycles of 12, so the measured run starts at case 0 with no finger held.
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i, ++frame) {
            speed->text = speeds[frame % 3];
            // Moves the sign sideways within ±1 and in depth from 8 to 10.7, so its place on the
            // screen keeps changing.
            sign->transform()->SetPosition(Vec3(std::sin(frame * 0.1f), 0, 8 + (frame % 10) * 0.3f));
            switch (frame % 12) {
            case 0:
                Input::PostPointerDown(1, Vec2(1040, 160));
                break; // on the fire button
            case 2:
                Input::PostPointerUp(1, Vec2(1040, 160));
                break;
            case 4:
                Input::PostPointerDown(2, Vec2(300, 160));
                break; // on the slider
            case 5:
            case 6:
                // The remainder by 7 is out of step with the 12-frame cycle, so the drag varies:
                // frame 5 gives x = 400, frame 17 gives 360.
                Input::PostPointerMove(2, Vec2(300 + float(frame % 7) * 20, 160));
                break;
            case 7:
                Input::PostPointerUp(2, Vec2(400, 160));
                break;
            case 8:
                Input::PostPointerDown(3, Vec2(640, 60));
                break; // the toggle
            case 9:
                Input::PostPointerUp(3, Vec2(640, 60));
                break;
            case 10:
                speaker->PlayOneShot(shot);
                break;
            }
            EngineLoop::RunFrame(1.0 / 30.0);
        }
    };
    play(120); // warm-up: glyphs baked, lists grown to size
    // Guards against an empty pass: the overlay must really have been filled by the drawing under
    // test.
    ASSERT_GT(UiDrawList::Overlay().size(), 30u);
    int hitsBefore = tally->hits;
    long before = ih::test::HeapAllocations();
    play(240);
    // Taken before the checks below, so nothing they allocate is counted.
    long allocations = ih::test::HeapAllocations() - before;
    EXPECT_EQ(allocations, 0);
    // 240 frames hold 20 cycles of 12, with one full press and release of the button in each.
    EXPECT_EQ(tally->hits - hitsBefore, 20);
    EXPECT_GT(slider->value, 0);
    (void)toggle;
    // The UI system is shared and the fixture's teardown does not reset this switch.
    UiSystem::Get().SetDrawing(false);
}

} // namespace
} // namespace ih::test
