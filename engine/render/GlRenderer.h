#pragma once
#include "engine/render/GlMeshBatcher.h"
#include "engine/render/GlOverlayRenderer.h"
#include "engine/render/GlParticleRenderer.h"
#include "engine/render/RenderView.h"

#include <string>
#include <vector>

namespace ih {

class Camera;

/// Draws a frame with OpenGL 3.3 core / OpenGL ES 3: every enabled camera in depth order (meshes,
/// then particles), then the 2D overlay. Needs a current context; owns every GL object it makes,
/// so a lost context is answered by Release(false) and Init() on the new one.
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

private:
    void BuildView(const Camera& cam, RenderView& view) const;

    GlMeshBatcher m_meshes;
    GlParticleRenderer m_particles;
    GlOverlayRenderer m_overlay;
    std::vector<Camera*> m_cameras;
    bool m_ready = false;
    bool m_robust = false;
};

} // namespace ih
