/*
 * On a press of mouse button 0 the update casts a ray from the main camera to pick a truck, then
 * writes the watched truck's speed and name into the text, so a new pick shows in the same frame.
 */
#include "game/vehicle/SpeedKMH.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/vehicle/Truck.h"

#include <fmt/format.h>
#include <limits>

namespace ih {

IH_REGISTER_COMPONENT(SpeedKMH);

void SpeedKMH::VisitFields(FieldVisitor& v) {
    v.Field("speedMeter", speedMeter);
    v.Field("truck", truck);
}

void SpeedKMH::CustomUpdate() {
    if (Input::GetMouseButtonDown(0)) {
        if (Camera* camera = Camera::main()) {
            const Ray ray = camera->ScreenPointToRay(Input::mousePosition());
            RaycastHit hit;
            // Every layer but "Ignore Raycast", without a length limit.
            const uint32_t layers = LayerMask::kEverything & ~(1u << 2);
            // The collider may sit on a child object, so the truck is searched for upward from it.
            // A click that finds no truck keeps the previous pick.
            if (Physics::Raycast(ray.origin, ray.direction, hit, std::numeric_limits<float>::infinity(),
                                 layers))
                if (Truck* picked = hit.collider->gameObject()->GetComponentInParent<Truck>()) truck = picked;
        }
    }
    Truck* watched = truck.Get();
    Text* meter = speedMeter.Get();
    if (!watched || !meter) return;
    m_line.clear();
    // No separator is written: 36.5 and "Truck" give "36.5Truck".
    fmt::format_to(std::back_inserter(m_line), "{}{}", watched->CurrentSpeed(),
                   watched->gameObject()->name());
    meter->SetText(m_line);
}

} // namespace ih
