#pragma once
#include "engine/render/GlProgram.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderView.h"

#include <array>
#include <string>
#include <vector>

namespace ih {

/// Draws every enabled MeshRenderer with one instanced draw call per primitive kind (and one more
/// per kind for see-through colours), after culling against the camera's frustum.
class GlMeshBatcher {
public:
    bool Init(std::string& error);
    void Release(bool contextAlive);
    void Draw(const RenderView& view, RenderStats& stats);

private:
    struct Instance {
        float model[16];
        float color[4];
        float params[4]; // emission
    };
    struct GpuMesh {
        uint32_t vao = 0, vertexBuffer = 0, indexBuffer = 0, instanceBuffer = 0;
        int indexCount = 0;
        float boundingRadius = 0;
    };
    void DrawList(GpuMesh& mesh, const std::vector<Instance>& list, RenderStats& stats);

    static constexpr size_t kKinds = size_t(PrimitiveType::Count);
    std::array<GpuMesh, kKinds> m_meshes{};
    std::array<std::vector<Instance>, kKinds> m_opaque, m_blended;
    GlProgram m_program;
    int m_uViewProjection = -1, m_uCameraPosition = -1, m_uLightDirection = -1, m_uLightColor = -1,
        m_uAmbient = -1, m_uFogColor = -1, m_uFog = -1;
};

} // namespace ih
