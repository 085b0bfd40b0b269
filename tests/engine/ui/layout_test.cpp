#include "UiWorld.h"

#include "engine/input/Screen.h"

#include <cmath>

namespace ih::test {
namespace {

using LayoutTest = UiWorld;

TEST(CanvasScale, FollowsWidthHeightOrABlendOfBoth) {
    struct Case {
        float w, h, match, scale;
    } cases[] = {
        {1280, 720, 0.5f, 1},              // the reference itself
        {2560, 1440, 0.5f, 2},             // same shape, twice the pixels
        {2560, 720, 0, 2},                 // wide window, matching the width
        {2560, 720, 1, 1},                 // ... matching the height
        {2560, 720, 0.5f, std::sqrt(2.f)}, // halfway in log space
        {640, 1440, 0.5f, 1},              // half as wide and twice as tall cancel out
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleForScreen(c.w, c.h, Vec2(1280, 720), c.match), c.scale, 1e-4f)
            << c.w << "x" << c.h << " match " << c.match;
}

// An Expand canvas keeps the whole 1280 x 720 layout inside the safe area of every screen shape:
// phones wider than 19:10 lose 4% of the width at each short edge (notch, rounded corners), a
// portrait window gets a centred 16:9 band.
TEST(CanvasScale, ExpandFitsTheReferenceInsideTheSafeArea) {
    struct Case {
        int w, h;
        ScreenRect safe;
        float scale;
    } cases[] = {
        {1280, 720, {0, 0, 1280, 720}, 1},           // the reference itself
        {2048, 1536, {0, 0, 2048, 1536}, 1.6f},      // 4:3 tablet: full width, more height
        {2400, 1080, {96, 0, 2208, 1080}, 1.5f},     // 20:9 phone
        {2560, 1080, {102, 0, 2356, 1080}, 1.5f},    // 21:9 phone
        {1080, 1920, {0, 656, 1080, 608}, 0.84375f}, // portrait: letter-boxed band, whole pixels
    };
    for (const Case& c : cases) {
        ScreenRect r = Screen::SafeAreaFor(c.w, c.h);
        EXPECT_NEAR(r.x, c.safe.x, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.y, c.safe.y, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.width, c.safe.width, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.height, c.safe.height, 1e-3f) << c.w << "x" << c.h;
        float s = Canvas::ExpandScale(r.width, r.height, Vec2(1280, 720));
        EXPECT_NEAR(s, c.scale, 1e-4f) << c.w << "x" << c.h;
        EXPECT_GE(r.width / s, 1280 - 1e-2f);
        EXPECT_GE(r.height / s, 720 - 1e-2f);
    }
    // Insets the platform knows win over the guess.
    Screen::SetSafeInsets(10, 20, 30, 40);
    ScreenRect r = Screen::SafeAreaFor(2400, 1080);
    Screen::SetSafeInsets(-1, -1, -1, -1);
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 30);
    EXPECT_EQ(r.width, 2370);
    EXPECT_EQ(r.height, 1010);
}

// One rectangle per anchoring style, checked on the reference screen and on a wider window with
// twice the height (scale 2, canvas 1600 × 720 units), where anchors to the right edge must move.
TEST_F(LayoutTest, AnchorsAndPivotsAtTwoScreenSizes) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        UiRect atReference; // 1280 × 720 pixels
        UiRect atWide;      // 3200 × 1440 pixels
    } cases[] = {
        {"centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {540, 310, 200, 100},
         {1400, 620, 400, 200}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {10, 20, 100, 50},
         {20, 40, 200, 100}},
        {"top-right, pivot at its own top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {1170, 660, 100, 50},
         {2980, 1320, 200, 100}},
        {"right edge, pivot left",
         {1, 0.5f},
         {1, 0.5f},
         {0, 0.5f},
         {-120, 0},
         {100, 40},
         {1160, 340, 100, 40},
         {2960, 680, 200, 80}},
        {"stretched with 20-unit margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {20, 20, 1240, 680},
         {40, 40, 3120, 1360}},
        {"bottom bar, full width, 80 tall",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 0},
         {0, 80},
         {0, 0, 1280, 80},
         {0, 0, 3200, 160}},
        {"stretch with pivot off centre moves by the pivot's share",
         {0.25f, 0},
         {0.75f, 1},
         {0, 0},
         {5, 0},
         {0, 0},
         {325, 0, 640, 720},
         {810, 0, 1600, 1440}},
    };
    GameObject* canvas = MakeCanvas();
    std::vector<RectTransform*> rects;
    for (const Case& c : cases) {
        auto* rt = MakeRect(c.name, canvas, c.pos, c.size)->GetComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rects.push_back(rt);
    }
    auto expectRect = [](const UiRect& got, const UiRect& want, const char* what) {
        EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
        EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
        EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
        EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
    };
    UiSystem::Get().Layout();
    for (size_t i = 0; i < rects.size(); ++i)
        expectRect(rects[i]->screenRect(), cases[i].atReference, cases[i].name);

    Screen::SetSize(3200, 1440); // log blend of 2.5 and 2 at 0.5 is sqrt(5) ≈ 2.236; use height
    canvas->GetComponent<Canvas>()->matchWidthOrHeight = 1;
    UiSystem::Get().Layout();
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scale(), 2.f);
    for (size_t i = 0; i < rects.size(); ++i)
        expectRect(rects[i]->screenRect(), cases[i].atWide, cases[i].name);
}

