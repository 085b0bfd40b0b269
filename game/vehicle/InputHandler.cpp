/*
 * Polls touches, keys and held boost buttons once at the end of each frame and turns them into
 * calls on the Player. Button events mostly set flags that the next pass reads; only the parking
 * brake acts straight from its click. Touches write the seek point's x or choose a target, and the
 * x they leave is used by the following pass. SetUpControlsUI should come before
 * StartUpdateInputs, which binds the brake found in controls at that moment and takes camera and
 * player from PlayerHandler, so those must exist by then.
 */
#include "game/vehicle/InputHandler.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerHandler.h"

namespace ih {

IH_REGISTER_COMPONENT(InputHandler);

void InputHandler::VisitFields(FieldVisitor& v) {
    v.Field("damageableMask", damageableMask);
    v.Field("groundMask", groundMask);
    v.Field("controls", controls);
}

// Binds only the two boosts, whose listeners just set flags on this object. The brake listener
// needs the player, so BindParkingBrake adds it once input starts.
void InputHandler::SetUpControlsUI(const Controls& fromUi) {
    controls = fromUi;
    // Bound once per button, so a second set-up does not boost twice per press.
    if (Button* b = controls.forwardBoost.Get(); b && m_boundForward.Get() != b) {
        b->onPress.AddListener<&InputHandler::StartForwardBoost>(this);
        b->onRelease.AddListener<&InputHandler::StopForwardBoost>(this);
        m_boundForward = b;
    }
    if (Button* b = controls.backwardBoost.Get(); b && m_boundBackward.Get() != b) {
        b->onPress.AddListener<&InputHandler::StartBackwardBoost>(this);
        b->onRelease.AddListener<&InputHandler::StopBackwardBoost>(this);
        m_boundBackward = b;
    }
}

void InputHandler::OnDestroy() {
    // Buttons that outlive the handler (another scene's UI holder) must not call into it.
    if (Button* b = m_boundForward.Get()) {
        b->onPress.RemoveListener<&InputHandler::StartForwardBoost>(this);
        b->onRelease.RemoveListener<&InputHandler::StopForwardBoost>(this);
    }
    if (Button* b = m_boundBackward.Get()) {
        b->onPress.RemoveListener<&InputHandler::StartBackwardBoost>(this);
        b->onRelease.RemoveListener<&InputHandler::StopBackwardBoost>(this);
    }
    // The brake listener is a lambda, so it can only be removed by the id kept from AddListener.
    if (Button* b = m_boundBrake.Get()) b->onClick.RemoveListener(m_brakeListener);
}

void InputHandler::BindParkingBrake() {
    Button* b = controls.parkingBrake.Get();
    if (!b) return;
    // The old listener goes before m_brakeListener is overwritten; otherwise its id would be lost
    // and a repeated start would leave two listeners on the button.
    if (Button* old = m_boundBrake.Get()) old->onClick.RemoveListener(m_brakeListener);
    // The lambda copies the handle and not this, so a click after the player is gone finds null
    // and does nothing.
    Handle<Player> p = player;
    m_brakeListener = b->onClick.AddListener([p] {
        if (Player* pl = p.Get()) pl->StopPlayerTruck();
    });
    m_boundBrake = b;
}

// The player is taken before the brake is bound, because the brake listener copies the player
// handle as it is at that moment.
void InputHandler::StartUpdateInputs() {
    playerCamera = PlayerHandler::Camera;
    player = PlayerHandler::PlayerInstance;
    BindParkingBrake();
    StartCoroutine(UpdateInputs());
}

Routine InputHandler::UpdateInputs() {
    for (;;) {
        // Waiting comes first, so no input is handled inside StartUpdateInputs itself.
        co_await WaitForEndOfFrame{};
        UpdateInputsOnce();
    }
}

bool InputHandler::ForwardBoostHeld() const {
    return forwardBoosted || Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow);
}

bool InputHandler::BackwardBoostHeld() const {
    return backwardBossted || Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow);
}

// Without a player the whole pass is skipped, touches included. Without a seek point only the
// driving step is skipped; boosts and touches still work.
void InputHandler::UpdateInputsOnce() {
    Player* p = player.Get();
    if (!p) return;
    // Both boosts act in the same frame if both are held, forward first.
    if (ForwardBoostHeld()) p->ForwardBoost();
    if (BackwardBoostHeld()) p->BackwardBoost();
    // The seek point runs ahead of the truck; steering follows it.
    if (GameObject* seek = p->seekPoint.Get()) {
        seekPointPosition.y = 0;
        // Only z is recomputed: a truck at z 130 puts the point at z 150, while x stays where the
        // last ground touch left it.
        seekPointPosition.z = p->transform()->position().z + kSeekPointAhead;
        seek->transform()->SetPosition(seekPointPosition);
        p->MovePlayerTruck();
    }
    // Touches after the driving step: a new seek position steers from the next frame on.
    for (const Touch& t : Input::touches())
        ReadTouch(t);
}

// The two areas are tested independently, so a touch inside both steers and picks a target. Each
// area converts the screen position into its own local space before the rectangle test, since
// rect() is in that space.
void InputHandler::ReadTouch(const Touch& touch) {
    // A finger that landed on a button or slider belongs to the UI for its whole life.
    if (EventSystem::IsPointerOverUI(touch.fingerId)) return;
    if (RectTransform* area = controls.moveArea.Get()) {
        if (area->ScreenPointToLocalPoint(touch.position, moveAreaTouchPosition) &&
            area->rect().Contains(moveAreaTouchPosition))
            SetSeekPointPosition(touch);
    }
    if (RectTransform* area = controls.fireArea.Get()) {
        if (area->ScreenPointToLocalPoint(touch.position, fireAreaTouchPosition) &&
            area->rect().Contains(fireAreaTouchPosition))
            SetUpPlayersTarget(touch, GameEnums::TrackingGroup::FirstTrackingGroup);
    }
}

void InputHandler::SetSeekPointPosition(const Touch& touch) {
    SetSeekPointPosition(Vec3(touch.position, 0));
}

void InputHandler::SetSeekPointPosition(const Vec3& screenPosition) {
    ih::Camera* cam = playerCamera.Get();
    if (!cam) return;
    const Ray ray = cam->ScreenPointToRay(screenPosition);
    RaycastHit hit;
    // Only x is taken from the hit, because UpdateInputsOnce sets y and z itself on each pass.
    if (Physics::Raycast(ray.origin, ray.direction, hit, kRayLength, groundMask.value))
        seekPointPosition.x = hit.point.x;
}

void InputHandler::SetUpPlayersTarget(const Touch& touch, GameEnums::TrackingGroup trackingGroup) {
    SetUpPlayersTarget(Vec3(touch.position, 0), trackingGroup);
}

void InputHandler::SetUpPlayersTarget(const Vec3& screenPosition, GameEnums::TrackingGroup trackingGroup) {
    ih::Camera* cam = playerCamera.Get();
    Player* p = player.Get();
    if (!cam || !p) return;
    const Ray ray = cam->ScreenPointToRay(screenPosition);
    RaycastHit hit;
    if (!Physics::Raycast(ray.origin, ray.direction, hit, kRayLength, damageableMask.value)) return;
    // Ground or props without a body, and the player's own truck, leave the current target as it
    // was.
    if (!hit.rigidbody || hit.rigidbody == p->GetComponent<Rigidbody>()) return;
    p->SetUpTargets(hit.rigidbody, trackingGroup);
}

} // namespace ih
