/*
 * Plays JSON input scripts through the real engine loop and compares what a component saw in each
 * frame with the expected lines. Parse turns the JSON into steps, the player runs as a loop system
 * and feeds them to Input in their frames, and the recorder notes the result during its own
 * Update. The scene, the screen size, the log capture and Input are global, so the fixture
 * prepares them before each test and undoes its registrations afterwards. The parser tests at the
 * end need no engine and check the refusal messages directly.
 */
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ih {
namespace {

/// Writes what its frame tick sees: "frame: fingerId:Phase@x,y ..." and pressed keys/buttons.
class InputRecorder final : public Component {
    IH_COMPONENT(InputRecorder)
public:
    InputRecorder() { UseTicks(kTickUpdate); }
    // One entry per frame in which something happened. Quiet frames add nothing, so comparing the
    // whole list also proves that no other frame saw input.
    std::vector<std::string> lines;
    void Update() override {
        std::string s;
        // Coordinates are cut to whole pixels to keep the expected strings exact.
        for (const Touch& t : Input::touches())
            s += " " + std::to_string(t.fingerId) + ":" + EnumNames<TouchPhase>::ToName(t.phase) + "@" +
                 std::to_string(int(t.position.x)) + "," + std::to_string(int(t.position.y));
        // Buttons and keys follow the touches in this fixed order, which the expected strings rely
        // on.
        if (Input::GetMouseButtonDown(0)) s += " mouseDown";
        if (Input::GetMouseButtonUp(0)) s += " mouseUp";
        if (Input::GetKeyDown(KeyCode::Space)) s += " spaceDown";
        if (Input::GetKeyUp(KeyCode::Space)) s += " spaceUp";
        // Each part begins with a space, so a click in frame 3 reads "3: 0:Began@640,360
        // mouseDown".
        if (!s.empty()) lines.push_back(std::to_string(Time::frameCount()) + ":" + s);
    }
};
IH_REGISTER_COMPONENT(InputRecorder);

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::CreateEmptyScene("test");
        Input::Reset();
        Input::SetNamedPointResolver(nullptr);
        Screen::SetSize(1280, 720);
        Debug::SetEchoToStderr(false);
        // Tests look at the last captured message, so messages from earlier tests must be gone.
        Debug::ClearCapture();
        EngineLoop::AddSystem(&m_input);
        recorder = GameObject::Create("recorder")->AddComponent<InputRecorder>();
    }
    void TearDown() override {
        // The loop was given plain pointers to objects this fixture owns, so they are taken out
        // before those objects are destroyed. There is no player if the test never got as far as
        // creating one.
        if (m_player) EngineLoop::RemoveSystem(m_player.get());
        EngineLoop::RemoveSystem(&m_input);
        EngineLoop::Shutdown();
        Input::SetNamedPointResolver(nullptr);
        Input::Reset();
        Debug::SetEchoToStderr(true);
    }
    // Call this once per test: a second call would destroy the first player while it is still
    // registered with the loop.
    void Play(const char* json, int frames) {
        InputScript script;
        std::string error;
        // Malformed JSON text throws in the library's parse, while a well-formed script with a
        // wrong event comes back as false with a reason.
        ASSERT_TRUE(script.Parse(nlohmann::json::parse(json), error)) << error;
        m_player = std::make_unique<InputScriptPlayer>(std::move(script));
        EngineLoop::AddSystem(m_player.get());
        for (int i = 0; i < frames; ++i)
            EngineLoop::RunFrame(1.0 / 30.0);
    }
    InputRecorder* recorder = nullptr;
    std::unique_ptr<InputScriptPlayer> m_player;

private:
    InputSystem m_input;
};

using Lines = std::vector<std::string>;

TEST_F(ScriptTest, FingerPhasesArriveInTheirFrames) {
    Play(R"([
        {"frame": 2, "type": "down", "at": [100, 200], "finger": 0},
        {"frame": 4, "type": "move", "at": [150, 200], "finger": 0},
        {"frame": 4, "type": "touch_down", "at": [10, 10], "finger": 3},
        {"frame": 6, "type": "up", "finger": 0},
        {"frame": 6, "type": "touch_up", "at": [12, 12], "finger": 3}
    ])",
         8);
    // Script fingers 0 and 3 become touches 0 and 1. The "up" without a place lifts at the
    // finger's last position, 150,200, while the "touch_up" with one lifts at 12,12.
    EXPECT_EQ(recorder->lines,
              (Lines{"2: 0:Began@100,200", "3: 0:Stationary@100,200", "4: 0:Moved@150,200 1:Began@10,10",
                     "5: 0:Stationary@150,200 1:Stationary@10,10", "6: 0:Ended@150,200 1:Ended@12,12"}));
    EXPECT_TRUE(m_player->finished());
}

