#pragma once
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"

namespace ih {

class FieldVisitor;

/// Ambient light, sky, ground, fog and shadows of a scene.
struct RenderEnvironment {
    /// Light that reaches every surface from the sky above, shaded or not (RGB 0..1): faces
    /// turned up get this, faces turned down get groundAmbientLight, the rest a blend.
    Color ambientLight{0.38f, 0.4f, 0.45f, 1};
    /// Light bounced up from the ground onto faces turned down (RGB 0..1).
    Color groundAmbientLight{0.27f, 0.25f, 0.22f, 1};
    bool fog = false;
    Color fogColor{0.6f, 0.68f, 0.78f, 1};
    /// Linear fog: none before fogStartDistance metres from the camera, full at fogEndDistance.
    float fogStartDistance = 40;
    float fogEndDistance = 180;
    /// Paints the background with a gradient instead of the camera's clear colour: skyColor
    /// overhead fading to the fog colour at the horizon, and below the horizon an endless ground
    /// of groundColor at height groundHeight (metres) fading into the fog with distance.
    bool sky = false;
    Color skyColor{0.32f, 0.55f, 0.9f, 1};
    Color groundColor{0.6f, 0.58f, 0.45f, 1};
    float groundHeight = -0.05f;
    /// The sun's shadows cover a square of twice this many metres round the middle of the view,
    /// fading out at its edges; 5..500.
    float shadowDistance = 60;
    /// How much of the sun's light a shadow takes away, 0..1.
    float shadowStrength = 0.7f;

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
