/*
 * Records the strings that identify the current GL context and, if the setting is on, drains
 * pending GL errors after a pass. Init comes first: it reads the setting, resets the count and the
 * logged pairs, and then runs the first Check itself. ToJson reports the state gathered so far.
 */
#include "engine/render/GlDiagnostics.h"

#include "engine/core/Debug.h"
#include "engine/core/Settings.h"

#include <algorithm>
#include <cstdio>
#include <epoxy/gl.h>

namespace ih {

namespace {
std::string GlString(GLenum name) {
    // glGetString returns null on an error, and a std::string must not be built from null.
    const char* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}
} // namespace

void GlDiagnostics::Init() {
    m_api = epoxy_is_desktop_gl() ? "OpenGL 3.3 core" : "OpenGL ES 3.0";
    m_version = GlString(GL_VERSION);
    m_renderer = GlString(GL_RENDERER);
    m_glsl = GlString(GL_SHADING_LANGUAGE_VERSION);
    m_checking = Settings::GetBool("render.glChecks", false);
    m_errors = 0;
    m_logged.clear();
    // Once per kind of context: a context rebuilt after a loss is the same again.
    static std::string s_logged;
    std::string line = "renderer: " + m_api + " on " + m_renderer + " (" + m_version + ")" +
                       (m_checking ? ", GL errors checked after every pass" : "");
    if (line != s_logged) Debug::Log(line);
    s_logged = std::move(line);
    // Errors left by context creation or by the renderer's set-up count against "init".
    Check("init");
}

void GlDiagnostics::Check(const char* pass) {
    if (!m_checking) return;
    // A lost context repeats GL_CONTEXT_LOST forever; a bounded loop keeps this from spinning.
    for (int i = 0; i < 16; ++i) {
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) return;
        // Counted before the duplicate test, so the total includes errors that are not logged
        // again.
        m_errors++;
        const std::pair<const char*, uint32_t> key{pass, e};
        // Pairs compare the pass by pointer, not by text, so each pass needs a string with a fixed
        // address.
        if (std::find(m_logged.begin(), m_logged.end(), key) != m_logged.end()) continue;
        m_logged.push_back(key);
        Debug::LogError("GL error " + ErrorName(e) + " after the " + pass + " pass");
    }
}

nlohmann::json GlDiagnostics::ToJson() const {
    nlohmann::json j = {
        {"api", m_api}, {"gl_version", m_version}, {"gl_renderer", m_renderer}, {"glsl_version", m_glsl}};
    // Leaving the keys out tells "not checked" apart from "checked, no errors".
    if (m_checking) {
        j["gl_checks"] = true;
        j["gl_errors"] = m_errors;
    }
    return j;
}

std::string GlDiagnostics::ErrorName(uint32_t code) {
    switch (code) {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    default: {
        char buf[16];
        // At most "0x", eight digits and the terminator, 11 bytes; 0x0507 prints as "0x0507".
        std::snprintf(buf, sizeof buf, "0x%04X", unsigned(code));
        return buf;
    }
    }
}

} // namespace ih