TEST_F(ScriptTest, ClicksOnNamedObjectsUseTheResolver) {
    Input::SetNamedPointResolver([](std::string_view name, Vec2& p) {
        // Returning false means that no such object is on screen; the player then skips the click,
        // counts it and logs the name.
        if (name != "PlayButton") return false;
        p = Vec2(640, 360);
        return true;
    });
    Play(R"([
        {"frame": 3, "type": "click", "on": "PlayButton"},
        {"frame": 5, "type": "click", "on": "Missing"},
        {"frame": 6, "type": "click", "at_fraction": [0.25, 0.5]}
    ])",
         8);
    // A click presses in its own frame and releases in the next, through the left mouse button,
    // hence both a touch and mouse entries. The fractions are taken of the 1280 by 720 screen:
    // 0.25 * 1280 = 320 and 0.5 * 720 = 360.
    EXPECT_EQ(recorder->lines, (Lines{"3: 0:Began@640,360 mouseDown", "4: 0:Ended@640,360 mouseUp",
                                      "6: 0:Began@320,360 mouseDown", "7: 0:Ended@320,360 mouseUp"}));
    EXPECT_EQ(m_player->skipped(), 1);
    ASSERT_FALSE(Debug::captured().empty());
    EXPECT_NE(Debug::captured().back().text.find("\"Missing\""), std::string::npos);
}

TEST_F(ScriptTest, TextEventsFillNamedFieldsInTheirFrames) {
    std::vector<std::string> written;
    Input::SetNamedTextWriter([&](std::string_view name, std::string_view text) {
        if (name == "Missing") return false;
        // The frame number is recorded with the text, so the comparison also checks when each
        // field was filled.
        written.push_back(std::to_string(Time::frameCount()) + " " + std::string(name) + "=" + std::string(text));
        return true;
    });
    Play(R"([
        {"frame": 2, "type": "text", "on": "MailField", "text": "player@example.com"},
        {"frame": 2, "type": "text", "on": "ReviewField", "text": "Отлично\nВторая строка"},
        {"frame": 4, "type": "text", "on": "Missing", "text": "x"},
        {"frame": 5, "type": "text", "on": "MailField", "text": ""}
    ])",
         6);
    // The writer refers to a local of this test and TearDown does not clear it, so it has to go
    // before the test returns.
    Input::SetNamedTextWriter(nullptr);
    // Empty text still counts as a write, which lets a script clear a field. In the raw string \n
    // is a JSON escape, and the parser turns it into the real line break expected here.
    EXPECT_EQ(written, (Lines{"2 MailField=player@example.com", "2 ReviewField=Отлично\nВторая строка",
                              "5 MailField="}));
    EXPECT_EQ(m_player->skipped(), 1);
    ASSERT_FALSE(Debug::captured().empty());
    EXPECT_NE(Debug::captured().back().text.find("no text field \"Missing\""), std::string::npos);
    // Typing is not a pointer event: nothing was pressed.
    EXPECT_TRUE(recorder->lines.empty());
}

TEST_F(ScriptTest, TimedEventsFallOnTheFrameTheirTimeIsReached) {
    // Headless frames are 1/30 s: 0.1 s is reached in frame 3, 0.11 s in frame 4.
    Play(R"([
        {"time": 0.11, "type": "key_up", "key": "Space"},
        {"time": 0.1, "type": "key_down", "key": "Space"},
        {"frame": 6, "type": "key", "key": "Space"}
    ])",
         8);
    // The release is listed before the press but comes after it, so timed events follow their time
    // and not their place in the list. A "key" event presses in its frame, 6, and releases in the
    // next.
    EXPECT_EQ(recorder->lines, (Lines{"3: spaceDown", "4: spaceUp", "6: spaceDown", "7: spaceUp"}));
}

TEST_F(ScriptTest, AFingerReleasedOnAVanishedObjectStillLifts) {
    // The knob is on screen in the first frame only.
    Input::SetNamedPointResolver([](std::string_view, Vec2& p) {
        p = Vec2(50, 60);
        // The object resolves in frame 1 only, so the lift in frame 3 finds nothing.
        return Time::frameCount() == 1;
    });
    Play(R"([{"frame": 1, "type": "down", "on": "Knob", "finger": 2},
             {"frame": 3, "type": "up", "on": "Knob", "finger": 2}])",
         4);
    // The finger lifts at its last known place; dropping the event would leave it held for the
    // rest of the script. The missing object is still counted as skipped.
    EXPECT_EQ(recorder->lines, (Lines{"1: 0:Began@50,60", "2: 0:Stationary@50,60", "3: 0:Ended@50,60"}));
    EXPECT_EQ(m_player->skipped(), 1);
}

