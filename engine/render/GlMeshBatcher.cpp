/*
 * Sorts the enabled MeshRenderers into instance lists by primitive kind, drops those out of view
 * and draws each list with one instanced call. Init must succeed first, as it builds the program
 * and the meshes whose bounding radii the culling uses. DrawShadowCasters fills m_casters by the
 * shadow view, Draw fills m_opaque and m_blended by the camera's, and both pass them to DrawList.
 * A kind's lists share one instance buffer, which each DrawList call refills. The lists are
 * members so that their capacity carries over between frames.
 */
#include "engine/render/GlMeshBatcher.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderSources.h"

#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>

namespace ih {

bool GlMeshBatcher::Init(std::string& error) {
    // A failed build returns before any mesh objects are created.
    if (!m_program.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
    m_uViewProjection = m_program.Uniform("uViewProjection");
    m_uCameraPosition = m_program.Uniform("uCameraPosition");
    m_uLightDirection = m_program.Uniform("uLightDirection");
    m_uLightColor = m_program.Uniform("uLightColor");
    m_uAmbient = m_program.Uniform("uAmbient");
    m_uFogColor = m_program.Uniform("uFogColor");
    m_uFog = m_program.Uniform("uFog");
    m_uGroundAmbient = m_program.Uniform("uGroundAmbient");
    m_uShadowMatrix = m_program.Uniform("uShadowMatrix");
    m_uShadowOffset = m_program.Uniform("uShadowOffset");
    m_uShadowMap = m_program.Uniform("uShadowMap");
    m_uShadow = m_program.Uniform("uShadow");
    for (size_t k = 0; k < kKinds; ++k) {
        const MeshData& data = PrimitiveMesh::Get(PrimitiveType(k));
        GpuMesh& g = m_meshes[k];
        g.indexCount = int(data.indices.size());
        g.boundingRadius = data.boundingRadius;
        std::vector<float> interleaved;
        interleaved.reserve(data.positions.size() * 6);
        // Each vertex becomes six floats, position then normal, which gives the 24-byte stride and
        // the 12-byte normal offset below.
        for (size_t i = 0; i < data.positions.size(); ++i) {
            const Vec3 &p = data.positions[i], &n = data.normals[i];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glGenBuffers(1, &g.indexBuffer);
        // The element buffer binding is stored in the vertex array, so it must be made while g.vao
        // is bound; DrawList then needs to bind only the vertex array to get its indices.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &g.instanceBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
        // Six vec4s cover the whole Instance: four matrix columns, then color, then params, at
        // attributes 2 to 7. A change to the struct must be matched here and in the shaders.
        for (GLuint a = 0; a < 6; ++a) {
            glEnableVertexAttribArray(2 + a);
            glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(size_t(a) * 4 * sizeof(float)));
            glVertexAttribDivisor(2 + a, 1);
        }
        glBindVertexArray(0);
        m_opaque[k].reserve(256);
        m_blended[k].reserve(16);
        m_casters[k].reserve(256);
    }
    return true;
}

void GlMeshBatcher::Release(bool alive) {
    for (GpuMesh& g : m_meshes) {
        // After a context loss the names no longer refer to anything, so they are only forgotten.
        // Resetting the struct also makes a second Release skip the deletes.
        if (alive && g.vao) {
            glDeleteVertexArrays(1, &g.vao);
            GLuint buffers[] = {g.vertexBuffer, g.indexBuffer, g.instanceBuffer};
            glDeleteBuffers(3, buffers);
        }
        g = GpuMesh{};
    }
    m_program.Release(alive);
}

void GlMeshBatcher::DrawList(GpuMesh& g, const std::vector<Instance>& list, RenderStats& stats, bool shadow) {
    // An empty list costs no upload and does not count as a draw call.
    if (list.empty()) return;
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
    // Orphaning the buffer lets the driver hand out fresh storage instead of waiting for the GPU.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.size() * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(list.size() * sizeof(Instance)), list.data());
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(list.size()));
    // Shadow lists add to shadowDrawCalls instead of meshInstances, so a mesh that also casts a
    // shadow is counted once as an instance.
    stats.drawCalls++;
    (shadow ? stats.shadowDrawCalls : stats.meshInstances) += shadow ? 1 : int(list.size());
    // With 36 indices and 10 instances this adds 12 * 10 = 120.
    stats.triangles += int64_t(g.indexCount / 3) * int64_t(list.size());
    stats.uploadedBytes += int64_t(list.size() * sizeof(Instance));
}

void GlMeshBatcher::DrawShadowCasters(const RenderView& view, const GlProgram& depthProgram, int uViewProjection,
                                      RenderStats& stats) {
    for (auto& list : m_casters)
        list.clear();
    for (MeshRenderer* r : MeshRenderer::enabledRenderers()) {
        // Draw uses the same 0.999 threshold to choose blending, so a mesh drawn see-through casts
        // no shadow.
        if (!r->castShadows || r->color.w < 0.999f) continue;
        GameObject* go = r->gameObject();
        if (!view.cullingMask.Contains(go->layer())) continue;
        // A mesh value out of range falls back to kind 0 instead of indexing past the arrays.
        size_t k = size_t(r->mesh) < kKinds ? size_t(r->mesh) : 0;
        const Mat4& m = go->transform()->localToWorldMatrix();
        // The matrix columns are the scaled axes, and the longest gives the largest scale. With
        // scale (1, 2, 3) a radius of 0.5 becomes 1.5, which keeps the sphere round a mesh
        // stretched unevenly.
        float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
        if (!view.shadow.SphereInside(Vec3(m[3]), m_meshes[k].boundingRadius * scale)) continue;
        Instance& inst = m_casters[k].emplace_back();
        // glm stores matrices by column, so the 16 floats copy straight into the four vec4
        // attributes.
        std::memcpy(inst.model, &m[0][0], sizeof(inst.model));
        std::memset(inst.color, 0, sizeof(inst.color));
        std::memset(inst.params, 0, sizeof(inst.params));
    }
    depthProgram.Use();
    glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, &view.shadow.viewProjection[0][0]);
    for (size_t k = 0; k < kKinds; ++k)
        DrawList(m_meshes[k], m_casters[k], stats, true);
    glBindVertexArray(0);
}

