#pragma once
#include "engine/render/GlProgram.h"
#include "engine/render/RenderView.h"
#include "engine/render/UiDrawList.h"

#include <string>
#include <vector>

namespace ih {

/// Draws a UiDrawList over the finished scene, in order, alpha-blended and without depth. Quads
/// share a draw call until one needs a different texture than the run before it.
class GlOverlayRenderer {
public:
    bool Init(std::string& error);
    void Release(bool contextAlive);
    void Draw(const UiDrawList& list, int screenWidth, int screenHeight, RenderStats& stats);

private:
    struct Instance {
        float rect[4], uv[4], color[4], clip[4], params[4];
    };
    void UploadTextures(RenderStats& stats);
    void Flush(uint32_t texture, RenderStats& stats);

    uint32_t m_vao = 0, m_cornerBuffer = 0, m_instanceBuffer = 0, m_white = 0;
    std::vector<Instance> m_batch;
    GlProgram m_program;
    int m_uScreen = -1, m_uTexture = -1;
};

} // namespace ih
