#include "engine/platform/SdlPlatform.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/RunReport.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/ApplicationEvents.h"
#include "engine/platform/SdlKeyMap.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace ih {

namespace {

SDL_Window* s_fullscreenWindow = nullptr; // the window the full-screen switch acts on

bool SwitchFullscreen(bool on) {
    if (!s_fullscreenWindow) return false;
    return SDL_SetWindowFullscreen(s_fullscreenWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

int MouseButton(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

SdlPlatform::~SdlPlatform() {
    Close();
}

bool SdlPlatform::Open(std::string& error) {
#ifndef __ANDROID__
    // Only real displays, and Wayland only when there is one: probing a missing Wayland prints
    // its own complaint, and the off-screen driver would open a window nobody can see.
    if (!SDL_getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER,
                    SDL_getenv("WAYLAND_DISPLAY") ? "x11,wayland,KMSDRM" : "x11,KMSDRM");
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_getenv("SDL_VIDEODRIVER") ? std::string(SDL_GetError())
                                              : "no X11, Wayland or console display found";
        return false;
    }
    m_sdlInit = true;
    // Without a display SDL falls back to drawing off screen, which would leave a player looking
    // at nothing; only an explicit SDL_VIDEODRIVER choice (tests, tools) gets such a driver.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no X11 or Wayland display found";
        Close();
        return false;
    }
    // The desktop mouse is turned into a touch by Input itself; SDL's own emulation in either
    // direction would double every press.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    int w = Settings::GetInt("window.width", 1280), h = Settings::GetInt("window.height", 720);
#ifdef __ANDROID__
    m_gles = true;
#else
    m_gles = Settings::GetBool("render.gles", false);
#endif
    // Set before the window exists: SDL picks GLX or EGL for the window by the profile asked.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        m_gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, m_gles ? 0 : 3);
    // The frame is written as it is shaded. An sRGB window would encode it once more on OpenGL ES,
    // which has no switch to stop that.
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    m_window = SDL_CreateWindow("Ironhaul", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w < 1 ? 1280 : w,
                                h < 1 ? 720 : h,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        error = SDL_GetError();
        Close();
        return false;
    }
    if (!CreateContext(error)) {
        Close();
        return false;
    }
    SDL_StopTextInput(); // SDL starts it by default; the UI asks for it when a field has focus
    m_textInput = false;
    UpdateScreenSize();
    Input::Reset();
    ApplicationEvents::Reset();
    m_render.SetRenderer(&m_gl);
    EngineLoop::AddSystem(&m_pump);
    EngineLoop::AddSystem(&m_input);
    EngineLoop::AddSystem(&m_render);
    EngineLoop::AddSystem(&m_present);
    RenderSystem::SetCurrent(&m_render);
#ifndef __ANDROID__
    s_fullscreenWindow = m_window;
    Application::SetFullscreenSwitch(&SwitchFullscreen);
#endif
    m_clock.SetFixedStep(Settings::GetBool("window.fixedStep", false) ? 1.0 / 30.0 : 0);
    m_clock.Restart();
    m_open = true;
    return true;
}

bool SdlPlatform::CreateContext(std::string& error) {
    // Ask for a context that reports driver resets, so that a lost context can be rebuilt; fall
    // back to a plain one where that is not offered.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_ROBUST_ACCESS_FLAG);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_LOSE_CONTEXT);
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_NO_NOTIFICATION);
        m_context = SDL_GL_CreateContext(m_window);
    }
    const char* wanted = m_gles ? "OpenGL ES 3.0" : "OpenGL 3.3";
    if (!m_context) {
        error = std::string("no ") + wanted + " context: " + SDL_GetError();
        m_refused = true;
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    // A driver may hand out another kind of context than the one asked for; drawing with it would
    // pass for the asked one.
    if (m_gles != !epoxy_is_desktop_gl() || epoxy_gl_version() < (m_gles ? 30 : 33)) {
        const char* got = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        error = std::string("no ") + wanted + " context: the driver made \"" + (got ? got : "?") + "\"";
        m_refused = true;
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
        return false;
    }
    SDL_GL_SetSwapInterval(0); // frames are paced by the clock, not the display
    m_contextsCreated++;
    if (!m_gl.Init(error)) {
        error = "renderer: " + error;
        m_rendererFailed = true;
        DestroyContext(true);
        return false;
    }
    return true;
}

void SdlPlatform::DestroyContext(bool alive) {
    m_gl.Release(alive);
    if (m_context) SDL_GL_DeleteContext(m_context);
    m_context = nullptr;
}

void SdlPlatform::Close() {
    if (m_open) {
        EngineLoop::RemoveSystem(&m_pump);
        EngineLoop::RemoveSystem(&m_input);
        EngineLoop::RemoveSystem(&m_render);
        EngineLoop::RemoveSystem(&m_present);
        if (RenderSystem::current() == &m_render) RenderSystem::SetCurrent(nullptr);
        m_render.SetRenderer(nullptr);
        if (s_fullscreenWindow == m_window) {
            s_fullscreenWindow = nullptr;
            Application::SetFullscreenSwitch(nullptr);
        }
        m_open = false;
    }
    DestroyContext(m_context != nullptr);
    if (m_window) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    if (m_sdlInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    m_sdlInit = false;
}

void SdlPlatform::SimulateContextLoss() {
    m_lost = true;
}

void SdlPlatform::UpdateScreenSize() {
    int dw = 1, dh = 1;
    SDL_GetWindowSize(m_window, &m_windowW, &m_windowH);
    SDL_GL_GetDrawableSize(m_window, &dw, &dh);
    Screen::SetSize(dw, dh);
}

Vec2 SdlPlatform::WindowToScreen(float x, float y) const {
    // SDL counts window points from the top-left; the engine counts pixels from the bottom-left.
    float sx = float(Screen::width()) / float(m_windowW < 1 ? 1 : m_windowW);
    float sy = float(Screen::height()) / float(m_windowH < 1 ? 1 : m_windowH);
    return Vec2(x * sx, float(Screen::height()) - y * sy);
}

void SdlPlatform::PumpEvents() {
    SDL_Event e;
    int events = 0;
    while (SDL_PollEvent(&e)) {
        Handle(e);
        events++;
    }
    m_render.SetSuspended(ApplicationEvents::inBackground() || !RedrawWhilePaused(events));
    if (Input::textInputActive() != m_textInput) {
        m_textInput = Input::textInputActive();
        if (m_textInput)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    if (!m_lost && m_gl.ready() && !ApplicationEvents::inBackground() && m_gl.ContextLost()) m_lost = true;
    if (m_lost && !ApplicationEvents::inBackground()) {
        // Nothing of the old context can be trusted: forget its objects, make a new one, and
        // build every GPU resource again (overlay textures are re-sent from their CPU copies).
        Debug::LogWarning("graphics context lost; reloading GPU resources");
        DestroyContext(false);
        std::string error;
        if (!CreateContext(error)) {
            Debug::LogError("cannot rebuild the graphics context: " + error);
            Application::Quit();
        }
        m_lost = false;
    }
}

bool SdlPlatform::RedrawWhilePaused(int events) {
    if (!EngineLoop::paused()) {
        m_pausedFrames = 0;
        return true;
    }
    // A paused game shows the same picture frame after frame: draw it when the pause begins (both
    // buffers), when the platform has something to say (a click on the pause window, the window
    // uncovered or resized: each comes as an event), and for a screenshot asked of this frame.
    const int64_t n = m_pausedFrames++;
    if (n < 2 || events > 0) return true;
    for (const auto& [frame, path] : RunOptions::Get().captures)
        if (frame == Time::frameCount()) return true;
    return false;
}

void SdlPlatform::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        Application::Quit();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        m_touch.CancelAll(); // the phone will not send their lifts
        ApplicationEvents::RaisePause(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        ApplicationEvents::RaiseResume(true);
        break;
    case SDL_RENDER_DEVICE_RESET:
        m_lost = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m_touch.CancelAll();
            ApplicationEvents::RaisePause(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            ApplicationEvents::RaiseResume(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            ApplicationEvents::RaisePause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            ApplicationEvents::RaiseResume(true);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScreenSize();
            break;
        default:
            break;
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        m_touch.Handle(e, Screen::width(), Screen::height());
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            Input::PostMouseMove(WindowToScreen(float(e.motion.x), float(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID) {
            int b = MouseButton(e.button.button);
            if (b < 0) break;
            Input::PostMouseMove(WindowToScreen(float(e.button.x), float(e.button.y)));
            Input::PostMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
    case SDL_MOUSEWHEEL:
        Input::PostScroll(Vec2(float(e.wheel.x), float(e.wheel.y)));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (!e.key.repeat) {
            KeyCode k = KeyFromSdl(e.key.keysym.sym);
            if (k != KeyCode::None) Input::PostKey(k, e.type == SDL_KEYDOWN);
        }
        break;
    case SDL_TEXTINPUT:
        Input::PostText(e.text.text);
        break;
    default:
        break;
    }
}

void SdlPlatform::SwapBuffers() {
    if (m_context && !m_render.suspended()) SDL_GL_SwapWindow(m_window);
}

} // namespace ih
