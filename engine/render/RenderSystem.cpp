/*
 * Draws each frame through the renderer when there is one, it is ready and nothing is suspended,
 * and keeps the figures of the last and the busiest frame. Captures are handled after drawing,
 * because they read back the pixels just drawn. That step runs even when nothing was drawn, so a
 * capture that falls due is logged as failed instead of being lost.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Debug.h"
#include "engine/core/RunReport.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/GlRenderer.h"

namespace ih {

namespace {
nlohmann::json StatsJson(const RenderStats& s) {
    return {{"draw_calls", s.drawCalls},
            {"shadow_draw_calls", s.shadowDrawCalls},
            {"triangles", s.triangles},
            {"uploaded_bytes", s.uploadedBytes},
            {"mesh_instances", s.meshInstances},
            {"particles", s.particles}};
}
} // namespace

void RenderSystem::SetRenderer(GlRenderer* r) {
    m_renderer = r;
    if (!r) {
        RunReport::RemoveSection("render");
        return;
    }
    // The callback holds this object and dereferences m_renderer whenever it runs, so call
    // SetRenderer(nullptr) before either of them is destroyed.
    RunReport::SetSection("render", [this] {
        nlohmann::json j = StatsJson(m_stats);
        j.update(m_renderer->diagnostics().ToJson());
        j["msaa"] = m_renderer->multisampling();
        j["busiest"] = StatsJson(m_busiest);
        j["busiest"]["frame"] = m_busiestFrame;
        return j;
    });
}

void RenderSystem::Render() {
    if (drawing()) {
        m_renderer->RenderFrame(Screen::width(), Screen::height(), m_stats);
        // Strictly greater, so of several frames with equal draw calls the first stays the
        // busiest.
        if (m_stats.drawCalls > m_busiest.drawCalls) {
            m_busiest = m_stats;
            m_busiestFrame = Time::frameCount();
        }
    }
    WriteCaptures();
}

bool RenderSystem::drawing() const {
    return m_renderer && m_renderer->ready() && !m_suspended;
}

void RenderSystem::WriteCaptures() {
    const auto& captures = RunOptions::Get().captures;
    if (captures.empty()) return;
    m_done.resize(captures.size(), false);
    for (size_t i = 0; i < captures.size(); ++i) {
        const auto& [frame, path] = captures[i];
        if (m_done[i] || frame != Time::frameCount()) continue;
        // Marked before the attempt: a capture that fails is counted once, and
        // ReportMissedCaptures does not log it again.
        m_done[i] = true;
        std::string what = "capture " + std::to_string(frame) + ":" + path;
        if (!drawing()) {
            Debug::LogError(what + (m_renderer ? " not written: the window was in the background"
                                               : " not written: a headless run draws nothing"));
            m_captureFailures++;
            continue;
        }
        // This text stands when ReadPixels fails, since WritePng is then not called; otherwise
        // WritePng receives the string for its own error.
        std::string error = "cannot read the frame's pixels";
        if (!m_renderer->ReadPixels(Screen::width(), Screen::height(), m_pixels) ||
            !FrameCapture::WritePng(path, Screen::width(), Screen::height(), m_pixels, error)) {
            Debug::LogError(what + " failed: " + error);
            m_captureFailures++;
            continue;
        }
        m_capturesWritten++;
    }
}

void RenderSystem::ReportMissedCaptures() {
    const auto& captures = RunOptions::Get().captures;
    // Sized here as well, because WriteCaptures may never have run.
    m_done.resize(captures.size(), false);
    for (size_t i = 0; i < captures.size(); ++i)
        if (!m_done[i]) {
            Debug::LogError("capture " + std::to_string(captures[i].first) + ":" + captures[i].second +
                            " not written: the run ended before that frame");
            m_captureFailures++;
            m_done[i] = true;
        }
}

} // namespace ih
