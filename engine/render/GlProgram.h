#pragma once
#include <cstdint>
#include <string>

namespace ih {

/// A linked GLSL program. Sources carry no #version line: one is put in front at run time (GLSL
/// 3.30 core on desktop GL, 3.00 es on OpenGL ES), so one source serves both.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram() = default; // GL names are freed by Release, while the context is current

    /// Compiles and links; false with the compiler's log in `error`.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    /// Deletes the program if the context is still alive, and forgets it either way.
    void Release(bool contextAlive);
    void Use() const;
    /// Location of a uniform, -1 when absent (optimised away).
    int Uniform(const char* name) const;
    uint32_t id() const { return m_id; }

    /// The version line (and ES precision line) for the current context.
    static const char* VersionHeader();

private:
    uint32_t m_id = 0;
};

} // namespace ih
