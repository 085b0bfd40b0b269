#pragma once
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

namespace ih::test {

/// The world the physics, weapon, road and enemy tests run in: the committed content
/// (assets/, its named layers and collision matrix), one empty scene "test", the log captured
/// and kept off stderr, and the given gravity. TearDown ends every routine, unloads every scene
/// and puts gravity and the log back, so no test sees another's objects.
/// A fixture calls HeadlessWorld::SetUp() (or SetUpWorld with options) first and
/// HeadlessWorld::TearDown() last.
class HeadlessWorld : public ::testing::Test {
protected:
    struct Options {
        /// Load the project's layer names and collision matrix (off: every object on layer 0).
        bool projectLayers = true;
        /// m/s²; the project's own is (0, -9.81, 0).
        Vec3 gravity{0, -9.81f, 0};
    };

    void SetUp() override { SetUpWorld(Options{}); }
    void SetUpWorld(const Options& o) {
        AssetDatabase::SetRoot("assets");
        if (o.projectLayers) LayerMask::LoadNames("assets/project.json");
        SceneManager::CreateEmptyScene("test");
        Debug::SetEchoToStderr(false);
        Debug::ClearCapture();
        Physics::SetGravity(o.gravity);
    }
    void TearDown() override {
        EngineLoop::Shutdown();
        Physics::SetGravity(Vec3(0, -9.81f, 0));
        Debug::SetEchoToStderr(true);
    }

    /// Headless frames: 1/30 s of game and real time each (a physics tick falls in most).
    static void Frames(int n, double dt = 1.0 / 30.0) {
        for (int i = 0; i < n; ++i)
            EngineLoop::RunFrame(dt);
    }
    /// Frames of 0.02 s: exactly one physics tick each.
    static void Ticks(int n) { Frames(n, 0.02); }
};

} // namespace ih::test
