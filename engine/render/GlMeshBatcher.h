#pragma once
#include "engine/render/GlProgram.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderView.h"

#include <array>
#include <string>
#include <vector>

namespace ih {

/// Draws every enabled MeshRenderer with one instanced draw call per primitive kind (and one more
/// per kind for see-through colours, and one per kind for the sun's shadow map), after culling against the camera's frustum.
class GlMeshBatcher {
public:
    bool Init(std::string& error);
    void Release(bool contextAlive);
    void Draw(const RenderView& view, RenderStats& stats);
    /// Draws the shadow casters of `view` into `map` (already bound by its Begin) with the
    /// program `depthProgram` whose view-projection uniform is `uViewProjection`.
    void DrawShadowCasters(const RenderView& view, const GlProgram& depthProgram, int uViewProjection,
                           RenderStats& stats);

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
    void DrawList(GpuMesh& mesh, const std::vector<Instance>& list, RenderStats& stats, bool shadow = false);

    static constexpr size_t kKinds = size_t(PrimitiveType::Count);
    std::array<GpuMesh, kKinds> m_meshes{};
    std::array<std::vector<Instance>, kKinds> m_opaque, m_blended, m_casters;
    GlProgram m_program;
    int m_uViewProjection = -1, m_uCameraPosition = -1, m_uLightDirection = -1, m_uLightColor = -1,
        m_uAmbient = -1, m_uGroundAmbient = -1, m_uFogColor = -1, m_uFog = -1, m_uShadowMatrix = -1,
        m_uShadowOffset = -1, m_uShadowMap = -1, m_uShadow = -1;
};

} // namespace ih
