#include "game/vehicle/PlayerHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/vehicle/Player.h"
#include "game/weapons/ImpactPulse.h"

#include <cmath>

namespace ih {

IH_REGISTER_COMPONENT(PlayerHandler);

void PlayerHandler::VisitFields(FieldVisitor& v) {
    v.Required("playerTemplate", playerTemplate);
    v.Field("cameraTemplate", cameraTemplate);
    v.Field("seekPoint", seekPoint);
    v.Field("targetPoint", targetPoint);
    v.Field("playerStartingForce", playerStartingForce);
    v.Field("shakeAmplitude", shakeAmplitude);
}

Vec3 PlayerHandler::CameraTarget(const Vec3& p, bool staticMode) {
    if (staticMode) return Vec3(kStaticX, kStaticHeight, p.z);
    return Vec3(Math::Clamp(p.x + kFollowOffsetX, kFollowMinX, kFollowMaxX), kFollowHeight, p.z);
}

Vec3 PlayerHandler::NextCameraPosition(const Vec3& camera, const Vec3& playerPosition) {
    newCamPos = CameraTarget(playerPosition, staticCamera);
    return Math::Lerp(camera, newCamPos, kCameraSmoothing);
}

Transform* PlayerHandler::SceneRoot() {
    if (GameObject* root = GameObject::Find("Scene")) return root->transform();
    Debug::LogWarning("The scene has no object named Scene; the player and camera go to the top level");
    return nullptr;
}

void PlayerHandler::CreatePlayer() {
    // The markers, without a parent.
    GameObject* seek = Instantiate(seekPoint);
    GameObject* marker = Instantiate(targetPoint);
    // The truck sets itself up while it is cloned.
    GameObject* go = Instantiate(playerTemplate, SceneRoot());
    Player* p = go ? go->GetComponent<Player>() : nullptr;
    if (!p) {
        Debug::LogError("The player template " + playerTemplate.name + " gives no truck with a Player");
        return;
    }
    // The truck gets its markers and becomes the chase's player.
    PlayerInstance = p;
    p->seekPoint = seek;
    p->targetPoint = marker;
    // The marker shows only while there is a target.
    if (marker) marker->SetActive(false);
    player = go;
    player_rigidbody = go->GetComponent<Rigidbody>();
    // The start speed, mass ignored: every truck starts at the same speed.
    if (Rigidbody* body = player_rigidbody.Get())
        body->SetVelocity(body->velocity() + go->transform()->forward() * playerStartingForce);
}

void PlayerHandler::CreateCamera() {
    GameObject* go = Instantiate(cameraTemplate, SceneRoot());
    ih::Camera* cam = go ? go->GetComponent<ih::Camera>() : nullptr;
    if (!cam) {
        Debug::LogError("The camera template " + cameraTemplate.name + " gives no Camera");
        return;
    }
    Camera = cam;
    camera_transform = go;
    newCamPos = Vec3(0);
}

Vec3 PlayerHandler::ShakeOffset(float time) const {
    const float k = ImpactPulse::Strength(time) * shakeAmplitude;
    if (k <= 0) return Vec3(0);
    // Fixed incommensurate frequencies: a jitter that needs no random numbers (the chase's
    // random sequence stays the same with or without hits).
    return Vec3(std::sin(time * 71.f), std::sin(time * 53.f + 1.3f), std::sin(time * 61.f + 2.1f) * 0.5f) * k;
}

void PlayerHandler::StartUpdateCamera() {
    ImpactPulse::Reset();
    StartCoroutine(UpdateCamera());
}

Routine PlayerHandler::UpdateCamera() {
    for (;;) {
        GameObject* cam = camera_transform.Get();
        GameObject* truck = player.Get();
        if (!cam || !truck) {
            co_await WaitForFixedUpdate{};
            continue;
        }
        // Computed from the poses after one tick, applied after the next. The shake rides on top
        // and is taken off again first, so it never drags the follow off its path.
        const Vec3 pending =
            NextCameraPosition(cam->transform()->position() - m_shake, truck->transform()->position());
        co_await WaitForFixedUpdate{};
        m_shake = ShakeOffset(Time::time());
        if (GameObject* still = camera_transform.Get()) still->transform()->SetPosition(pending + m_shake);
    }
}

} // namespace ih
