#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/ApplicationEvents.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiDrawList.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace ih {
namespace {

// Windowed rendering through the real backend. Needs a display (scripts/test gives one with
// Xvfb and Mesa's software GL); skipped without one.
class GlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Without a display, Mesa can still draw into an off-screen surface.
        if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
            SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Every pass of every test is followed by a look at the GL error state.
        Settings::Set("render.glChecks", "true");
        s_platform = std::make_unique<SdlPlatform>();
        std::string error;
        if (!s_platform->Open(error)) {
            // A display that cannot give the context asked for (IRONHAUL_RENDER_GLES) is a failure.
            (s_platform->refusedOnDisplay() ? s_failure : s_skip) = "no display: " + error;
            s_platform.reset();
        }
    }
    static void TearDownTestSuite() {
        if (s_platform) s_platform->Close();
        s_platform.reset();
    }
    void SetUp() override {
        if (!s_failure.empty()) FAIL() << s_failure;
        if (!s_platform) GTEST_SKIP() << s_skip;
        m_glErrors = renderer()->diagnostics().errors();
        SceneManager::CreateEmptyScene("gl");
        Debug::SetEchoToStderr(false);
        Debug::ClearCapture();
        UiDrawList::Overlay().Clear();
        GameObject* go = GameObject::Create("cam");
        cam = go->AddComponent<Camera>();
        cam->clearColor = Color(0, 0, 0, 1);
        GameObject* sun = GameObject::Create("sun");
        sun->transform()->SetEulerAngles(Vec3(0, 0, 0)); // shines along +z, onto faces turned to -z
        sun->AddComponent<Light>();
    }
    void TearDown() override {
        if (s_platform) {
            // A rebuilt context counts afresh, so the count can only have stayed or dropped to 0.
            EXPECT_TRUE(renderer()->diagnostics().errors() == m_glErrors ||
                        renderer()->diagnostics().errors() == 0)
                << renderer()->diagnostics().errors() - m_glErrors << " GL errors in this test";
            renderer()->SetMultisampling(4);
            renderer()->SetShadows(true);
        }
        UiDrawList::Overlay().Clear();
        EngineLoop::Shutdown();
        Input::Reset();
        Debug::SetEchoToStderr(true);
    }
    static MeshRenderer* Prim(PrimitiveType t, const Vec3& at, const Color& c, const Vec3& scale = Vec3(1)) {
        GameObject* go = GameObject::Create("prim");
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = t;
        r->color = c;
        r->emission = 1; // exact colours on screen
        return r;
    }
    static GlRenderer* renderer() { return s_platform->renderSystem().renderer(); }
    // Renders one frame and keeps its pixels.
    void Frame() {
        EngineLoop::RunFrame(1.0 / 30.0);
        ASSERT_TRUE(
            s_platform->renderSystem().renderer()->ReadPixels(Screen::width(), Screen::height(), m_pixels));
    }
    // The pixel at screen point (x, y), origin bottom-left.
    Vec3 Pixel(float x, float y) const {
        int ix = int(x), iy = Screen::height() - 1 - int(y);
        size_t i = (size_t(iy) * size_t(Screen::width()) + size_t(ix)) * 4;
        return Vec3(m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]) / 255.f;
    }
    Vec3 PixelAt(const Vec3& world) const {
        Vec3 s = cam->WorldToScreenPoint(world);
        return Pixel(s.x, s.y);
    }
    static bool Near(const Vec3& a, const Vec3& b, float tol = 0.03f) {
        return glm::all(glm::lessThan(glm::abs(a - b), Vec3(tol)));
    }

    Camera* cam = nullptr;
    std::vector<uint8_t> m_pixels;
    int64_t m_glErrors = 0;
    static inline std::unique_ptr<SdlPlatform> s_platform;
    static inline std::string s_skip, s_failure;
};

const Vec3 kRed(1, 0, 0), kBlue(0, 0, 1), kGreen(0, 1, 0), kBlack(0);

