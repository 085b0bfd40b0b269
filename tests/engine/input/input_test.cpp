/*
 * Posts pointer, mouse, key and text events to the static Input state and checks what a game would
 * read after each Update. Posted events wait until Update, which stands for one frame, so the
 * order is always post, update, then query. A press and its release posted within one frame are
 * spread over two, so code polling once per frame sees both. The state is shared by the whole
 * process, which is why the fixture resets it around each test.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ih {
namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        // One test switches this off, so it is set explicitly here instead of relying on Reset.
        Input::SetMouseActsAsTouch(true);
    }
    void TearDown() override { Input::Reset(); }
    // Phases of every touch after one frame's input, as "fingerId:Phase" words.
    static std::string Frame() {
        // Each call consumes a frame: events must be posted before it, and calling it twice moves
        // the phases on twice.
        Input::Update();
        std::string s;
        for (const Touch& t : Input::touches()) {
            if (!s.empty()) s += ' ';
            s += std::to_string(t.fingerId) + ":" + EnumNames<TouchPhase>::ToName(t.phase);
        }
        return s.empty() ? "-" : s;
    }
};

// One scenario as a list of frames. Its steps build on each other, so they must run in order.
struct PhaseCase {
    const char* name;
    // Posts for each frame, then the touches expected after it.
    std::vector<std::pair<std::function<void()>, std::string>> frames;
};

TEST_F(InputTest, TouchPhasesFollowThePostedEvents) {
    // The helpers capture by value because the returned function runs later, from the table. Only
    // x varies; y stays 10.
    auto down = [](int src, float x) { return [=] { Input::PostPointerDown(src, Vec2(x, 10)); }; };
    auto move = [](int src, float x) { return [=] { Input::PostPointerMove(src, Vec2(x, 10)); }; };
    auto up = [](int src, float x) { return [=] { Input::PostPointerUp(src, Vec2(x, 10)); }; };
    // Posts both events with no Update between them, which is what puts them in the same frame.
    auto both = [](std::function<void()> a, std::function<void()> b) { return [=] { a(), b(); }; };
    auto none = [] {};
    // Source 7 is reported as finger 0, because finger ids are the lowest free numbers and not the
    // posted ones. In the two-finger case source 3 takes over id 0 but is listed after finger 1:
    // the list follows the order of landing, not the ids.
    const PhaseCase cases[] = {
        {"hold, move, lift",
         {{down(7, 1), "0:Began"},
          {none, "0:Stationary"},
          {move(7, 5), "0:Moved"},
          {none, "0:Stationary"},
          {up(7, 5), "0:Ended"},
          {none, "-"}}},
        {"a tap within one frame is seen over two",
         {{both(down(7, 1), up(7, 1)), "0:Began"}, {none, "0:Ended"}, {none, "-"}}},
        {"a move back to the same place is stationary",
         {{down(7, 1), "0:Began"}, {both(move(7, 4), move(7, 1)), "0:Stationary"}}},
        {"lifted and touched again in one frame: the old touch ends first",
         {{down(7, 1), "0:Began"}, {both(up(7, 1), down(7, 3)), "0:Ended"}, {none, "0:Began"}}},
        {"canceled",
         {{down(7, 1), "0:Began"}, {[] { Input::PostPointerCancel(7); }, "0:Canceled"}, {none, "-"}}},
        {"two fingers take the lowest free ids",
         {{both(down(1, 1), down(2, 2)), "0:Began 1:Began"},
          {up(1, 1), "0:Ended 1:Stationary"},
          {down(3, 3), "1:Stationary 0:Began"}}},
        {"a held-back lift does not hold back another finger",
         {{both(down(1, 1), both(up(1, 1), down(2, 2))), "0:Began 1:Began"}, {none, "0:Ended 1:Stationary"}}},
        {"unknown fingers are ignored", {{both(move(9, 1), up(9, 1)), "-"}}},
    };
    for (const PhaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases end with a finger still down, which would otherwise show up in the next one.
        Input::Reset();
        for (size_t f = 0; f < c.frames.size(); ++f) {
            c.frames[f].first();
            EXPECT_EQ(Frame(), c.frames[f].second) << "frame " << f;
        }
    }
}

TEST_F(InputTest, PositionsAndDeltas) {
    Input::PostPointerDown(1, Vec2(10, 20));
    Input::PostPointerMove(1, Vec2(12, 25)); // moves in the landing frame leave no delta
    Input::Update();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(12, 25));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0));
    EXPECT_EQ(Input::GetTouch(0).startPosition, Vec2(10, 20));
    Input::PostPointerMove(1, Vec2(15, 25));
    Input::PostPointerMove(1, Vec2(20, 30));
    Input::Update();
    // Measured from the position at the end of the previous frame, with both moves added up: (20,
    // 30) - (12, 25) = (8, 5).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(8, 5));
    Input::Update();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, LeftMouseButtonIsATouchAndAButton) {
    // Button events carry no position, so the touch lands where the mouse was last moved to.
    Input::PostMouseMove(Vec2(100, 50));
    Input::PostMouseButton(0, true);
    EXPECT_EQ(Frame(), "0:Began");
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vec3(100, 50, 0));
    Input::PostMouseMove(Vec2(130, 50));
    EXPECT_EQ(Frame(), "0:Moved");
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(130, 50));
    Input::PostMouseButton(0, false);
    EXPECT_EQ(Frame(), "0:Ended");
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Frame(), "-");

    // The right button and a mouse not acting as a touch make no touches.
    Input::PostMouseButton(1, true);
    EXPECT_EQ(Frame(), "-");
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    Input::SetMouseActsAsTouch(false);
    Input::PostMouseButton(0, true);
    EXPECT_EQ(Frame(), "-");
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, AClickWithinOneFrameIsPressedThenReleased) {
    Input::PostMouseButton(0, true);
    Input::PostMouseButton(0, false);
    // The release is held back: this frame shows only the press, the next one only the release.
    // The touch made from the mouse follows suit and is still listed as Ended in that second
    // frame.
    Input::Update();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Input::Update();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, KeysAreHeldBetweenDownAndUp) {
    Input::PostKey(KeyCode::W, true);
    Input::PostKey(KeyCode::W, true); // a repeat is no new press
    Input::Update();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::anyKey());
    Input::Update();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    Input::PostKey(KeyCode::W, false);
    // W was pressed in an earlier frame, so its release counts at once. S goes down and up within
    // this frame, so its release has to wait for the next Update.
    Input::PostKey(KeyCode::S, true);
    Input::PostKey(KeyCode::S, false);
    Input::Update();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::S));
    Input::Update();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::S));
    EXPECT_FALSE(Input::anyKey());
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    // A code outside the known keys answers false, like None, instead of reaching beyond the key
    // state.
    EXPECT_FALSE(Input::GetKey(KeyCode(9999)));
}

TEST_F(InputTest, CancelAllEndsEverythingHeld) {
    Input::PostPointerDown(1, Vec2(1, 1));
    Input::PostMouseButton(0, true);
    Input::PostKey(KeyCode::Space, true);
    // The finger was posted first and gets id 0; the mouse touch gets 1.
    EXPECT_EQ(Frame(), "0:Began 1:Began");
    // Events queued before the pause still land first; everything is then canceled.
    Input::PostPointerMove(1, Vec2(4, 4));
    Input::PostCancelAll();
    EXPECT_EQ(Frame(), "0:Canceled 1:Canceled");
    // The queued move was applied before the cancel, so the canceled touch reports (4, 4) and not
    // (1, 1).
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(4, 4));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(Frame(), "-");
    // A later lift of the old finger is harmless.
    Input::PostPointerUp(1, Vec2(4, 4));
    // The cancel has already reported this button as released, so the real release must not report
    // it a second time.
    Input::PostMouseButton(0, false);
    EXPECT_EQ(Frame(), "-");
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
    Input::PostText("пр");
    Input::PostText("ok");
    Input::Update();
    // Texts posted in one frame are joined in order, with the multi-byte characters intact.
    EXPECT_EQ(Input::inputString(), "прok");
    Input::Update();
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, ExtraFingersBeyondTheLimitAreIgnored) {
    // Posts three fingers more than there is room for; the count below shows those three dropped.
    for (int i = 0; i < Input::kMaxTouches + 3; ++i)
        Input::PostPointerDown(i, Vec2(float(i), 0));
    Input::Update();
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
    Input::PostPointerUp(0, Vec2(0));
    // The first Update reports finger 0 as Ended while it still occupies its place; the second one
    // removes it. Only then is there room for source 100, which takes the free id 0 at the end of
    // the list.
    Input::Update();
    Input::Update();
    Input::PostPointerDown(100, Vec2(5, 5));
    Input::Update();
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
    EXPECT_EQ(Input::GetTouch(Input::kMaxTouches - 1).fingerId, 0);
}

} // namespace
} // namespace ih
