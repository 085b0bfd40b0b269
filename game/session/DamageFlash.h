#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace ih {

class Image;

/// A strip at the screen's edge that glows red while the player's truck is jolted (a hit taken or
/// a ram) and fades with the jolt. Sits on an Image of the chase HUD.
class DamageFlash final : public Component {
    IH_COMPONENT(DamageFlash)
public:
    /// Opacity of the strip at a full jolt, 0..1.
    float maxAlpha = 0.55f;

    /// The strip's opacity now, 0..maxAlpha.
    float alpha() const;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Handle<Image> m_image;
};

} // namespace ih
