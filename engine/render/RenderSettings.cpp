/*
 * Loads and saves a scene's lighting, fog and shadow fields, and picks the environment in force.
 * Components join a shared list when enabled and leave it when disabled; active() reads the one at
 * the front, so the one enabled earliest wins and the next takes over when it goes.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <vector>

namespace ih {

IH_REGISTER_COMPONENT(RenderSettings);

namespace {
std::vector<RenderSettings*>& Enabled() {
    // Never destroyed: objects torn down at exit may still leave it.
    static auto* v = new std::vector<RenderSettings*>();
    return *v;
}
} // namespace

void RenderEnvironment::VisitFields(FieldVisitor& v) {
    v.Field("ambientLight", ambientLight);
    v.Field("groundAmbientLight", groundAmbientLight);
    v.Field("fog", fog);
    v.Field("fogColor", fogColor);
    v.Field("fogStartDistance", fogStartDistance);
    v.Field("fogEndDistance", fogEndDistance);
    v.Field("sky", sky);
    v.Field("skyColor", skyColor);
    v.Field("groundColor", groundColor);
    v.Field("groundHeight", groundHeight);
    v.Field("shadowDistance", shadowDistance);
    v.Field("shadowStrength", shadowStrength);
    if (v.reading()) {
        shadowDistance = Math::Clamp(shadowDistance, 5, 500);
        shadowStrength = Math::Clamp(shadowStrength, 0, 1);
    }
    // Keeps the fog ramp's span positive: start 40 with end 30 is reported, then becomes 40 to 41.
    if (v.reading() && fogEndDistance <= fogStartDistance) {
        v.Error("fogEndDistance", "must be greater than fogStartDistance");
        fogEndDistance = fogStartDistance + 1;
    }
}

void RenderSettings::OnEnable() {
    Enabled().push_back(this);
}
void RenderSettings::OnDisable() {
    Enabled().erase(std::remove(Enabled().begin(), Enabled().end(), this), Enabled().end());
}

// The reference may point into a live component, so do not hold it past that component's life.
const RenderEnvironment& RenderSettings::active() {
    static const RenderEnvironment defaults;
    return Enabled().empty() ? defaults : Enabled().front()->environment;
}

} // namespace ih