void GlMeshBatcher::Draw(const RenderView& view, RenderStats& stats) {
    // The lists are rebuilt on each call; clear() keeps their storage.
    for (size_t k = 0; k < kKinds; ++k) {
        m_opaque[k].clear();
        m_blended[k].clear();
    }
    for (MeshRenderer* r : MeshRenderer::enabledRenderers()) {
        GameObject* go = r->gameObject();
        if (!view.cullingMask.Contains(go->layer())) continue;
        size_t k = size_t(r->mesh) < kKinds ? size_t(r->mesh) : 0;
        const Mat4& m = go->transform()->localToWorldMatrix();
        float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
        // Tests against the camera's view, not the shadow view, so a mesh off screen can still
        // cast a shadow into the picture.
        if (!view.SphereVisible(Vec3(m[3]), m_meshes[k].boundingRadius * scale)) continue;
        Instance inst;
        std::memcpy(inst.model, &m[0][0], sizeof(inst.model));
        std::memcpy(inst.color, &r->color[0], sizeof(inst.color));
        inst.params[0] = r->emission;
        inst.params[1] = inst.params[2] = inst.params[3] = 0;
        (r->color.w < 0.999f ? m_blended[k] : m_opaque[k]).push_back(inst);
    }
    // glUniform calls act on the program in use, so this must come before them.
    m_program.Use();
    glUniformMatrix4fv(m_uViewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
    glUniform3fv(m_uCameraPosition, 1, &view.position[0]);
    glUniform3fv(m_uLightDirection, 1, &view.lightDirection[0]);
    glUniform3fv(m_uLightColor, 1, &view.lightColor[0]);
    const RenderEnvironment& env = view.environment;
    glUniform3fv(m_uAmbient, 1, &env.ambientLight[0]);
    glUniform3fv(m_uFogColor, 1, &env.fogColor[0]);
    glUniform3f(m_uFog, env.fogStartDistance, env.fogEndDistance, env.fog ? 1.f : 0.f);
    glUniform3fv(m_uGroundAmbient, 1, &env.groundAmbientLight[0]);
    glUniformMatrix4fv(m_uShadowMatrix, 1, GL_FALSE, &view.shadowMatrix[0][0]);
    glUniform1f(m_uShadowOffset, view.shadows ? 1.5f * view.shadow.texel : 0.f);
    // The second value is the size of one shadow-map texel in texture coordinates, 1/1024 for a
    // map 1024 wide; the test avoids dividing by zero when there is no map.
    glUniform3f(m_uShadow, view.shadows ? env.shadowStrength : 0.f,
                view.shadowMapSize > 0 ? 1.f / float(view.shadowMapSize) : 0.f, 0.f);
    // The map sits on texture unit 1 (unit 0 belongs to the overlay's images).
    glUniform1i(m_uShadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, view.shadowTexture);
    // Makes unit 0 active again, so that a later bind that does not choose a unit leaves the
    // shadow map in place.
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    for (size_t k = 0; k < kKinds; ++k) {
        // The plane is one-sided by design; closed meshes lose nothing to culling.
        glEnable(GL_CULL_FACE);
        DrawList(m_meshes[k], m_opaque[k], stats);
    }
    glEnable(GL_BLEND);
    // Alpha has its own factors so that blending over an opaque pixel keeps it opaque: 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through meshes are still tested against the opaque depth drawn before them, but write
    // none, so they do not hide one another.
    glDepthMask(GL_FALSE);
    for (size_t k = 0; k < kKinds; ++k)
        DrawList(m_meshes[k], m_blended[k], stats);
    // Depth writes must be on again before the next depth clear, since glClear obeys the mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace ih
