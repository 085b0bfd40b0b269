#pragma once
#include "engine/render/GlProgram.h"

#include <string>

namespace ih {

/// The sun's shadow map: a square depth texture compared in the shader (sampler2DShadow, linear
/// filtered), with the framebuffer and depth-only program that fill it. Works on GL 3.3 core and
/// OpenGL ES 3.0 alike.
class GlShadowMap {
public:
    /// Makes a `size` × `size` map (texels, 256..4096) in the current context; false with a reason.
    bool Init(int size, std::string& error);
    void Release(bool contextAlive);
    bool ready() const { return m_fbo != 0; }
    int size() const { return m_size; }
    uint32_t texture() const { return m_texture; }
    const GlProgram& program() const { return m_program; }
    int viewProjectionUniform() const { return m_uViewProjection; }

    /// Binds the map as the render target, cleared to the far plane, ready for casters.
    void Begin();
    /// Puts back `framebuffer` and a `width` × `height` viewport.
    void End(uint32_t framebuffer, int width, int height);

private:
    GlProgram m_program;
    int m_uViewProjection = -1;
    uint32_t m_texture = 0, m_fbo = 0;
    int m_size = 0;
};

} // namespace ih
