/*
 * Puts an input and a render system into the engine loop on Open, after clearing state left by an
 * earlier run, and takes them out on Close.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/ApplicationEvents.h"

namespace ih {

bool HeadlessPlatform::Open(std::string&) {
    Screen::SetSize(Settings::GetInt("headless.width", 1280), Settings::GetInt("headless.height", 720));
    Input::Reset();
    ApplicationEvents::Reset();
    EngineLoop::AddSystem(&m_input);
    EngineLoop::AddSystem(&m_render);
    RenderSystem::SetCurrent(&m_render);
    m_open = true;
    return true;
}

void HeadlessPlatform::Close() {
    // Makes a repeated Close harmless.
    if (!m_open) return;
    EngineLoop::RemoveSystem(&m_input);
    EngineLoop::RemoveSystem(&m_render);
    // Another render system made current since Open stays current.
    if (RenderSystem::current() == &m_render) RenderSystem::SetCurrent(nullptr);
    m_open = false;
}

} // namespace ih