// The suite runs twice: on desktop GL, and with IRONHAUL_RENDER_GLES=1 on OpenGL ES 3.0, where
// every other test must hold as well.
TEST_F(GlTest, TheContextIsTheKindAskedFor) {
    const bool gles = Settings::GetBool("render.gles", false);
    EXPECT_EQ(s_platform->gles(), gles);
    const GlDiagnostics& d = renderer()->diagnostics();
    EXPECT_EQ(d.api(), gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core");
    const nlohmann::json j = d.ToJson();
    const std::string version = j.value("gl_version", "");
    EXPECT_EQ(version.rfind("OpenGL ES ", 0) == 0, gles) << version;
    EXPECT_FALSE(j.value("gl_renderer", "").empty());
    EXPECT_TRUE(d.checking());
}

TEST_F(GlTest, PlusXIsRightAndPlusYIsUpOnScreen) {
    Prim(PrimitiveType::Box, Vec3(3, 0, 10), Color(1, 0, 0, 1));
    Prim(PrimitiveType::Box, Vec3(0, 2, 10), Color(0, 0, 1, 1));
    Frame();
    Vec3 red = cam->WorldToScreenPoint(Vec3(3, 0, 10)), blue = cam->WorldToScreenPoint(Vec3(0, 2, 10));
    ASSERT_GT(red.x, Screen::width() / 2.f + 50);
    ASSERT_GT(blue.y, Screen::height() / 2.f + 50);
    EXPECT_TRUE(Near(Pixel(red.x, red.y), kRed));
    EXPECT_TRUE(Near(Pixel(blue.x, blue.y), kBlue));
    // Their mirror images stay empty.
    EXPECT_TRUE(Near(Pixel(Screen::width() - red.x, red.y), kBlack));
    EXPECT_TRUE(Near(Pixel(blue.x, Screen::height() - blue.y), kBlack));
}

// A window taller than 4:3 shows the scene in a centred 16:9 band across its width: the bars
// above and below stay black, and what the camera maps to a pixel of the band is drawn there.
TEST_F(GlTest, PortraitWindowsDrawTheSceneInTheLetterBoxBand) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    int oldW = 0, oldH = 0;
    SDL_GetWindowSize(window, &oldW, &oldH);
    auto resize = [&](int w, int h) {
        SDL_SetWindowSize(window, w, h);
        for (int i = 0; i < 60 && (Screen::width() > Screen::height()) != (w > h); ++i)
            Frame();
    };
    resize(360, 640);
    ASSERT_LT(Screen::width(), Screen::height()) << "the window did not turn upright";
    cam->clearColor = Color(0, 0, 1, 1);
    const ScreenRect band = cam->pixelRect();
    EXPECT_EQ(band.width, float(Screen::width()));
    EXPECT_NEAR(band.height, Screen::width() * 9.f / 16.f, 0.5f);
    EXPECT_NEAR(band.y, (Screen::height() - band.height) / 2, 1.f);
    Prim(PrimitiveType::Box, Vec3(0, 0, 10), Color(1, 0, 0, 1));
    // A marker near the band's right edge and one near its top, placed through the camera.
    const Vec3 right =
        cam->ScreenToWorldPoint(Vec3(band.x + band.width * 0.92f, band.y + band.height * 0.5f, 20));
    const Vec3 top =
        cam->ScreenToWorldPoint(Vec3(band.x + band.width * 0.5f, band.y + band.height * 0.9f, 20));
    Prim(PrimitiveType::Sphere, right, Color(0, 1, 0, 1));
    Prim(PrimitiveType::Sphere, top, Color(0, 1, 0, 1));
    Frame();
    const float w = float(Screen::width()), h = float(Screen::height());
    const float bandTop = band.y + band.height;
    EXPECT_TRUE(Near(Pixel(w / 2, 2), kBlack)) << "bottom bar";
    EXPECT_TRUE(Near(Pixel(w / 2, band.y - 2), kBlack)) << "bottom bar at the band";
    EXPECT_TRUE(Near(Pixel(w / 2, bandTop + 1), kBlack)) << "top bar at the band";
    EXPECT_TRUE(Near(Pixel(w / 2, h - 2), kBlack)) << "top bar";
    EXPECT_TRUE(Near(Pixel(2, band.y + 2), kBlue)) << "the band's corner";
    EXPECT_TRUE(Near(Pixel(w - 2, bandTop - 2), kBlue)) << "the band's other corner";
    EXPECT_TRUE(Near(PixelAt(Vec3(0, 0, 10)), kRed)) << "the box in the middle";
    EXPECT_TRUE(Near(PixelAt(right), kGreen)) << "the marker by the right edge";
    EXPECT_TRUE(Near(PixelAt(top), kGreen)) << "the marker by the top";
    resize(oldW, oldH);
}

