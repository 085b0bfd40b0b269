#pragma once
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"
#include "engine/render/PrimitiveMesh.h"

#include <vector>

namespace ih {

/// Draws one built-in mesh with a plain colour material at its object's pose and scale.
/// Identical meshes are drawn together, so hundreds of them cost a few draw calls.
class MeshRenderer final : public Component {
    IH_COMPONENT(MeshRenderer)
public:
    PrimitiveType mesh = PrimitiveType::Box;
    /// RGBA 0..1; alpha below 1 is drawn blended, after the opaque meshes.
    Color color{0.8f, 0.8f, 0.8f, 1};
    /// 0..1: how much the colour shines on its own, ignoring light and shade (1 = unlit).
    float emission = 0;
    /// Whether it casts a shadow from the sun (see-through meshes never do).
    bool castShadows = true;

    MeshRenderer();
    ~MeshRenderer() override;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Enabled renderers on active objects, in no particular order.
    static const std::vector<MeshRenderer*>& enabledRenderers();

private:
    int m_index = -1;
};

} // namespace ih
