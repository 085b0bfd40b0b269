#pragma once
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/RaycastWheel.h"

#include <gtest/gtest.h>

namespace ih::test {

/// Real project layers and settings, a fresh scene per test, one physics tick per frame.
class WheelWorld : public ::testing::Test {
protected:
    void SetUp() override {
        AssetDatabase::SetRoot("assets");
        LayerMask::LoadNames("assets/project.json");
        SceneManager::CreateEmptyScene("test");
        Debug::SetEchoToStderr(false);
        Debug::ClearCapture();
        Physics::SetGravity(Vec3(0, -9.81f, 0));
    }
    void TearDown() override {
        EngineLoop::Shutdown();
        Debug::SetEchoToStderr(true);
    }
    static void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            EngineLoop::RunFrame(0.02);
    }
    static int Layer(const char* name) { return LayerMask::NameToLayer(name); }
};

inline void ExpectNear(const Vec3& a, const Vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace ih::test
