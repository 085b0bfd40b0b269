#pragma once
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

namespace ih::test {

/// A fresh headless world per test: fixture assets, an empty active scene, clean log capture.
class TestWorld : public ::testing::Test {
protected:
    void SetUp() override {
        AssetDatabase::SetRoot("tests/fixtures/core");
        SceneManager::CreateEmptyScene("test");
        Debug::SetEchoToStderr(false);
        Debug::ClearCapture();
    }
    void TearDown() override {
        EngineLoop::Shutdown();
        Debug::SetEchoToStderr(true);
    }
    /// Runs `n` headless frames of 1/30 s.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) EngineLoop::RunFrame(1.0 / 30.0);
    }
};

} // namespace ih::test
