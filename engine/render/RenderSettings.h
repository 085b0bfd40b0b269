#pragma once
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"

namespace ih {

class FieldVisitor;

/// Ambient light and fog of a scene.
struct RenderEnvironment {
    /// Light that reaches every surface, shaded or not (RGB 0..1).
    Color ambientLight{0.38f, 0.4f, 0.45f, 1};
    bool fog = false;
    Color fogColor{0.6f, 0.68f, 0.78f, 1};
    /// Linear fog: none before fogStartDistance metres from the camera, full at fogEndDistance.
    float fogStartDistance = 40;
    float fogEndDistance = 180;

    void VisitFields(FieldVisitor& v);
};

/// Authors a scene's RenderEnvironment on one of its objects (fields as in RenderEnvironment).
/// Without one, the defaults apply.
class RenderSettings final : public Component {
    IH_COMPONENT(RenderSettings)
public:
    RenderEnvironment environment;

    void VisitFields(FieldVisitor& v) override { environment.VisitFields(v); }
    void OnEnable() override;
    void OnDisable() override;

    /// The environment in force: the first enabled RenderSettings', or the defaults.
    static const RenderEnvironment& active();
};

} // namespace ih
