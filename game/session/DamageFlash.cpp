/*
 * Copies the current impact strength, scaled by maxAlpha, into the alpha of the Image on the same
 * object every update, leaving its colour untouched.
 */
#include "game/session/DamageFlash.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/weapons/ImpactPulse.h"

namespace ih {

IH_REGISTER_COMPONENT(DamageFlash);

void DamageFlash::VisitFields(FieldVisitor& v) {
    v.Field("maxAlpha", maxAlpha);
}

void DamageFlash::Awake() {
    UseTicks(kTickUpdate);
    m_image = GetComponent<Image>();
}

void DamageFlash::OnEnable() {
    // Sets the alpha at once, so no stale opacity shows before the next tick.
    Update();
}

float DamageFlash::alpha() const {
    return maxAlpha * ImpactPulse::Strength(Time::time());
}

void DamageFlash::Update() {
    if (Image* img = m_image.Get()) img->color.w = alpha();
}

} // namespace ih
