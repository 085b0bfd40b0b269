#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/MathUtil.h"

#include <string>
#include <vector>

namespace ih {

class EntityCondition;
class MeshRenderer;
class ParticleSystem;

/// What a destructible shows of its condition: a white flash of every mesh for a frame when it
/// takes damage, a burning smoke trail while it is below a share of its maximum, and for the
/// player's truck a jolt (screen-edge flash, camera shake) when it is hit or rams something.
/// Sits next to the EntityCondition; everything it needs is made when it wakes.
class ConditionEffects final : public Component {
    IH_COMPONENT(ConditionEffects)
public:
    /// Share of the maximum condition below which the smoke trail burns, 0..1.
    float smokeBelow = 1.f / 3.f;
    /// Flash the meshes white on damage (enemies); off for the player's own truck.
    bool flashOnHit = true;
    /// Feed the player's jolt on damage and hard contacts (the player's truck only).
    bool playerFeedback = false;
    /// Path of the child object whose particle system is the smoke trail ("" = none).
    std::string smokePath = "DamageSmoke";
    /// Frames the flash lasts, >= 1.
    int flashFrames = 2;
    /// Contact speed (m/s) of a ram that jolts the player fully; softer contacts jolt less.
    float fullRamSpeed = 14.f;
    /// Share of the maximum condition lost at once that jolts the player fully.
    float fullHitShare = 0.04f;

    /// Frames of flash still to show (0 = the meshes wear their own colours).
    int flashLeft() const { return m_flashLeft; }
    /// The smoke trail's particle system, if the object has one.
    ParticleSystem* smoke() const { return m_smoke; }

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnCollisionEnter(const Collision& c) override;

private:
    void OnConditionChanged();
    void StartFlash();
    void EndFlash();
    void UpdateSmoke();
    void Paint(Transform* t);

    struct Painted {
        Handle<MeshRenderer> renderer;
        Color color;
        float emission;
    };
    Handle<EntityCondition> m_condition;
    ParticleSystem* m_smoke = nullptr;
    std::vector<Painted> m_painted;
    float m_last = 0;
    int m_flashLeft = 0;
};

} // namespace ih
