#pragma once
#include "engine/core/EngineLoop.h"
#include "engine/render/RenderView.h"

#include <vector>

namespace ih {

class GlRenderer;

/// Joins rendering to the loop: draws the frame with the GPU renderer (none in headless runs,
/// where particle systems still simulate and nothing is drawn) and writes the screenshots asked
/// for with --capture.
class RenderSystem final : public EngineSystem {
public:
    static constexpr int kOrder = 1000;
    int order() const override { return kOrder; }
    void Render() override;

    /// The renderer to draw with (null: draw nothing). Not owned.
    /// While one is set, the run report gains "render": the last frame's draw_calls,
    /// shadow_draw_calls, triangles, uploaded_bytes, mesh_instances and particles, and the same
    /// under "busiest" for the frame with the most draw calls, the samples per pixel of the last
    /// frame as "msaa" (0: none), and the context's "api", "gl_version", "gl_renderer" and
    /// "glsl_version" (with "gl_errors" while GL errors are checked, see GlDiagnostics).
    void SetRenderer(GlRenderer* r);
    GlRenderer* renderer() const { return m_renderer; }
    /// While suspended (the app is in the background, with nowhere to draw) frames are not drawn.
    void SetSuspended(bool on) { m_suspended = on; }
    bool suspended() const { return m_suspended; }
    /// Figures of the last drawn frame.
    const RenderStats& lastStats() const { return m_stats; }
    /// Figures of the frame with the most draw calls so far, and its frame number.
    const RenderStats& busiestStats() const { return m_busiest; }
    int64_t busiestFrame() const { return m_busiestFrame; }
    /// Captures that were due and could not be written (or were asked of a headless run).
    int captureFailures() const { return m_captureFailures; }
    int capturesWritten() const { return m_capturesWritten; }
    /// Logs each capture whose frame never came (call once the run has ended).
    void ReportMissedCaptures();

    /// The render system of the running platform backend (null when none is open).
    static RenderSystem* current() { return s_current; }
    static void SetCurrent(RenderSystem* r) { s_current = r; }

private:
    bool drawing() const;
    void WriteCaptures();

    GlRenderer* m_renderer = nullptr;
    RenderStats m_stats, m_busiest;
    int64_t m_busiestFrame = -1;
    std::vector<bool> m_done;
    std::vector<uint8_t> m_pixels;
    int m_captureFailures = 0, m_capturesWritten = 0;
    bool m_suspended = false;
    static inline RenderSystem* s_current = nullptr;
};

} // namespace ih