TEST(InputScriptParse, BadScriptsAreRefusedWithTheirReason) {
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"frame": 1})", "expected a list of events"},
        {R"([{"type": "down", "at": [1, 2]}])", "event 0: needs \"frame\" or \"time\""},
        {R"([{"frame": 0, "type": "down", "at": [1, 2]}])",
         "event 0: \"frame\" must be a whole number from 1"},
        {R"([{"frame": 1.5, "type": "down", "at": [1, 2]}])",
         "event 0: \"frame\" must be a whole number from 1"},
        {R"([{"time": -1, "type": "down", "at": [1, 2]}])",
         "event 0: \"time\" must be a number of seconds from 0"},
        {R"([{"frame": 1, "type": "tap", "at": [1, 2]}])", "event 0: \"type\" must be one of"},
        {R"([{"frame": 1, "type": "down"}])", "event 0: needs a place"},
        {R"([{"frame": 1, "type": "down", "at": [1]}])", "event 0: \"at\" must be [x, y] in pixels"},
        {R"([{"frame": 1, "type": "down", "at": ["a", 2]}])", "event 0: \"at\" must be [x, y] in pixels"},
        {R"([{"frame": 1, "type": "down", "on": ""}])", "event 0: \"on\" must name an object"},
        {R"([{"frame": 1, "type": "down", "at": [1, 2], "finger": 16}])",
         "event 0: \"finger\" must be 0..15"},
        {R"([{"frame": 1, "type": "down", "at": [1, 2], "button": 3}])",
         "event 0: \"button\" must be 0, 1 or 2"},
        {R"([{"frame": 1, "type": "key"}])", "event 0: \"key\" must name a key"},
        {R"([{"frame": 1, "type": "key", "key": "Spacebar"}])", "event 0: \"key\" must name a key"},
        {R"([{"frame": 1, "type": "key", "key": "W"}, 5])", "event 1: expected an object"},
        {R"([{"frame": 1, "type": "text", "text": "x"}])", "event 0: \"text\" needs \"on\""},
        {R"([{"frame": 1, "type": "text", "on": "", "text": "x"}])", "event 0: \"text\" needs \"on\""},
        {R"([{"frame": 1, "type": "text", "on": "Field"}])", "event 0: \"text\" needs \"text\""},
        {R"([{"frame": 1, "type": "text", "on": "Field", "text": 5}])", "event 0: \"text\" needs \"text\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        InputScript s;
        std::string error;
        EXPECT_FALSE(s.Parse(nlohmann::json::parse(c.json), error));
        // Only the beginning has to match, so a message may go on with details, such as the list
        // of allowed types. Event numbers in it count from 0.
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
        // A refused script keeps no steps at all, even when the fault comes late: in the case with
        // a valid key event followed by 5, event 0 is dropped too.
        EXPECT_TRUE(s.steps().empty());
    }
}

TEST(InputScriptParse, FilesThatCannotBeReadOrParsedSaySo) {
    // The same object goes through two failed loads and then a good one, so a failure must not
    // spoil it for later use.
    InputScript s;
    std::string error;
    EXPECT_FALSE(s.Load("/nonexistent/script.json", error));
    EXPECT_EQ(error, "/nonexistent/script.json: cannot be read");
    std::string path = ::testing::TempDir() + "broken_script.json";
    // The text breaks off after a comma, which makes it invalid JSON. The unnamed stream closes at
    // the end of the statement, so Load finds the text on disk.
    std::ofstream(path) << "[{\"frame\": 1,";
    EXPECT_FALSE(s.Load(path, error));
    EXPECT_EQ(error, path + ": not valid JSON");
    // Opening the file again replaces the broken text. This also shows the second accepted form:
    // an object with an "events" list instead of the bare list.
    std::ofstream(path) << R"({"events": [{"frame": 1, "type": "key", "key": "Escape"}]})";
    ASSERT_TRUE(s.Load(path, error)) << error;
    ASSERT_EQ(s.steps().size(), 1u);
    EXPECT_EQ(s.steps()[0].key, KeyCode::Escape);
}

} // namespace
} // namespace ih
