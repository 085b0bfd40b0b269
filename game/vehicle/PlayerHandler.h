#pragma once
#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/math/MathUtil.h"

namespace ih {

class Camera;
class Player;
class Rigidbody;

/// Creates the player's truck, its two markers and the chase camera from templates, publishes
/// them through the static PlayerInstance and Camera, gives the truck its start speed and, in the
/// chase, moves the camera after every physics tick so that it follows the truck along the road
/// (from beside and above it, or from a fixed sideways position).
///
/// PlayerInstance and Camera are replaced by every creation and keep pointing at the old objects
/// (reading null once those are gone) until then; staticCamera keeps its value for the whole run.
class PlayerHandler final : public Component {
    IH_COMPONENT(PlayerHandler)
public:
    /// Share of the remaining gap the camera closes per physics tick.
    static constexpr float kCameraSmoothing = 0.1f;
    /// Following mode: camera x = clamp(player x − 20, −26, −18), height 50.
    static constexpr float kFollowOffsetX = -20, kFollowMinX = -26, kFollowMaxX = -18, kFollowHeight = 50;
    /// Static mode: camera x and height.
    static constexpr float kStaticX = -24, kStaticHeight = 57;

    /// The player truck with its Player, Truck, rigid body and condition (authored).
    TemplateRef playerTemplate;
    /// The chase camera; its authored rotation is never changed by code.
    TemplateRef cameraTemplate;
    /// The steering target marker.
    TemplateRef seekPoint;
    /// The target marker; carries the target condition slider.
    TemplateRef targetPoint;
    /// The truck's speed at spawn along its forward axis, m/s (authored).
    float playerStartingForce = 10;
    /// Metres the chase camera jitters by at a full jolt of the player's truck (hit or ram), >= 0.
    float shakeAmplitude = 0.8f;

    /// Camera mode: false follows, true watches from a fixed sideways position. Process-wide.
    static inline bool staticCamera = false;
    /// The chase camera of the last creation.
    static inline Handle<ih::Camera> Camera;
    /// The player controller of the last creation.
    static inline Handle<Player> PlayerInstance;

    /// The chase camera's object.
    Handle<GameObject> camera_transform;
    /// The camera's target position of the last computation.
    Vec3 newCamPos{0};
    /// The player truck's object and body.
    Handle<GameObject> player;
    Handle<Rigidbody> player_rigidbody;

    /// Where the camera heads for with the truck at `playerPosition`, in the given mode.
    static Vec3 CameraTarget(const Vec3& playerPosition, bool staticMode);

    /// Clones the markers and the truck (under the object "Scene"), publishes the player and
    /// gives the truck its start speed.
    void CreatePlayer();
    /// Clones the camera under the object "Scene" and publishes it.
    void CreateCamera();
    /// Starts the camera routine.
    void StartUpdateCamera();
    /// The step the routine takes: the camera position one smoothing step from `camera` toward
    /// the target for `playerPosition` (also stored in newCamPos).
    Vec3 NextCameraPosition(const Vec3& camera, const Vec3& playerPosition);

    void VisitFields(FieldVisitor& v) override;

private:
    Routine UpdateCamera();
    /// The camera's jitter at `time` (game seconds) from the player's current jolt.
    Vec3 ShakeOffset(float time) const;
    Vec3 m_shake{0};
    static Transform* SceneRoot();
};

} // namespace ih
