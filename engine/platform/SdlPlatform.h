#pragma once
#include "engine/core/Platform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PacedFrameClock.h"
#include "engine/platform/SdlTouch.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"

#include <string>

struct SDL_Window;
union SDL_Event;

namespace ih {

/// The windowed backend: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 on phones,
/// and on the desktop with the setting "render.gles"),
/// SDL's events turned into Input events, frames paced to the target frame rate, pause and
/// resume raised as ApplicationEvents, and a lost GL context replaced and refilled.
class SdlPlatform final : public PlatformBackend {
public:
    SdlPlatform() = default;
    ~SdlPlatform() override;
    /// Opens the window (size from the settings "window.width" / "window.height", 1280 × 720 by
    /// default; "window.fixedStep" makes every frame last 1/30 s); false with SDL's reason when
    /// there is no display.
    bool Open(std::string& error) override;
    FrameClock& clock() override { return m_clock; }
    void Close() override;

    /// A renderer that would not build in the context (a shader the driver rejects), or an OpenGL
    /// ES context asked for ("render.gles") that could not be made: the display is there but
    /// cannot give what was asked, which fails the run instead of passing for a missing display.
    /// A desktop without GL 3.3 still counts as having no usable display.
    bool refusedOnDisplay() const override { return m_rendererFailed || (m_refused && m_gles); }
    /// True when the context is OpenGL ES (asked for with "render.gles", always on phones).
    bool gles() const { return m_gles; }

    RenderSystem& renderSystem() { return m_render; }
    /// Drops the GL context as a driver reset would (tests); the next frame builds a new one.
    void SimulateContextLoss();
    /// Contexts made so far (1 after Open; one more per recovered loss).
    int contextsCreated() const { return m_contextsCreated; }

private:
    class Pump final : public EngineSystem {
    public:
        explicit Pump(SdlPlatform& p) : m_p(p) {}
        int order() const override { return InputSystem::kOrder - 100; }
        void PollInput() override { m_p.PumpEvents(); }

    private:
        SdlPlatform& m_p;
    };
    class Present final : public EngineSystem {
    public:
        explicit Present(SdlPlatform& p) : m_p(p) {}
        int order() const override { return RenderSystem::kOrder + 1000; }
        void Render() override { m_p.SwapBuffers(); }

    private:
        SdlPlatform& m_p;
    };

    bool CreateContext(std::string& error);
    void DestroyContext(bool contextAlive);
    void PumpEvents();
    /// Whether a paused frame needs drawing (`events`: platform events this frame).
    bool RedrawWhilePaused(int events);
    void Handle(const SDL_Event& e);
    void SwapBuffers();
    void UpdateScreenSize();
    Vec2 WindowToScreen(float x, float y) const;

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    GlRenderer m_gl;
    PacedFrameClock m_clock;
    SdlTouch m_touch;
    InputSystem m_input;
    RenderSystem m_render;
    Pump m_pump{*this};
    Present m_present{*this};
    bool m_open = false, m_sdlInit = false, m_lost = false, m_textInput = false;
    bool m_gles = false, m_refused = false, m_rendererFailed = false;
    int m_contextsCreated = 0;
    int64_t m_pausedFrames = 0; // paused frames in a row (redraws while paused)
    int m_windowW = 1, m_windowH = 1;
};

} // namespace ih
