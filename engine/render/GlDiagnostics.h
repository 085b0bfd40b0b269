#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace ih {

/// What the current GL context is, for the log and the run report, and the optional check for GL
/// errors: with the setting "render.glChecks" on, glGetError is read after every pass of a frame
/// and each error is logged as an error line naming the pass (the first time that error follows
/// that pass; all are counted). Off by default: reading errors every pass stalls some drivers.
class GlDiagnostics {
public:
    /// Reads the context's strings and the setting; call with the context current.
    void Init();
    /// After the pass `pass` (a static string) of a frame: reads and logs pending GL errors.
    void Check(const char* pass);
    bool checking() const { return m_checking; }
    /// GL errors seen since Init (0 when not checking).
    int64_t errors() const { return m_errors; }
    /// "OpenGL ES 3.0" or "OpenGL 3.3 core": the API the renderer draws with in this context.
    const std::string& api() const { return m_api; }
    /// api, GL_VERSION as "gl_version", GL_RENDERER as "gl_renderer", GL_SHADING_LANGUAGE_VERSION
    /// as "glsl_version", and while checking "gl_checks": true and "gl_errors".
    nlohmann::json ToJson() const;

    /// A GL error code's name ("GL_INVALID_ENUM"), or its number in hexadecimal.
    static std::string ErrorName(uint32_t code);

private:
    std::string m_api, m_version, m_renderer, m_glsl;
    bool m_checking = false;
    int64_t m_errors = 0;
    std::vector<std::pair<const char*, uint32_t>> m_logged; // (pass, error) already logged
};

} // namespace ih
