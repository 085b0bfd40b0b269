/*
 * Points the asset database and layer names at the data fixture before a test and shuts the engine
 * loop down after it, with log lines kept for the test to read back through Logged().
 */
#pragma once
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ih::test {

/// A fresh world per test over the data fixture, with the log captured and kept off stderr.
class DataWorld : public ::testing::Test {
protected:
    static constexpr const char* kRoot = "tests/game/data/fixture";
    void SetUp() override {
        AssetDatabase::SetRoot(kRoot);
        LayerMask::LoadNames(std::string(kRoot) + "/project.json");
        SceneManager::CreateEmptyScene("test");
        Random::InitState(1234);
        Debug::SetEchoToStderr(false);
        // Comes last, so lines logged by the steps above don't count in tests that expect an exact
        // or empty log.
        Debug::ClearCapture();
    }
    void TearDown() override {
        EngineLoop::Shutdown();
        Debug::SetEchoToStderr(true);
    }
    static std::vector<std::string> Logged() {
        std::vector<std::string> lines;
        for (auto& e : Debug::captured())
            lines.push_back(e.text);
        return lines;
    }
};

} // namespace ih::test
