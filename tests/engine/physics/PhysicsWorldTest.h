/*
 * Shared ground for the physics tests: a component that records contact events, a fixture that
 * builds a new world for each test, and short builders for boxes, spheres and a ground slab. A
 * test builds its objects, adds a ContactLog where it wants to listen, advances the world with
 * Ticks and then reads the counters.
 */
#pragma once
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace ih::test {

/// Records what the physics world tells its object.
class ContactLog final : public Component {
    IH_COMPONENT(ContactLog)
public:
    int enters = 0, exits = 0, triggerEnters = 0, triggerExits = 0;
    // The collisions are kept as copies and overwritten by each new event, so they describe only
    // the latest one. The trigger pointer is shared by enter and exit.
    Collision lastEnter, lastExit;
    Collider* lastTrigger = nullptr;
    void OnCollisionEnter(const Collision& c) override {
        enters++;
        lastEnter = c;
    }
    void OnCollisionExit(const Collision& c) override {
        exits++;
        lastExit = c;
    }
    void OnTriggerEnter(Collider* other) override {
        triggerEnters++;
        lastTrigger = other;
    }
    void OnTriggerExit(Collider* other) override {
        triggerExits++;
        lastTrigger = other;
    }
};

/// A fresh scene per test with the real project settings; one physics tick per frame.
class PhysicsWorldTest : public HeadlessWorld {
protected:
    void SetUp() override {
        SetUpWorld({.projectLayers = false});
        // Rays and overlaps report trigger colliders as well in these tests.
        Physics::SetQueriesHitTriggers(true);
    }
    // What makes the box static is the missing Rigidbody; BodyBox adds one to the same object.
    static BoxCollider* StaticBox(const char* name, const Vec3& pos, const Vec3& size, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    static Rigidbody* BodyBox(const char* name, const Vec3& pos, const Vec3& size, float mass = 1,
                              int layer = 0) {
        BoxCollider* box = StaticBox(name, pos, size, layer);
        auto* body = box->gameObject()->AddComponent<Rigidbody>();
        body->SetMass(mass);
        return body;
    }
    static Rigidbody* BodySphere(const char* name, const Vec3& pos, float radius, float mass = 1,
                                 int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetMass(mass);
        return body;
    }
    /// The ground: a 40 m square slab whose top is at y = 0.
    static BoxCollider* Ground(int layer = 8) {
        // The slab is 1 m thick and centred at y = -0.5, so it spans -1 to 0. A 1 m box at rest on
        // it has its centre at 0.5.
        return StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), layer);
    }
};

// The tolerance holds for each axis on its own, not for the distance between the points.
inline void ExpectNear(const Vec3& a, const Vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace ih::test