TEST_F(GlTest, NearerSurfacesHideFartherOnesAndPlanesHaveOneSide) {
    Prim(PrimitiveType::Sphere, Vec3(0, 0, 20), Color(1, 0, 0, 1), Vec3(6));
    Prim(PrimitiveType::Box, Vec3(0, 0, 10),
         Color(0, 1, 0, 1)); // in front, drawn in the same batch kind or not
    GameObject* below = Prim(PrimitiveType::Plane, Vec3(-4, 1, 10), Color(0, 0, 1, 1), Vec3(2))->gameObject();
    GameObject* above = Prim(PrimitiveType::Plane, Vec3(4, -1, 10), Color(0, 0, 1, 1), Vec3(2))->gameObject();
    Frame();
    EXPECT_TRUE(Near(PixelAt(Vec3(0, 0, 10)), kGreen));
    EXPECT_TRUE(Near(PixelAt(Vec3(0, 1.5f, 20)), kRed));
    // Facing +y: seen from below (left, above the eye) it is not drawn; from above it is.
    EXPECT_TRUE(Near(PixelAt(below->transform()->position()), kBlack));
    EXPECT_TRUE(Near(PixelAt(above->transform()->position()), kBlue));
}

TEST_F(GlTest, LightShadesFacesTurnedAwayDarker) {
    MeshRenderer* lit = Prim(PrimitiveType::Box, Vec3(-1.5f, 0, 10), Color(1, 1, 1, 1));
    lit->emission = 0;
    // The light travels along +z and meets the faces turned to the camera head on.
    Frame();
    Vec3 front = PixelAt(Vec3(-1.5f, 0, 9.5f));
    GameObject::Find("sun")->transform()->SetEulerAngles(Vec3(0, 180, 0)); // now from behind
    Frame();
    Vec3 back = PixelAt(Vec3(-1.5f, 0, 9.5f));
    EXPECT_GT(front.x, back.x + 0.3f);
    EXPECT_GT(back.x, 0.1f); // ambient light still reaches it
}

TEST_F(GlTest, HundredsOfPrimitivesCostOneDrawCallPerKind) {
    for (int i = 0; i < 300; ++i) {
        float x = float(i % 20) - 10, y = float(i / 20) - 7;
        Prim(i % 3 == 0   ? PrimitiveType::Box
             : i % 3 == 1 ? PrimitiveType::Sphere
                          : PrimitiveType::Capsule,
             Vec3(x, y, 40), Color(0.5f, 0.5f, 0.5f, 1), Vec3(0.4f));
    }
    Prim(PrimitiveType::Box, Vec3(0, 0, 30), Color(1, 0, 0, 0.5f)); // see-through: its own draw
    Frame();
    const RenderStats& s = s_platform->renderSystem().lastStats();
    // One per kind for the camera, one per opaque kind for the sun's shadow map.
    EXPECT_EQ(s.drawCalls, 7);
    EXPECT_EQ(s.shadowDrawCalls, 3);
    EXPECT_EQ(s.meshInstances, 301);
    // Boxes (12 triangles), spheres and capsules, each drawn for the camera and for the map,
    // with 48 floats of instance data each.
    EXPECT_GT(s.triangles, 2 * 300 * 12);
    EXPECT_EQ(s.uploadedBytes, int64_t(301 + 300) * 24 * 4);
    // Culled: far behind the camera and outside the shadow map's box.
    Prim(PrimitiveType::Cone, Vec3(0, 0, -200), Color(1));
    Frame();
    EXPECT_EQ(s_platform->renderSystem().lastStats().drawCalls, 7);
}

TEST_F(GlTest, OverlayQuadsDrawOverTheSceneWithCornersClipsAndTextures) {
    Prim(PrimitiveType::Box, Vec3(0, 0, 30), Color(0, 1, 0, 1), Vec3(40)); // a green backdrop
    UiDrawList& ui = UiDrawList::Overlay();
    ui.AddRect({100, 100, 200, 100}, Color(1, 0, 0, 1), 30);
    ui.PushClip({400, 100, 50, 100});
    ui.AddRect({400, 100, 200, 100}, Color(0, 0, 1, 1));
    ui.PopClip();
    // A 2 × 1 coverage texture: left texel opaque, right one empty.
    const uint8_t coverage[2] = {255, 0};
    UiTextureId tex = UiTextures::Create(2, 1, UiTextureFormat::Alpha8, coverage, false);
    ui.AddImage({700, 100, 200, 100}, tex, Vec4(0, 0, 1, 1), Color(1, 1, 1, 1));
    Frame();
    EXPECT_TRUE(Near(Pixel(200, 150), kRed));
    EXPECT_TRUE(Near(Pixel(102, 102), kGreen)); // the rounded corner lets the scene through
    EXPECT_TRUE(Near(Pixel(420, 150), kBlue));
    EXPECT_TRUE(Near(Pixel(500, 150), kGreen)); // clipped away
    EXPECT_TRUE(Near(Pixel(750, 150), Vec3(1)));
    EXPECT_TRUE(Near(Pixel(850, 150), kGreen));
    EXPECT_EQ(s_platform->renderSystem().lastStats().overlayQuads, 3);
    UiTextures::Destroy(tex);
}

