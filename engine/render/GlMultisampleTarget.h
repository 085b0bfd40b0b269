#pragma once
#include <cstdint>

namespace ih {

/// An off-screen multisampled colour and depth target the frame is drawn into, then resolved
/// onto the window with a blit (OpenGL ES 3.0 and GL 3.3 alike). With fewer than two samples it
/// stays unused and frames go straight to the window.
class GlMultisampleTarget {
public:
    /// Samples asked for (0 or 1: off); clamped to what the driver offers when built.
    void SetSamples(int samples) { m_wanted = samples; }
    int samples() const { return m_samples; }
    /// Makes or resizes the target for a `width` × `height` frame; returns the framebuffer to
    /// draw into (0, the window's, when off or when the driver refuses it).
    uint32_t Prepare(int width, int height);
    /// Copies the drawn frame onto the window's framebuffer, resolving the samples.
    void Resolve();
    void Release(bool contextAlive);

private:
    uint32_t m_fbo = 0, m_color = 0, m_depth = 0;
    int m_width = 0, m_height = 0, m_samples = 0, m_wanted = 4;
    bool m_failed = false, m_checked = false;
};

} // namespace ih
