/*
 * Builds the vertex array and two buffers for an instanced quad; the corners are uploaded here,
 * while the instance buffer gets no storage yet.
 */
#include "engine/render/GlInstancedQuad.h"

#include <epoxy/gl.h>

namespace ih {

GlInstancedQuad GlInstancedQuad::Create(const float (&corners)[8], std::size_t stride, uint32_t vec4Count) {
    GlInstancedQuad q;
    glGenVertexArrays(1, &q.vao);
    glBindVertexArray(q.vao);
    glGenBuffers(1, &q.cornerBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, q.cornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The pointer call records the buffer bound at that moment, so each buffer is bound before its
    // attributes are described.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &q.instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, q.instanceBuffer);
    for (GLuint a = 0; a < vec4Count; ++a) {
        glEnableVertexAttribArray(1 + a);
        glVertexAttribPointer(1 + a, 4, GL_FLOAT, GL_FALSE, GLsizei(stride),
                              reinterpret_cast<void*>(size_t(a) * 4 * sizeof(float)));
        // Advances once per instance, not per vertex.
        glVertexAttribDivisor(1 + a, 1);
    }
    glBindVertexArray(0);
    return q;
}

} // namespace ih
