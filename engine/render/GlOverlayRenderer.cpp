/*
 * Turns a UiDrawList into instanced quads, one Instance per visible quad. Draw first brings the
 * GPU textures up to date, then walks the list and gathers quads in m_batch; Flush sends the batch
 * as one draw call and empties it. List order is kept because the blending depends on it, so a
 * batch ends when a quad needs another texture or the list runs out. Init must succeed before
 * Draw.
 */
#include "engine/render/GlOverlayRenderer.h"

#include "engine/render/GlInstancedQuad.h"
#include "engine/render/ShaderSources.h"

#include <epoxy/gl.h>

namespace ih {

bool GlOverlayRenderer::Init(std::string& error) {
    if (!m_program.Build("overlay", shaders::kOverlayVertex, shaders::kOverlayFragment, error)) return false;
    m_uScreen = m_program.Uniform("uScreen");
    m_uTexture = m_program.Uniform("uTexture");
    // In triangle-strip order, so the four corners make two triangles. The 5 passed below matches
    // the five float[4] members of Instance, 80 bytes in all, so a new member changes that call
    // too.
    const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
    const GlInstancedQuad quad = GlInstancedQuad::Create(corners, sizeof(Instance), 5);
    m_vao = quad.vao;
    m_cornerBuffer = quad.cornerBuffer;
    m_instanceBuffer = quad.instanceBuffer;
    // Untextured runs still bind a valid texture, so samplers never read an incomplete one.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    m_batch.reserve(1024);
    UiTextures::MarkAllDirty(); // a new context holds none of them yet
    return true;
}

void GlOverlayRenderer::Release(bool alive) {
    if (alive && m_vao) {
        glDeleteVertexArrays(1, &m_vao);
        GLuint buffers[] = {m_cornerBuffer, m_instanceBuffer};
        glDeleteBuffers(2, buffers);
        glDeleteTextures(1, &m_white);
        UiTextures::ForEach([](UiTextureId, UiTextures::Entry& e) {
            if (e.gpuName) glDeleteTextures(1, &e.gpuName);
        });
        for (uint32_t name : UiTextures::graveyard())
            glDeleteTextures(1, &name);
    }
    UiTextures::MarkAllDirty();
    m_vao = m_cornerBuffer = m_instanceBuffer = m_white = 0;
    m_program.Release(alive);
}

// Runs before any quad is looked at, because Draw takes gpuName from the entries and gives a quad
// without one the mode of a plain fill.
void GlOverlayRenderer::UploadTextures(RenderStats& stats) {
    for (uint32_t name : UiTextures::graveyard())
        glDeleteTextures(1, &name);
    UiTextures::graveyard().clear();
    // Rows are tightly packed: an R8 texture 3 pixels wide has 3-byte rows, which the default
    // alignment of 4 would read as 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    UiTextures::ForEach([&stats](UiTextureId, UiTextures::Entry& e) {
        if (!e.dirty) return;
        bool fresh = e.gpuName == 0;
        if (fresh) glGenTextures(1, &e.gpuName);
        glBindTexture(GL_TEXTURE_2D, e.gpuName);
        bool rgba = e.format == UiTextureFormat::RGBA8;
        // A texture that already has a name reuses its storage, so its size and format must still
        // be those it was created with.
        if (fresh)
            glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_R8, e.width, e.height, 0,
                         rgba ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, e.pixels.data());
        else
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, e.width, e.height, rgba ? GL_RGBA : GL_RED,
                            GL_UNSIGNED_BYTE, e.pixels.data());
        stats.uploadedBytes += int64_t(e.width) * e.height * (rgba ? 4 : 1);
        GLint filter = e.smooth ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        e.dirty = false;
    });
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void GlOverlayRenderer::Flush(uint32_t texture, RenderStats& stats) {
    if (m_batch.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture ? texture : m_white);
    // Passing null first lets the driver hand out new storage, so a second flush in the same frame
    // need not wait for the first draw to finish reading.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_batch.size() * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(m_batch.size() * sizeof(Instance)), m_batch.data());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(m_batch.size()));
    stats.drawCalls++;
    stats.overlayQuads += int(m_batch.size());
    stats.triangles += 2 * int64_t(m_batch.size());
    stats.uploadedBytes += int64_t(m_batch.size() * sizeof(Instance));
    m_batch.clear();
}

void GlOverlayRenderer::Draw(const UiDrawList& list, int w, int h, RenderStats& stats) {
    UploadTextures(stats);
    if (list.size() == 0) return;
    m_program.Use();
    glUniform2f(m_uScreen, float(w), float(h));
    glUniform1i(m_uTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5 over
    // 1 gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    uint32_t bound = 0; // GL name of the batch's texture, 0 while only colour fills are in it
    for (const UiQuad& q : list.quads()) {
        if (q.rect.empty() || q.clip.empty()) continue;
        const UiTextures::Entry* tex = q.texture ? UiTextures::Find(q.texture) : nullptr;
        float mode = 0;
        if (tex && tex->gpuName) {
            // Fills join whatever batch is open: fill, A, fill, B makes two draws, the first three
            // quads with A and the last with B.
            if (bound && bound != tex->gpuName) Flush(bound, stats);
            bound = tex->gpuName;
            mode = tex->format == UiTextureFormat::RGBA8 ? 1.f : 2.f;
        }
        m_batch.push_back(Instance{{q.rect.x, q.rect.y, q.rect.width, q.rect.height},
                                   {q.uv.x, q.uv.y, q.uv.z, q.uv.w},
                                   {q.color.x, q.color.y, q.color.z, q.color.w},
                                   {q.clip.x, q.clip.y, q.clip.width, q.clip.height},
                                   {q.cornerRadius, mode, 0, 0}});
    }
    Flush(bound, stats);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

} // namespace ih