TEST_F(LayoutTest, ChildrenLayOutInsideTheirParentAndMapScreenPointsToLocal) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeRect("Panel", canvas, Vec2(0), Vec2(400, 200));
    GameObject* child = MakeRect("Child", panel, Vec2(10, 10), Vec2(50, 50), Vec2(0, 0), Vec2(0, 0));
    UiSystem::Get().Layout();
    auto* rt = child->GetComponent<RectTransform>();
    UiRect r = rt->screenRect();
    EXPECT_FLOAT_EQ(r.x, 440 + 10); // panel spans 440..840 × 260..460
    EXPECT_FLOAT_EQ(r.y, 260 + 10);

    // Local coordinates are measured from the pivot, as touch areas expect.
    Vec2 local;
    auto* prt = panel->GetComponent<RectTransform>();
    ASSERT_TRUE(prt->ScreenPointToLocalPoint(Vec2(640, 360), local));
    EXPECT_NEAR(local.x, 0, 1e-4f);
    EXPECT_NEAR(local.y, 0, 1e-4f);
    EXPECT_TRUE(prt->ContainsScreenPoint(Vec2(441, 261)));
    EXPECT_FALSE(prt->ContainsScreenPoint(Vec2(439, 300)));
    UiRect lr = prt->rect();
    EXPECT_FLOAT_EQ(lr.x, -200);
    EXPECT_FLOAT_EQ(lr.y, -100);

    // Deactivated branches are not laid out; a rectangle outside any canvas has no screen place.
    panel->SetActive(false);
    UiSystem::Get().Layout();
    EXPECT_NE(rt->layoutFrame(), UiSystem::Get().layoutStamp());
    GameObject* loose = GameObject::Create("Loose");
    EXPECT_FALSE(loose->AddComponent<RectTransform>()->ScreenPointToLocalPoint(Vec2(0), local));
}

TEST_F(LayoutTest, NamedObjectsResolveToTheirCentreForScripts) {
    GameObject* canvas = MakeCanvas();
    MakeRect("OkButton", canvas, Vec2(100, -50), Vec2(80, 40));
    Vec2 p;
    ASSERT_TRUE(Input::ResolveNamedPoint("OkButton", p));
    EXPECT_FLOAT_EQ(p.x, 740);
    EXPECT_FLOAT_EQ(p.y, 310);
    EXPECT_TRUE(Input::ResolveNamedPoint("Canvas/OkButton", p));
    EXPECT_FALSE(Input::ResolveNamedPoint("NoSuchButton", p));
    GameObject::Find("OkButton")->SetActive(false);
    EXPECT_FALSE(Input::ResolveNamedPoint("OkButton", p));
}

} // namespace
} // namespace ih::test
