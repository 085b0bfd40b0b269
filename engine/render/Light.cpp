/*
 * Keeps the enabled lights in the order they were enabled and offers the front one as the scene's
 * light.
 */
#include "engine/render/Light.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <vector>

namespace ih {

IH_REGISTER_COMPONENT(Light);

namespace {
std::vector<Light*>& Enabled() {
    // Never destroyed: objects torn down at exit may still leave it.
    static auto* v = new std::vector<Light*>();
    return *v;
}
} // namespace

void Light::VisitFields(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("intensity", intensity);
    v.Field("shadows", shadows);
    if (v.reading()) intensity = Math::Clamp(intensity, 0, 8);
}

void Light::OnEnable() {
    Enabled().push_back(this);
}
void Light::OnDisable() {
    // Erasing in place keeps the others in order: with A, B, C enabled, disabling A makes B the
    // main light, and enabling A again puts it last.
    Enabled().erase(std::remove(Enabled().begin(), Enabled().end(), this), Enabled().end());
}
Light* Light::main() {
    return Enabled().empty() ? nullptr : Enabled().front();
}
Vec3 Light::direction() const {
    return transform()->forward();
}

} // namespace ih
