#pragma once
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/math/MathUtil.h"
#include "game/framework/GameEnums.h"
#include "game/vehicle/Controls.h"

#include <cstdint>

namespace ih {

class Camera;
class Player;
struct Touch;

/// Turns touches on the chase screen into commands for the player controller. Once per rendered
/// frame its routine applies the held boosts, keeps the seek point 20 m ahead of the truck, runs
/// the driving step, then reads the touches: in the move area the seek point goes sideways to the
/// ground under the finger, in the fire area the touched damageable object becomes the first
/// group's target. Touches that landed on a widget belong to the UI and are left alone. On
/// desktop the mouse is a touch, and W / up arrow and S / down arrow hold the boost buttons.
class InputHandler final : public Component {
    IH_COMPONENT(InputHandler)
public:
    /// Metres ahead of the truck (along +z) the seek point is kept.
    static constexpr float kSeekPointAhead = 20;
    /// Longest ray from the camera through a touch, metres.
    static constexpr float kRayLength = 200;

    /// Layers of objects that can be targeted (authored).
    LayerMask damageableMask;
    /// Layers of the ground under the road (authored).
    LayerMask groundMask;
    /// Where the seek point is put: x from the last ground touch, y always 0, z follows the truck.
    Vec3 seekPointPosition{0};
    /// Taken when input starts.
    Handle<Player> player;
    /// The last touch in each area's local space (canvas units from the area's pivot).
    Vec2 moveAreaTouchPosition{0};
    Vec2 fireAreaTouchPosition{0};
    /// Taken when input starts.
    Handle<Camera> playerCamera;
    /// The control widgets (authored here until the chase UI holder hands them over).
    Controls controls;
    /// Whether the forward / backward boost control is held.
    bool forwardBoosted = false;
    bool backwardBossted = false;

    /// Takes the control widgets and binds the boost buttons' press and release to the boost
    /// operations (widget listeners cannot be authored).
    void SetUpControlsUI(const Controls& fromUi);
    void SetUpControlsUI() { SetUpControlsUI(controls); }
    /// Takes the spawner's camera and player, binds the parking brake and starts polling.
    void StartUpdateInputs();

    void StartForwardBoost() { forwardBoosted = true; }
    void StopForwardBoost() { forwardBoosted = false; }
    void StartBackwardBoost() { backwardBossted = true; }
    void StopBackwardBoost() { backwardBossted = false; }

    /// Ground ray through a screen point (pixels, bottom-left origin): its hit's x becomes the
    /// seek point's x; a miss changes nothing.
    void SetSeekPointPosition(const Vec3& screenPosition);
    void SetSeekPointPosition(const Touch& touch);
    /// Target ray through a screen point: a hit body that is not the player's own becomes the
    /// group's target.
    void SetUpPlayersTarget(const Vec3& screenPosition, GameEnums::TrackingGroup trackingGroup);
    void SetUpPlayersTarget(const Touch& touch, GameEnums::TrackingGroup trackingGroup);

    /// One pass of the polling routine (boosts, seek point, driving step, touches).
    void UpdateInputsOnce();
    /// Whether the forward / backward boost acts this frame (button or key held).
    bool ForwardBoostHeld() const;
    bool BackwardBoostHeld() const;

    void VisitFields(FieldVisitor& v) override;
    void OnDestroy() override;

private:
    Routine UpdateInputs();
    void ReadTouch(const Touch& touch);
    void BindParkingBrake();

    uint64_t m_brakeListener = 0;
    Handle<Button> m_boundForward, m_boundBackward, m_boundBrake;
};

} // namespace ih
