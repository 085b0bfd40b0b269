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
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace ih::test {

/// The headless world; the wheel tests step it one physics tick per frame (Ticks).
class WheelWorld : public HeadlessWorld {
protected:
    static int Layer(const char* name) { return LayerMask::NameToLayer(name); }
};

inline void ExpectNear(const Vec3& a, const Vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace ih::test
