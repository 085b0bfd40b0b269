#pragma once
#include "engine/render/GlDiagnostics.h"
#include "engine/render/GlMeshBatcher.h"
#include "engine/render/GlOverlayRenderer.h"
#include "engine/render/GlMultisampleTarget.h"
#include "engine/render/GlParticleRenderer.h"
#include "engine/render/GlShadowMap.h"
#include "engine/render/GlSkyRenderer.h"
#include "engine/render/RenderView.h"

#include <string>
#include <vector>

namespace ih {

class Camera;

/// Draws a frame with OpenGL 3.3 core / OpenGL ES 3: every enabled camera in depth order (sky,
/// the sun's shadow map, meshes, then particles), then the 2D overlay, into a multisampled target
/// resolved onto the window. Needs a current context; owns every GL object it makes, so a lost
/// context is answered by Release(false) and Init() on the new one.
///
/// Settings read by Init: "render.msaa" (samples per pixel, 0 or 1 = off, default 4),
/// "render.shadows" (default true), "render.shadowMapSize" (texels, default 2048) and
/// "render.glChecks" (GlDiagnostics, default false).
class GlRenderer {
public:
    /// Creates programs and buffers in the current context; false with a reason.
    bool Init(std::string& error);
    /// Frees GL objects (contextAlive) or just forgets them (the context is gone).
    void Release(bool contextAlive);
    bool ready() const { return m_ready; }

    /// Draws into the current framebuffer of `width` × `height` pixels.
    void RenderFrame(int width, int height, RenderStats& stats);
    /// The framebuffer's pixels, RGBA, rows from the top, alpha forced opaque.
    bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba);
    /// True when the driver reports that the context was lost (robust contexts only).
    bool ContextLost() const;

    /// Samples per pixel asked for (0 or 1: off); takes effect from the next frame.
    void SetMultisampling(int samples) { m_msaa.SetSamples(samples); }
    /// Samples per pixel of the last frame (0: drawn straight to the window).
    int multisampling() const { return m_msaa.samples(); }
    /// Turns the sun's shadows on or off (off too when the map could not be made).
    void SetShadows(bool on) { m_shadowsOn = on; }
    bool shadows() const { return m_shadowsOn && m_shadowMap.ready(); }
    /// The context's API and strings, and the GL error checks ("render.glChecks").
    const GlDiagnostics& diagnostics() const { return m_diagnostics; }

private:
    void BuildView(const Camera& cam, RenderView& view) const;

    GlMeshBatcher m_meshes;
    GlParticleRenderer m_particles;
    GlOverlayRenderer m_overlay;
    GlSkyRenderer m_sky;
    GlShadowMap m_shadowMap;
    GlMultisampleTarget m_msaa;
    GlDiagnostics m_diagnostics;
    std::vector<Camera*> m_cameras;
    bool m_ready = false;
    bool m_robust = false;
    bool m_shadowsOn = true;
};

} // namespace ih
