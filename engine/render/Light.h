#pragma once
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"

namespace ih {

/// The scene's directional light (sun): it shines along its object's forward. With several
/// enabled, the first one enabled lights the scene.
class Light final : public Component {
    IH_COMPONENT(Light)
public:
    Color color{1, 0.96f, 0.9f, 1};
    /// Multiplies the colour, 0..8.
    float intensity = 1;
    /// Whether the light casts shadows (the renderer's shadow setting can still turn them off).
    bool shadows = true;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// The light that lights the scene, or null (then a default light from above is used).
    static Light* main();
    /// World direction the light travels (unit).
    Vec3 direction() const;
};

} // namespace ih