TEST_F(GlTest, ALostContextIsRebuiltWithItsResources) {
    Prim(PrimitiveType::Box, Vec3(3, 0, 10), Color(1, 0, 0, 1));
    const uint8_t white[4] = {255, 255, 255, 255};
    UiTextureId tex = UiTextures::Create(1, 1, UiTextureFormat::RGBA8, white);
    UiDrawList::Overlay().AddImage({10, 10, 50, 50}, tex, Vec4(0, 0, 1, 1), Color(0, 0, 1, 1));
    Frame();
    int before = s_platform->contextsCreated();
    s_platform->SimulateContextLoss();
    Frame();
    EXPECT_EQ(s_platform->contextsCreated(), before + 1);
    EXPECT_TRUE(Near(PixelAt(Vec3(3, 0, 10)), kRed));
    EXPECT_TRUE(Near(Pixel(30, 30), kBlue));
    ASSERT_FALSE(Debug::captured().empty());
    EXPECT_EQ(Debug::captured().back().text, "graphics context lost; reloading GPU resources");
    UiTextures::Destroy(tex);
}

TEST_F(GlTest, MouseEventsBecomeTouchesInScreenPixels) {
    // SDL counts window points from the top-left; touches count pixels from the bottom-left.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 100;
    e.button.y = 20;
    SDL_PushEvent(&e);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    int w = 0, h = 0;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &w, &h);
    // The display's own pointer may move the touch since; where it landed is what was posted.
    Vec2 p = Input::GetTouch(0).startPosition;
    EXPECT_NEAR(p.x, 100.f * float(Screen::width()) / float(w), 1e-3f);
    EXPECT_NEAR(p.y, float(Screen::height()) - 20.f * float(Screen::height()) / float(h), 1e-3f);
    EXPECT_GT(p.y, Screen::height() / 2.f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Losing and regaining focus pauses and resumes, and the held touch is canceled.
    int paused = 0, resumed = 0;
    uint64_t a = ApplicationEvents::paused().Add([&] { paused++; });
    uint64_t b = ApplicationEvents::resumed().Add([&] { resumed++; });
    SDL_Event f{};
    f.type = SDL_WINDOWEVENT;
    f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&f);
    SDL_PushEvent(&f);
    f.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&f);
    Frame();
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(resumed, 1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    ApplicationEvents::paused().Remove(a);
    ApplicationEvents::resumed().Remove(b);
}

TEST_F(GlTest, NothingIsDrawnWhileTheAppIsInTheBackground) {
    Prim(PrimitiveType::Box, Vec3(0, 0, 10), Color(1, 0, 0, 1), Vec3(3));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&e);
    Frame();
    EXPECT_TRUE(ApplicationEvents::inBackground());
    EXPECT_TRUE(s_platform->renderSystem().suspended());
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&e);
    Frame();
    EXPECT_FALSE(ApplicationEvents::isPaused());
    EXPECT_FALSE(s_platform->renderSystem().suspended());
    EXPECT_TRUE(Near(PixelAt(Vec3(0, 0, 10)), kRed));
}

// A lit floor seen from straight above, a post on it and the sun low in the east: the post's
// shadow lies to its west, on the side away from the sun, and nowhere else.
TEST_F(GlTest, TheSunsShadowFallsOnTheSideAwayFromIt) {
    cam->transform()->SetPosition(Vec3(0, 15, 0));
    cam->transform()->SetEulerAngles(Vec3(90, 0, 0));
    GameObject::Find("sun")->transform()->SetEulerAngles(Vec3(45, -90, 0)); // travels west and down
    Prim(PrimitiveType::Box, Vec3(0, -0.1f, 0), Color(1, 1, 1, 1), Vec3(20, 0.2f, 20))->emission = 0;
    Prim(PrimitiveType::Box, Vec3(0, 1, 0), Color(0.2f, 0.2f, 0.9f, 1), Vec3(1, 2, 1))->emission = 0;
    Frame();
    const Vec3 west = PixelAt(Vec3(-1.5f, 0, 0)), east = PixelAt(Vec3(1.5f, 0, 0)),
               north = PixelAt(Vec3(0, 0, 1.5f)), farWest = PixelAt(Vec3(-4, 0, 0));
    EXPECT_GT(east.x, west.x + 0.25f) << "east " << east.x << " west " << west.x;
    EXPECT_TRUE(Near(east, north)) << "north " << north.x;
    EXPECT_TRUE(Near(east, farWest)) << "beyond the shadow's reach " << farWest.x;
    EXPECT_GT(west.x, 0.1f); // ambient light still reaches the shade
    EXPECT_GT(s_platform->renderSystem().lastStats().shadowDrawCalls, 0);

    renderer()->SetShadows(false);
    Frame();
    EXPECT_TRUE(Near(PixelAt(Vec3(-1.5f, 0, 0)), east));
    EXPECT_EQ(s_platform->renderSystem().lastStats().shadowDrawCalls, 0);
}

