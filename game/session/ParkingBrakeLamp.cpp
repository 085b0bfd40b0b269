/*
 * Polls the drag of the player truck's rigidbody on each update and mirrors it on a button image
 * and an optional child object. Awake takes the handles and the idle colour and forces the unlit
 * state; after that, Update touches the UI only when the polled state differs from the one last
 * shown.
 */
#include "game/session/ParkingBrakeLamp.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerHandler.h"
#include "game/vehicle/Truck.h"

namespace ih {

IH_REGISTER_COMPONENT(ParkingBrakeLamp);

void ParkingBrakeLamp::VisitFields(FieldVisitor& v) {
    v.Field("latchedColor", latchedColor);
    v.Field("lampPath", lampPath);
}

void ParkingBrakeLamp::Awake() {
    UseTicks(kTickUpdate);
    if (Image* img = GetComponent<Image>()) {
        m_image = img;
        // Must be read before Show(false) below, which would otherwise paint the image with the
        // default white.
        m_idleColor = img->color;
    }
    if (!lampPath.empty())
        if (Transform* t = transform()->Find(lampPath)) m_lamp = t->gameObject();
    Show(false);
}

// A missing player, truck or rigidbody counts as not latched.
bool ParkingBrakeLamp::Latched() {
    Player* p = PlayerHandler::PlayerInstance.Get();
    Truck* truck = p ? p->truck.Get() : nullptr;
    Rigidbody* body = truck ? truck->GetComponent<Rigidbody>() : nullptr;
    // The brake is the truck's heavy drag; a boost puts the launch drag back.
    return body && body->drag() >= Truck::kBrakeDrag;
}

void ParkingBrakeLamp::Update() {
    const bool latched = Latched();
    if (latched != m_shown) Show(latched);
}

void ParkingBrakeLamp::Show(bool latched) {
    m_shown = latched;
    if (Image* img = m_image.Get()) img->color = latched ? latchedColor : m_idleColor;
    if (GameObject* lamp = m_lamp.Get()) lamp->SetActive(latched);
}

} // namespace ih
