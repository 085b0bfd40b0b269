/*
 * Compiles two shader stages, links them and keeps the resulting program name in m_id. Build comes
 * first; Use and Uniform work on what it linked, and Release gives it up. A failing Build deletes
 * the GL objects it has made so far and puts the failed step and its log into the error text.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>
#include <vector>

namespace ih {

const char* GlProgram::VersionHeader() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

namespace {
GLuint Compile(GLenum kind, const char* src, std::string& log) {
    GLuint s = glCreateShader(kind);
    // GLSL wants #version first, so the header goes ahead of the source; GL joins the two strings.
    const char* parts[] = {GlProgram::VersionHeader(), src};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
        // At least one zeroed byte, so an empty log still reads as an empty string.
        std::vector<char> buf(size_t(n > 1 ? n : 1));
        glGetShaderInfoLog(s, GLsizei(buf.size()), nullptr, buf.data());
        log = buf.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

bool GlProgram::Build(const char* name, const char* vs, const char* fs, std::string& error) {
    std::string log;
    GLuint v = Compile(GL_VERTEX_SHADER, vs, log);
    if (!v) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, log);
    if (!f) {
        glDeleteShader(v);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only flagged here and go away with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
        std::vector<char> buf(size_t(n > 1 ? n : 1));
        glGetProgramInfoLog(p, GLsizei(buf.size()), nullptr, buf.data());
        error = std::string(name) + " link: " + buf.data();
        glDeleteProgram(p);
        return false;
    }
    m_id = p;
    return true;
}

void GlProgram::Release(bool contextAlive) {
    // After a lost context the old number could belong to an object of the new one, so it is only
    // forgotten.
    if (m_id && contextAlive) glDeleteProgram(m_id);
    m_id = 0;
}

void GlProgram::Use() const {
    glUseProgram(m_id);
}

int GlProgram::Uniform(const char* name) const {
    return glGetUniformLocation(m_id, name);
}

} // namespace ih