// The edge of a tilted square: with multisampling the pixels it crosses blend its colour with
// the background; without, every pixel is one or the other.
TEST_F(GlTest, MultisamplingBlendsEdgePixelsAndOffLeavesNone) {
    GameObject* square = Prim(PrimitiveType::Box, Vec3(0, 0, 10), Color(1, 0, 0, 1), Vec3(4))->gameObject();
    square->transform()->SetEulerAngles(Vec3(0, 0, 17));
    auto blended = [&] {
        int n = 0;
        for (size_t i = 0; i < m_pixels.size(); i += 4)
            if (m_pixels[i] > 20 && m_pixels[i] < 235) n++;
        return n;
    };
    renderer()->SetMultisampling(0);
    Frame();
    EXPECT_EQ(renderer()->multisampling(), 0);
    EXPECT_EQ(blended(), 0);
    EXPECT_TRUE(Near(PixelAt(Vec3(0, 0, 10)), kRed));

    renderer()->SetMultisampling(4);
    Frame();
    if (renderer()->multisampling() < 2) GTEST_SKIP() << "the driver offers no multisampling";
    EXPECT_GT(blended(), 100);
    EXPECT_TRUE(Near(PixelAt(Vec3(0, 0, 10)), kRed));
}

// A level view under an authored sky: the ground just below the eye in its own colour, the far
// ground and the horizon in the fog's, and the sky colour overhead.
TEST_F(GlTest, TheSkyFadesFromTheGroundThroughTheFogColourToTheSkyColour) {
    auto* settings = GameObject::Create("env")->AddComponent<RenderSettings>();
    RenderEnvironment& env = settings->environment;
    env.sky = true;
    env.fog = true;
    env.fogStartDistance = 20;
    env.fogEndDistance = 200;
    env.fogColor = Color(0.9f, 0.9f, 0.9f, 1);
    env.skyColor = Color(0, 0, 1, 1);
    env.groundColor = Color(0, 0.5f, 0, 1);
    env.groundHeight = 0;
    cam->fieldOfView = 90;
    cam->transform()->SetPosition(Vec3(0, 2, 0));
    Frame();
    const float w = float(Screen::width()), h = float(Screen::height());
    EXPECT_TRUE(Near(Pixel(w / 2, 2), Vec3(0, 0.5f, 0), 0.05f)) << "below the eye";
    EXPECT_TRUE(Near(Pixel(w / 2, h / 2 - 2), Vec3(0.9f), 0.05f)) << "the far ground";
    EXPECT_TRUE(Near(Pixel(w / 2, h / 2 + 2), Vec3(0.9f), 0.08f)) << "the horizon";
    const Vec3 top = Pixel(w / 2, h - 2);
    EXPECT_GT(top.z, top.x + 0.3f) << "overhead";
    EXPECT_EQ(s_platform->renderSystem().lastStats().drawCalls, 1);
}

TEST_F(GlTest, CapturesWriteThePngOfTheirFrame) {
    Prim(PrimitiveType::Box, Vec3(0, 0, 10), Color(1, 0, 0, 1), Vec3(3));
    std::string path = ::testing::TempDir() + "ih_gl_capture/shot.png";
    std::filesystem::remove_all(::testing::TempDir() + "ih_gl_capture");
    auto& captures = RunOptions::Get().captures;
    captures = {{Time::frameCount() + 2, path}, {Time::frameCount() + 1, "/proc/not/writable.png"}};
    Frame();
    Frame();
    int w = 0, h = 0, n = 0;
    uint8_t* img = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(w, Screen::width());
    EXPECT_EQ(h, Screen::height());
    size_t centre = (size_t(h / 2) * size_t(w) + size_t(w / 2)) * 4;
    EXPECT_GT(img[centre], 240);
    EXPECT_LT(img[centre + 1], 15);
    stbi_image_free(img);
    EXPECT_EQ(s_platform->renderSystem().capturesWritten(), 1);
    EXPECT_EQ(s_platform->renderSystem().captureFailures(), 1);
    captures.clear();
}

} // namespace
} // namespace ih
